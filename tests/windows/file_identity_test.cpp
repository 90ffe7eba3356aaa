// What tells one file from another on Windows, as a pass records it and an
// undo checks it: a file's number, size, time and links, the folder's own
// identity and path, and removal only of the very file recorded.
#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"
#include "tests/windows/win_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace velmora::test {
namespace {

using engine::folderPrefix;
using engine::platform::FileIdentity;
using engine::platform::Folder;
using engine::platform::FolderIdentity;
using engine::platform::nativeFileSystem;
using engine::platform::RawEntry;
using engine::platform::RenameStatus;

// Turns a failed open into an exception carrying the path and the system's message, so a test
// stops there and the callers can use the result without a null check.
std::unique_ptr<Folder> openFolder(const std::string& text) {
    std::error_code error;
    auto folder = nativeFileSystem().openFolder(folderPrefix(text), error);
    if (!folder)
        throw std::runtime_error("cannot open " + text + ": " + error.message());
    return folder;
}

// Takes the time in FILETIME units, 100 ns steps since 1601, and throws if it could not be set, so
// a test cannot go on with the file's real write time.
void setLastWriteTime(const std::string& path, std::uint64_t ticksSince1601) {
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // A FILETIME holds the count as two 32-bit halves, low half first: 126444736000000000 splits
    // into low 1157595136 and high 29440209.
    FILETIME time{static_cast<DWORD>(ticksSince1601), static_cast<DWORD>(ticksSince1601 >> 32)};
    // The && keeps SetFileTime from being called when the open failed.
    const BOOL set = file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    if (!set)
        throw std::runtime_error("cannot set the time of " + path);
}

// Each plain file's number as the folder's listing gives it.
std::map<std::string, std::uint64_t> listedNumbers(Folder& folder) {
    std::map<std::string, std::uint64_t> numbers;
    // A true error code means the listing failed. EXPECT rather than ASSERT, since a fatal
    // assertion cannot be used in a function that returns a value.
    EXPECT_FALSE(folder.list([&](const RawEntry& entry) {
        if ((entry.attributes & engine::platform::kDirectory) == 0)
            numbers[std::string(entry.name)] = entry.file;
    }));
    return numbers;
}

TEST(Identify, TellsSizeTimeAndLinks) {
    WinFolder dir;
    dir.write("Data.BIN", "hello");
    // 2001-09-09 01:46:40 UTC: 10^9 seconds after 1970, in 100 ns since 1601.
    setLastWriteTime(dir / "Data.BIN", 126444736000000000);
    auto folder = openFolder(dir.path());

    FileIdentity identity;
    ASSERT_FALSE(folder->identify("Data.BIN", identity));

    EXPECT_EQ(identity.size, 5u);
    // In nanoseconds since 1970: (126444736000000000 - 116444736000000000) ticks * 100 = 10^18.
    EXPECT_EQ(identity.modified, 1000000000000000000);
    EXPECT_EQ(identity.links, 1u);
    EXPECT_NE(identity.file, 0u);
}

TEST(Identify, RefusesWhatIsNotAPlainFile) {
    WinFolder dir;
    dir.folder("Images");
    auto folder = openFolder(dir.path());

    FileIdentity identity;
    // For a folder any error will do, while a missing name must give the one callers can tell
    // apart.
    EXPECT_TRUE(folder->identify("Images", identity));
    EXPECT_EQ(folder->identify("Gone.TXT", identity), std::errc::no_such_file_or_directory);
}

// Where the volume keeps numbers, an undo and a recovery find a file by the
// number its pass recorded from the listing: the listing's number must be
// the file's, and stay the file's across the pass's case-only rename.
TEST(FileNumbers, AreTheListingsAndSurviveACaseOnlyPass) {
    // "Ünïcode Ñame", in UTF-8.
    const std::string unicode = "\xC3\x9Cn\xC3\xAF"
                                "code \xC3\x91"
                                "ame";
    WinFolder dir;
    dir.file("Index.HTML");
    // The literal above is split after \xAF and \x91 because a hex escape takes in every hex digit
    // that follows, and the "c" of "code" and the "a" of "ame" are such digits.
    dir.file(unicode + ".TXT");
    dir.file("already.txt");
    auto folder = openFolder(dir.path());
    if (!folder->numbersFilesStably())
        GTEST_SKIP() << "this volume may number a file afresh after a rename";

    // Keyed by the old names and filled from identify, once each number is seen to match the
    // listing's.
    std::map<std::string, std::uint64_t> before;
    for (const auto& [name, number] : listedNumbers(*folder)) {
        FileIdentity identity;
        ASSERT_FALSE(folder->identify(name, identity)) << name;
        EXPECT_EQ(number, identity.file) << name;
        before[name] = identity.file;
    }
    // Lets go of this Folder before the pass runs; the numbers checked later come from one opened
    // afresh.
    folder.reset();
    RecordingSink sink;
    engine::runRenamingPass(dir.path(), true, engine::kUncapped, sink);
    // Only ASCII letters change, so the capitals in the accented name stay and just its extension
    // is lowered. This must hold before the numbers are compared: Windows normally ignores case in
    // lookups, so finding a file by its new name would not prove it was renamed.
    ASSERT_EQ(dir.names(), (std::set<std::string>{"already.txt", "index.html", unicode + ".txt"}));

    folder = openFolder(dir.path());
    // Old name to new. "already.txt" maps to itself, covering a file whose name the pass leaves as
    // it is.
    const std::map<std::string, std::string> renamed = {{"Index.HTML", "index.html"},
                                                        {unicode + ".TXT", unicode + ".txt"},
                                                        {"already.txt", "already.txt"}};
    for (const auto& [old, now] : renamed) {
        FileIdentity identity;
        ASSERT_FALSE(folder->identify(now, identity)) << now;
        EXPECT_EQ(identity.file, before.at(old)) << old;
    }
}

TEST(FolderIdentity, IsTheVolumeAndNumberOfTheFolderOpened) {
    WinFolder dir;
    auto folder = openFolder(dir.path());

    // Asks Windows directly, for a value to compare that does not come from the engine.
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE handle = CreateFileW(wide(dir.path()).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(handle, &info));
    CloseHandle(handle);

    // The high half is widened before the shift, since shifting a 32-bit DWORD by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    const FolderIdentity expected{info.dwVolumeSerialNumber,
                                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    EXPECT_EQ(folder->identity(), expected);
}

// However the folder was typed, its path is the one spelling the system
// keeps, so records find it by path too.
class FolderPathTest : public testing::TestWithParam<const char*> {};

TEST_P(FolderPathTest, IsTheSystemsSpelling) {
    WinFolder dir;
    // The long form of every step, as the system holds them (a temporary
    // folder may be reached through short names).
    std::wstring full(32768, L'\0');
    // On success the length returned leaves out the terminating null, so the resize below cuts the
    // buffer to the path alone; otherwise the comparison would take in the unused nulls.
    const DWORD length = GetLongPathNameW(wide(dir.path()).c_str(), full.data(), 32768);
    ASSERT_GT(length, 0u);
    full.resize(length);
    std::string text = dir.path();
    // Held as a std::string so that == compares text and not pointers. "asMade" matches none of
    // the branches and leaves the path as WinFolder gave it.
    const std::string how = GetParam();
    if (how == "slashes")
        std::replace(text.begin(), text.end(), '\\', '/');
    if (how == "upper")
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (how == "trailing")
        text += "\\";

    // All four spellings must come out as the same long path.
    EXPECT_EQ(openFolder(text)->path(), utf8(full));
}

INSTANTIATE_TEST_SUITE_P(Texts, FolderPathTest,
                         testing::Values("asMade", "slashes", "upper", "trailing"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

// The backslash matters at a root: "C:" alone means the current folder on that drive, not its top.
TEST(FolderPath, OfADriveRootEndsInItsBackslash) {
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 2u);
    // The first two characters of the system directory are the drive, which gives a root sure to
    // exist.
    const std::string root = utf8(std::wstring(system, 2)) + "\\"; // "C:\"
    EXPECT_EQ(openFolder(root)->path(), root);
}

// One change made between recording a file and asking for its removal, with the status expected
// and the names that must be left in the folder. The changes capture nothing, so each lambda
// converts to the plain function pointer.
struct RemoveCase {
    const char* name;
    void (*change)(const WinFolder& dir); // after the identity was taken
    RenameStatus status;
    std::set<std::string> left;
};

class RemoveIfSameTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveIfSameTest, RemovesOnlyTheFileRecorded) {
    const RemoveCase& c = GetParam();
    WinFolder dir;
    dir.write("Empty.TXT", "");
    dir.folder("Images");
    auto folder = openFolder(dir.path());
    FileIdentity recorded;
    ASSERT_FALSE(folder->identify("Empty.TXT", recorded));

    // Must come after identify and before removeIfSame: the record describes the file as it was,
    // and the removal has to notice what happened since.
    c.change(dir);

    EXPECT_EQ(folder->removeIfSame("Empty.TXT", recorded).status, c.status);
    EXPECT_EQ(dir.names(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RemoveIfSameTest,
    testing::Values(
        RemoveCase{"Unchanged", [](const WinFolder&) {}, RenameStatus::Done, {"Images"}},
        // Another file took the name: made before the old one went, so it
        // cannot have the old one's number.
        RemoveCase{"Replaced",
                   [](const WinFolder& dir) {
                       dir.write("New.TXT", "another file");
                       DeleteFileW(wide(dir / "Empty.TXT").c_str());
                       // MoveFileW does not overwrite an existing file, so the old one has to be
                       // deleted first. The name is then the same, but the number is new and the
                       // size is 12 instead of 0.
                       MoveFileW(wide(dir / "New.TXT").c_str(), wide(dir / "Empty.TXT").c_str());
                   },
                   RenameStatus::Failed,
                   {"Empty.TXT", "Images"}},
        RemoveCase{"Written",
                   [](const WinFolder& dir) {
                       // Appends in place, so the name and number stay and the size goes from 0 to
                       // 4: a matching number alone must not be enough for removal.
                       const HANDLE file =
                           CreateFileW(wide(dir / "Empty.TXT").c_str(), FILE_APPEND_DATA, 0,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
                       DWORD wrote = 0;
                       WriteFile(file, "data", 4, &wrote, nullptr);
                       // Opened with no sharing, the handle would itself block a removal while
                       // open, and the case would then fail for a reason other than the changed
                       // contents.
                       CloseHandle(file);
                   },
                   RenameStatus::Failed,
                   {"Empty.TXT", "Images"}},
        RemoveCase{"Gone",
                   [](const WinFolder& dir) { DeleteFileW(wide(dir / "Empty.TXT").c_str()); },
                   RenameStatus::Failed,
                   {"Images"}}),
    [](const testing::TestParamInfo<RemoveCase>& param) { return std::string(param.param.name); });

// The identity is filled by hand from the folder's real values, so that no mismatch in them
// explains the refusal; what is left is that the entry is a folder.
TEST(RemoveIfSame, NeverRemovesAFolder) {
    WinFolder dir;
    dir.folder("Images");
    auto folder = openFolder(dir.path());
    // The folder's own number, size and time, as a file's would be recorded.
    const HANDLE handle = CreateFileW(wide(dir / "Images").c_str(), FILE_READ_ATTRIBUTES, 0,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(handle, &info));
    CloseHandle(handle);
    FileIdentity identity;
    identity.file = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    // Joined as unsigned, then made signed, so a time before 1970 would turn negative in the
    // subtraction below instead of wrapping round.
    const auto ticks =
        static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                  info.ftLastWriteTime.dwLowDateTime);
    // Moves the start from 1601 to 1970, then turns 100 ns ticks into nanoseconds, the unit the
    // Identify test expects of this field.
    identity.modified = (ticks - 116444736000000000) * 100;
    identity.links = info.nNumberOfLinks;

    EXPECT_EQ(folder->removeIfSame("Images", identity), RenameStatus::Failed);
    // The status alone would not show that the folder is still there.
    EXPECT_EQ(dir.names(), std::set<std::string>{"Images"});
}

} // namespace
} // namespace velmora::test
