// The state folder on Windows: %LOCALAPPDATA%\Velmora, made where missing,
// and records that show under their name only once committed, and never
// over another record.
#include "engine/platform/state_files.h"
#include "tests/windows/win_folder.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {
namespace {

using engine::platform::openStateFiles;
using engine::platform::RecordFile;
using engine::platform::StateFiles;

// Checks the store that keeps records as files in a Velmora folder below LOCALAPPDATA. Each test
// points that variable at its own temporary folder before opening the store, so the user's real
// state is not touched. A record is created, appended to and then committed, and the tests compare
// what the store reports with what the system lists on disk. Errors are compared as exact Windows
// codes, which this helper wraps in the system category.
std::error_code systemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

// Points LOCALAPPDATA at a folder of the test's own while it lives.
class LocalAppData {
public:
    explicit LocalAppData(const std::string& path) {
        // 32768 characters hold the longest value Windows allows for a variable, its closing null
        // included.
        std::wstring old(32768, L'\0');
        const DWORD length =
            GetEnvironmentVariableW(L"LOCALAPPDATA", old.data(), static_cast<DWORD>(old.size()));
        // The call returns 0 for a variable that is not set, and the size needed when the buffer
        // is too small; only a length below the size means the value was copied.
        if (length > 0 && length < old.size())
            old_ = old.substr(0, length);
        SetEnvironmentVariableW(L"LOCALAPPDATA", wide(path).c_str());
    }
    ~LocalAppData() {
        // A null value deletes the variable, so one that was unset before is unset again.
        SetEnvironmentVariableW(L"LOCALAPPDATA", old_.empty() ? nullptr : old_.c_str());
    }
    // A copy would put the old value back a second time, and too early.
    LocalAppData(const LocalAppData&) = delete;
    LocalAppData& operator=(const LocalAppData&) = delete;

private:
    std::wstring old_;
};

bool hidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first check a missing file would
    // pass as hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

struct FolderCase {
    const char* name;
    std::string localAppData; // below the test's folder
    std::string folder;       // what the state folder is then, below it
};

class StateFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(StateFolderTest, IsMadeBelowLocalAppData) {
    const FolderCase& c = GetParam();
    WinFolder dir;
    // Must be in place before openStateFiles reads the variable, and stay alive until the checks
    // are done.
    const LocalAppData local(dir.path() + c.localAppData);

    std::error_code error;
    const auto state = openStateFiles(error);

    ASSERT_NE(state, nullptr) << error.message();
    EXPECT_FALSE(error);
    EXPECT_EQ(state->folder(), dir.path() + c.folder);
    const DWORD attributes = GetFileAttributesW(wide(dir.path() + c.folder).c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// Missing levels are made on the way. Slashes come back as backslashes and a trailing one is
// dropped: "/Deep/Local/" gives "\Deep\Local\Velmora".
INSTANTIATE_TEST_SUITE_P(
    Texts, StateFolderTest,
    testing::Values(FolderCase{"Present", "", "\\Velmora"},
                    FolderCase{"MissingLevels", "\\Deep\\Local", "\\Deep\\Local\\Velmora"},
                    FolderCase{"ForwardSlashes", "/Deep/Local/", "\\Deep\\Local\\Velmora"},
                    FolderCase{"NonAscii", "\\\xC3\x9Cser \xE5\x86\x99",
                               "\\\xC3\x9Cser \xE5\x86\x99\\Velmora"}),
    [](const testing::TestParamInfo<FolderCase>& param) { return std::string(param.param.name); });

TEST(StateFolder, AFileInItsPlaceIsRefused) {
    WinFolder dir;
    dir.write("Velmora", "not a folder");
    const LocalAppData local(dir.path());

    std::error_code error;
    EXPECT_EQ(openStateFiles(error), nullptr);
    EXPECT_TRUE(error);
    EXPECT_EQ(dir.read("Velmora"), "not a folder");
}

class StateFilesTest : public testing::Test {
protected:
    StateFilesTest() : local_(dir_.path()) {
        std::error_code error;
        state_ = openStateFiles(error);
        // ASSERT macros return from the function and cannot be used in a constructor; throwing
        // keeps the test from running with a null state_.
        if (!state_)
            throw std::runtime_error("no state folder: " + error.message());
    }

    std::string inFolder(const std::string& name) const { return dir_ / ("Velmora\\" + name); }
    // What the folder holds as the system lists it, hidden files included.
    std::set<std::string> onDisk() const { return WinFolder::namesIn(dir_ / "Velmora"); }
    std::set<std::string> names() const {
        std::vector<std::string> listed;
        EXPECT_FALSE(state_->names(listed));
        return {listed.begin(), listed.end()};
    }
    // A failure comes back as its message in angle brackets, so a comparison with the expected
    // bytes fails and shows the reason.
    std::string read(const std::string& name, std::size_t limit = 1 << 20) const {
        std::string bytes;
        const std::error_code error = state_->read(name, limit, bytes);
        return error ? "<" + error.message() + ">" : bytes;
    }
    std::unique_ptr<RecordFile> create(const std::string& name) {
        std::error_code error;
        auto file = state_->create(name, error);
        EXPECT_NE(file, nullptr) << error.message();
        // EXPECT_NE does not stop the test, and the callers use the result unchecked.
        if (!file)
            throw std::runtime_error("cannot create " + name);
        return file;
    }

    // The order matters: the folder exists before the variable points at it, and on the way out
    // the store closes first, then the variable is restored, then the folder goes.
    WinFolder dir_;
    LocalAppData local_;
    std::unique_ptr<StateFiles> state_;
};

TEST_F(StateFilesTest, ARecordShowsUnderItsNameOnlyOnceCommitted) {
    auto file = create("1.journal");
    ASSERT_FALSE(file->append("planned "));

    // Until then it is a hidden file beside the name, which names() leaves out.
    EXPECT_EQ(onDisk(), std::set<std::string>{".1.journal.new"});
    EXPECT_TRUE(hidden(inFolder(".1.journal.new")));
    EXPECT_EQ(names(), std::set<std::string>{});

    ASSERT_FALSE(file->commit());
    EXPECT_EQ(onDisk(), std::set<std::string>{"1.journal"});
    EXPECT_FALSE(hidden(inFolder("1.journal")));
    EXPECT_EQ(names(), std::set<std::string>{"1.journal"});
    // The same handle goes on appending to the committed record.
    ASSERT_FALSE(file->append("step"));
    ASSERT_FALSE(file->sync());
    EXPECT_EQ(read("1.journal"), "planned step");

    file.reset();
    EXPECT_EQ(WinFolder::readFile(inFolder("1.journal")), "planned step");
}

TEST_F(StateFilesTest, CommitNeverReplacesARecord) {
    dir_.write("Velmora\\1.journal", "older");
    auto file = create("1.journal");
    ASSERT_FALSE(file->append("newer"));

    // The collision shows only at commit: create succeeds although the name is taken, because the
    // bytes go to the hidden file first.
    EXPECT_EQ(file->commit(), systemError(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(read("1.journal"), "older");
    // Letting go of the uncommitted file removes its hidden file, so only the older record is
    // left.
    file.reset();
    EXPECT_EQ(onDisk(), std::set<std::string>{"1.journal"});
}

TEST_F(StateFilesTest, ARecordNeverCommittedLeavesNothing) {
    auto file = create("1.journal");
    ASSERT_FALSE(file->append("planned"));
    file.reset();
    EXPECT_EQ(onDisk(), std::set<std::string>{});
}

TEST_F(StateFilesTest, OneNameIsMadeOnceAtATime) {
    // Has to stay alive for the second create to collide, as an uncommitted file leaves nothing
    // behind once released.
    auto first = create("1.journal");
    std::error_code error;
    EXPECT_EQ(state_->create("1.journal", error), nullptr);
    EXPECT_EQ(error, systemError(ERROR_FILE_EXISTS));
}

TEST_F(StateFilesTest, AppendsGoToTheEnd) {
    dir_.write("Velmora\\1.journal", "planned ");
    std::error_code error;
    const auto first = state_->openToAppend("1.journal", error);
    ASSERT_NE(first, nullptr) << error.message();
    const auto second = state_->openToAppend("1.journal", error);
    ASSERT_NE(second, nullptr) << error.message();

    // The two handles take turns on purpose. If each kept its own position, both would start at 8,
    // after "planned ", and "two " would overwrite "one ".
    ASSERT_FALSE(first->append("one "));
    ASSERT_FALSE(second->append("two "));
    ASSERT_FALSE(first->append("end"));
    EXPECT_FALSE(first->sync());
    // A file that was never created has nothing to commit.
    EXPECT_FALSE(first->commit());

    EXPECT_EQ(read("1.journal"), "planned one two end");
}

TEST_F(StateFilesTest, AppendingNeedsTheRecord) {
    std::error_code error;
    EXPECT_EQ(state_->openToAppend("gone.journal", error), nullptr);
    EXPECT_EQ(error, systemError(ERROR_FILE_NOT_FOUND));
}

TEST_F(StateFilesTest, ReadStopsAtTheLimit) {
    dir_.write("Velmora\\1.journal", "0123456789");
    // A longer file is cut at the limit without an error, so a caller cannot tell from the result
    // that more bytes follow.
    EXPECT_EQ(read("1.journal", 4), "0123");
    EXPECT_EQ(read("1.journal", 10), "0123456789");
    EXPECT_EQ(read("1.journal", 11), "0123456789");
}

TEST_F(StateFilesTest, NamesAreTheFilesOnly) {
    dir_.write("Velmora\\a.journal", "a");
    dir_.write("Velmora\\\xC3\x9C\xE5\x86\x99.journal", "b");
    // Has the form of an uncommitted record, a leading dot and ".new", and so must be left out
    // like the subfolder.
    dir_.write("Velmora\\.c.journal.new", "c");
    dir_.folder("Velmora\\Sub");

    EXPECT_EQ(names(), (std::set<std::string>{"a.journal", "\xC3\x9C\xE5\x86\x99.journal"}));
    EXPECT_EQ(read("\xC3\x9C\xE5\x86\x99.journal"), "b");
}

TEST_F(StateFilesTest, RemoveTakesOneRecord) {
    dir_.write("Velmora\\a.journal", "a");
    dir_.write("Velmora\\b.journal", "b");

    EXPECT_FALSE(state_->remove("a.journal"));
    EXPECT_EQ(state_->remove("gone.journal"), systemError(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(onDisk(), std::set<std::string>{"b.journal"});
}

} // namespace
} // namespace velmora::test
