// Renaming passes against the Windows file system: case-only renames,
// collisions and leftovers.
#include "engine/folder_count.h"
#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"
#include "tests/engine/open_folder.h"
#include "tests/engine/written_names.h"
#include "tests/windows/win_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::test {
namespace {

using engine::folderCount;
using engine::folderPrefix;
using engine::runRenamingPass;

using engine::platform::RenameStatus;

std::vector<std::string> withShow(std::vector<std::string> rows) {
    if (!rows.empty())
        rows.insert(rows.begin(), "<show>");
    return rows;
}

struct CaseOnlyCase {
    const char* name;
    std::vector<std::string> files;
    bool lowerMode;
    std::vector<std::string> rows;
    std::map<std::string, std::string> renamed; // each file's new name
};

class CaseOnlyRenameTest : public testing::TestWithParam<CaseOnlyCase> {};

TEST_P(CaseOnlyRenameTest, ListsTheNewSpellingWithTheSameContent) {
    const CaseOnlyCase& c = GetParam();
    WinFolder dir;
    for (const auto& name : c.files)
        dir.file(name);

    RecordingSink sink;
    runRenamingPass(dir.path(), c.lowerMode, folderCount(dir.path()).count, sink);

    EXPECT_EQ(sink.events, withShow(c.rows));
    // Compared as a set of exact spellings: a leftover temporary name or the
    // old spelling both show here.
    EXPECT_EQ(dir.names(), std::set<std::string>(c.rows.begin(), c.rows.end()));
    for (const auto& name : c.files)
        EXPECT_EQ(dir.read(c.renamed.at(name)), name) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, CaseOnlyRenameTest,
    testing::Values(
        CaseOnlyCase{"Lower", {"Index.HTML"}, true, {"index.html"}, {{"Index.HTML", "index.html"}}},
        CaseOnlyCase{
            "Upper", {"readme.txt"}, false, {"README.TXT"}, {{"readme.txt", "README.TXT"}}},
        CaseOnlyCase{"NoDot", {"Makefile"}, false, {"MAKEFILE"}, {{"Makefile", "MAKEFILE"}}},
        CaseOnlyCase{
            "SeveralInListingOrder",
            {"Logo.PNG", "Index.HTML", "about.htm"},
            true,
            {"about.htm", "index.html", "logo.png"},
            {{"Logo.PNG", "logo.png"}, {"Index.HTML", "index.html"}, {"about.htm", "about.htm"}}},
        // Characters beyond ASCII are not letters to the case map and stay
        // as they are (e-acute, in UTF-8).
        CaseOnlyCase{"HighBytesKept",
                     {"Caf\xC3\xA9.TXT"},
                     true,
                     {"caf\xC3\xA9.txt"},
                     {{"Caf\xC3\xA9.TXT", "caf\xC3\xA9.txt"}}},
        // Already in case: no rename is needed, and the file is still listed.
        CaseOnlyCase{"AlreadyInCase",
                     {"index.html", "Logo.PNG"},
                     true,
                     {"index.html", "logo.png"},
                     {{"index.html", "index.html"}, {"Logo.PNG", "logo.png"}}}),
    [](const testing::TestParamInfo<CaseOnlyCase>& param) {
        return std::string(param.param.name);
    });

TEST(Win32Rename, NeverReplacesAnotherFile) {
    WinFolder dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    auto folder = openFolder(dir.path());
    ASSERT_NE(folder, nullptr);

    EXPECT_EQ(folder->renameNoReplace("A.TXT", "B.TXT"), RenameStatus::TargetExists);
    const auto gone = folder->renameNoReplace("Gone.TXT", "C.TXT");
    EXPECT_EQ(gone, RenameStatus::Failed);
    // The system's own error comes along, with its POSIX meaning.
    EXPECT_EQ(gone.error, std::errc::no_such_file_or_directory) << gone.error.message();
    EXPECT_EQ(folder->renameNoReplace("A.TXT", "C.TXT"), RenameStatus::Done);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"B.TXT", "C.TXT"}));
    EXPECT_EQ(dir.read("B.TXT"), "B.TXT");
    EXPECT_EQ(dir.read("C.TXT"), "A.TXT");
}

TEST(Win32Rename, CaseOnlySuccessMeansTheSpellingChanged) {
    WinFolder dir;
    dir.file("Index.HTML");
    auto folder = openFolder(dir.path());
    ASSERT_NE(folder, nullptr);

    const RenameStatus status = folder->renameNoReplace("Index.HTML", "index.html").status;

    // Windows changes the spelling in place; Wine keeps the old one, and then
    // the layer must not claim success.
    if (status == RenameStatus::Done)
        EXPECT_EQ(dir.names(), std::set<std::string>{"index.html"});
    else
        EXPECT_EQ(dir.names(), std::set<std::string>{"Index.HTML"});
    EXPECT_NE(status, RenameStatus::Failed);
}

// Two files whose names differ only in case. Windows cannot make them, so
// ctest makes them from the host side, where Wine's Z: is case-sensitive.
class TwinSpellingsTest : public testing::TestWithParam<bool> {};

TEST_P(TwinSpellingsTest, BothKeepTheirNamesAndContents) {
    const std::string root = test::folderFromEnvironment("VELMORA_TEST_ROOT");
    if (root.empty())
        GTEST_SKIP() << "twin spellings need a case-sensitive folder made by the host";
    const std::string twins = root + "\\twins";
    const bool lowerMode = GetParam();
    const std::string path = twins + (lowerMode ? "\\lower" : "\\upper");

    EXPECT_EQ(folderCount(path).count, 2);
    RecordingSink sink;
    runRenamingPass(path, lowerMode, 0, sink);

    // The twin already in case is listed; the other one's new name is taken.
    EXPECT_EQ(sink.rows, std::vector<std::string>{lowerMode ? "readme.txt" : "README.TXT"});
    EXPECT_EQ(WinFolder::namesIn(path), (std::set<std::string>{"README.TXT", "readme.txt"}));
    EXPECT_EQ(WinFolder::readFile(path + "\\README.TXT"), "upper twin\n");
    EXPECT_EQ(WinFolder::readFile(path + "\\readme.txt"), "lower twin\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, TwinSpellingsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Lower" : "Upper");
                         });

// Foo.txt and FOO.TXT: a pass may rename neither, as each new name is the
// other's, but it must never leave one under a temporary name that it could
// not leave again, however many passes follow.
TEST(TwinSpellings, NothingStrandedOverSeveralPasses) {
    const std::string root = test::folderFromEnvironment("VELMORA_TEST_ROOT");
    if (root.empty())
        GTEST_SKIP() << "twin spellings need a case-sensitive folder made by the host";
    const std::string path = root + "\\twins\\passes";
    for (const bool lowerMode : {true, false, true, false}) {
        SCOPED_TRACE(lowerMode ? "lower" : "upper");
        RecordingSink sink;
        runRenamingPass(path, lowerMode, 0, sink);
        EXPECT_EQ(WinFolder::namesIn(path), (std::set<std::string>{"FOO.TXT", "Foo.txt"}));
        EXPECT_EQ(WinFolder::readFile(path + "\\FOO.TXT"), "FOO.TXT");
        EXPECT_EQ(WinFolder::readFile(path + "\\Foo.txt"), "Foo.txt");
    }
}

// A folder whose path is near MAX_PATH or beyond it: the temporary names are
// longer than the old ones, and every step must still reach them.
class LongPathTest : public testing::TestWithParam<std::size_t> {};

TEST_P(LongPathTest, RenamesEveryFileAndLeavesNoTemporaryName) {
    WinFolder dir;
    // Made, listed and removed by verbatim paths, which the helpers' plain
    // ones cannot reach.
    const auto verbatim = [](const std::string& path) { return L"\\\\?\\" + test::wide(path); };
    std::string path = dir.path();
    std::vector<std::string> levels;
    for (char level = 'a'; path.size() < GetParam(); ++level) {
        // A separator and up to 40 letters; the last level ends on the length.
        const std::size_t left = GetParam() - path.size() - 1;
        path += "\\" + std::string(left <= 40 ? left : 30, level);
        ASSERT_TRUE(CreateDirectoryW(verbatim(path).c_str(), nullptr)) << GetLastError();
        levels.push_back(path);
    }
    ASSERT_EQ(path.size(), GetParam());
    const std::vector<std::string> files = {"Index.HTML", "Logo.PNG", "readme.txt"};
    const std::set<std::string> inLower = {"index.html", "logo.png", "readme.txt"};
    const std::set<std::string> inUpper = {"INDEX.HTML", "LOGO.PNG", "README.TXT"};
    for (const std::string& name : files) {
        const HANDLE h = CreateFileW(verbatim(path + "\\" + name).c_str(), GENERIC_WRITE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
        CloseHandle(h);
    }
    const auto namesOnDisk = [&] {
        std::set<std::string> names;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW(verbatim(path + "\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do
            names.insert(test::utf8(data.cFileName));
        while (FindNextFileW(search, &data));
        FindClose(search);
        names.erase(".");
        names.erase("..");
        return names;
    };

    EXPECT_EQ(folderCount(path).count, 3);
    for (const bool lowerMode : {true, false}) {
        SCOPED_TRACE(lowerMode ? "lower" : "upper");
        RecordingSink sink;
        runRenamingPass(path, lowerMode, 0, sink);
        const std::set<std::string>& expected = lowerMode ? inLower : inUpper;
        EXPECT_EQ(namesOnDisk(), expected);
        EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()), expected);
    }

    for (const std::string& name : namesOnDisk())
        DeleteFileW(verbatim(path + "\\" + name).c_str());
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        RemoveDirectoryW(verbatim(*level).c_str());
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongPathTest, testing::Values(240u, 300u),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return "Chars" + std::to_string(param.param);
                         });

// A pass killed between its two steps: the layer does not hide the file
// under its temporary name, no count takes it in, by its name alone, and the
// next pass gives it its name back, shown, also where earlier versions hid
// it.
class KilledPassLeftoverTest : public testing::TestWithParam<bool> {};

TEST_P(KilledPassLeftoverTest, IsUncountedAndRecoveredShown) {
    const bool hiddenBefore = GetParam();
    WinFolder dir;
    dir.file("Left.TXT");
    dir.file("Other.TXT");
    const std::string temporary(written::kLeftAway.name);
    {
        auto folder = openFolder(dir.path());
        ASSERT_NE(folder, nullptr);
        ASSERT_EQ(folder->renameNoReplace("Left.TXT", temporary), RenameStatus::Done);
    }
    // Wine hides every name that starts with a dot, so whether the name
    // away shows is left to the system.
    const std::wstring away = test::wide(dir / temporary);
    ASSERT_NE(GetFileAttributesW(away.c_str()), INVALID_FILE_ATTRIBUTES);
    if (hiddenBefore) {
        ASSERT_TRUE(SetFileAttributesW(away.c_str(), FILE_ATTRIBUTE_HIDDEN)) << GetLastError();
    }
    EXPECT_EQ(folderCount(dir.path()).count, 0) << "one plain file counts 0";

    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"left.txt", "other.txt"}));
    EXPECT_EQ(dir.read("left.txt"), "Left.TXT");
    EXPECT_EQ(GetFileAttributesW(test::wide(dir / "left.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()),
              (std::set<std::string>{"left.txt", "other.txt"}));
}

INSTANTIATE_TEST_SUITE_P(TemporaryNames, KilledPassLeftoverTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "HiddenByAnEarlierVersion" : "AsLeftNow";
                         });

TEST(TemporaryNames, LeftoverIsFinishedAndLookalikeLeftAlone) {
    WinFolder dir;
    // As a pass killed between its two steps leaves it, and a user's own
    // file that only looks like one.
    dir.write(std::string(written::kLeft.name), "left");
    const std::string lookalike = ".~velmora-1-0-l-00000000~Keep.TXT";
    dir.write(lookalike, "lookalike");
    // Hidden as a leftover is, on Windows too, where a leading dot hides
    // nothing (Wine hides dot files of its own accord).
    ASSERT_TRUE(SetFileAttributesW(test::wide(dir / lookalike).c_str(), FILE_ATTRIBUTE_HIDDEN))
        << GetLastError();
    dir.write("Other.TXT", "other");
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"left.txt", lookalike, "other.txt"}));
    EXPECT_EQ(dir.read(lookalike), "lookalike");
    EXPECT_EQ(dir.read("left.txt"), "left");
    EXPECT_EQ(dir.read("other.txt"), "other");
    // The finished file is then in case, and listed like any other.
    EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()),
              (std::set<std::string>{"left.txt", "other.txt"}));
}

} // namespace
} // namespace velmora::test
