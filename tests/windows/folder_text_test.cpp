// Folder texts as Windows users type them, and the folders they reach.
#include "engine/folder_count.h"
#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"
#include "tests/engine/open_folder.h"
#include "tests/windows/win_folder.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::folderCount;
using engine::folderPrefix;

struct PrefixCase {
    const char* text;
    const char* prefix;
};

class WindowsFolderPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(WindowsFolderPrefixTest, EndsInExactlyOneBackslash) {
    EXPECT_EQ(folderPrefix(GetParam().text), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowsFolderPrefixTest,
    testing::Values(PrefixCase{"C:\\Work", "C:\\Work\\"}, PrefixCase{"C:\\Work\\", "C:\\Work\\"},
                    PrefixCase{"C:\\", "C:\\"}, PrefixCase{"C:", "C:\\"},
                    // Only a backslash counts as the end: a slash is kept and one added.
                    PrefixCase{"C:\\Work/", "C:\\Work/\\"},
                    PrefixCase{"\\\\server\\share", "\\\\server\\share\\"},
                    PrefixCase{"Work", "Work\\"}));

// A folder is listed by a directory search: its pattern must match every
// kind of name, not only names with a dot.
TEST(WindowsListing, ListsNamesWithAndWithoutADot) {
    WinFolder dir;
    for (const char* name : {"A.TXT", "NoDot", ".profile", "Two.Dots.Txt"})
        dir.file(name);
    dir.folder("Sub");
    auto folder = openFolder(dir.path());
    ASSERT_NE(folder, nullptr);
    std::set<std::string> listed;
    ASSERT_FALSE(folder->list(
        [&](const engine::platform::RawEntry& entry) { listed.insert(std::string(entry.name)); }));
    listed.erase(".");
    listed.erase("..");
    EXPECT_EQ(listed, (std::set<std::string>{"A.TXT", "NoDot", ".profile", "Two.Dots.Txt", "Sub"}));
}

// Each way of writing the same folder reaches it: the system folds a slash
// before the appended backslash into one separator.
class FolderTextReachesFolderTest : public testing::TestWithParam<const char*> {};

TEST_P(FolderTextReachesFolderTest, CountsItsFiles) {
    WinFolder dir;
    dir.file("A.TXT");
    dir.file("NoDot");
    EXPECT_EQ(folderCount(dir.path() + GetParam()).count, 2);
}

INSTANTIATE_TEST_SUITE_P(Endings, FolderTextReachesFolderTest, testing::Values("", "\\", "/"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             const std::string ending = param.param;
                             return ending.empty()   ? std::string("Bare")
                                    : ending == "\\" ? std::string("Backslash")
                                                     : std::string("Slash");
                         });

TEST(DriveRoot, OpensAndLists) {
    const std::string drive = WinFolder().path().substr(0, 2); // "Z:" under Wine
    auto folder = openFolder(drive + "\\");
    ASSERT_NE(folder, nullptr);
    int entries = 0;
    ASSERT_FALSE(folder->list([&](const engine::platform::RawEntry&) { ++entries; }));
    EXPECT_GT(entries, 0) << "the test folders' own root is there";
}

TEST(MissingFolder, OpensAsNull) {
    WinFolder dir;
    dir.file("Plain.TXT");
    std::error_code error;
    EXPECT_EQ(openFolder(dir / "Gone", &error), nullptr);
    EXPECT_TRUE(error);
    EXPECT_EQ(openFolder(dir / "Plain.TXT", &error), nullptr) << "a file";
    EXPECT_TRUE(error);
    EXPECT_NE(openFolder(dir.path(), &error), nullptr);
    EXPECT_FALSE(error) << error.message();
}

// Renames name the folder by its path, so the path must keep naming the
// same folder while the folder is open.
TEST(OpenFolder, CannotBeMovedAway) {
    WinFolder dir;
    dir.folder("Site");
    dir.file("Site\\Index.HTML");
    {
        auto folder = openFolder(dir / "Site");
        ASSERT_NE(folder, nullptr);
        EXPECT_FALSE(MoveFileA((dir / "Site").c_str(), (dir / "Moved").c_str()));
        EXPECT_EQ(folder->renameNoReplace("Index.HTML", "Page.HTML"),
                  engine::platform::RenameStatus::Done);
    }
    EXPECT_EQ(dir.names(), std::set<std::string>{"Site"});
    EXPECT_TRUE(MoveFileA((dir / "Site").c_str(), (dir / "Moved").c_str())) << "free once closed";
    EXPECT_EQ(WinFolder::namesIn(dir / "Moved"), std::set<std::string>{"Page.HTML"});
}

} // namespace
} // namespace velmora::test
