/*
 * Checks which kinds of folder entry listPlainFiles hands to its callback. Each case makes an
 * entry called "entry" in a fresh temporary folder, then searchAll opens that folder and collects
 * the names reported. A closing test puts several skipped kinds side by side and expects no name.
 */
#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"
#include "tests/engine/open_folder.h"
#include "tests/engine/temp_folder.h"

#include "tests/engine/case_name.h"
#include <functional>

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::folderPrefix;
using engine::listPlainFiles;

// Empty where the folder cannot be opened.
std::vector<std::string> searchAll(const std::string& folderText) {
    std::vector<std::string> names;
    const auto folder = openFolder(folderText);
    if (!folder)
        return names;
    // Each view is copied into a string, so the names outlive the listing. A listing that returns
    // false fails the test, but the names gathered so far are still returned.
    EXPECT_TRUE(listPlainFiles(*folder, [&](std::string_view name) { names.emplace_back(name); }));
    return names;
}

struct FilterCase {
    const char* name;
    // Runs inside the test body, on that test's own folder.
    std::function<void(const TempFolder&)> make;
    bool passes;
};

class EntryFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(EntryFilterTest, OnlyPlainFilesPass) {
    TempFolder dir;
    GetParam().make(dir);
    const auto names = searchAll(dir.path());
    if (GetParam().passes)
        EXPECT_EQ(names, std::vector<std::string>{"entry"});
    else
        EXPECT_TRUE(names.empty()) << names.front();
}

// Links are judged by what they lead to: one to a folder is skipped and one to a file passes,
// while one that leads nowhere passes as well.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EntryFilterTest,
    testing::Values(FilterCase{"plain_file", [](auto& d) { d.file("entry"); }, true},
                    FilterCase{"read_only_file",
                               [](auto& d) {
                                   d.file("entry");
                                   // Mode 0444 takes away write permission, which must not keep a
                                   // file out.
                                   chmod((d / "entry").c_str(), 0444);
                               },
                               true},
                    FilterCase{"empty_file", [](auto& d) { d.write("entry", ""); }, true},
                    FilterCase{"subfolder", [](auto& d) { d.folder("entry"); }, false},
                    FilterCase{"hidden_file", [](auto& d) { d.file(".entry"); }, false},
                    FilterCase{"fifo", [](auto& d) { d.fifo("entry"); }, false},
                    FilterCase{"socket", [](auto& d) { d.socket("entry"); }, false},
                    FilterCase{"link_to_folder",
                               [](auto& d) {
                                   // The leading dot keeps the target itself out of the listing,
                                   // so any name reported is the link's.
                                   d.folder(".target");
                                   d.symlink(".target", "entry");
                               },
                               false},
                    FilterCase{"link_to_file",
                               [](auto& d) {
                                   // Without the dot this plain file would be listed beside the
                                   // link and break the exact match on one name.
                                   d.file(".target");
                                   d.symlink(".target", "entry");
                               },
                               true},
                    FilterCase{"dangling_link", [](auto& d) { d.symlink("nowhere", "entry"); },
                               true}),
    test::CaseName());

TEST(PlainFiles, FolderOfOnlySkippedEntriesYieldsNothing) {
    TempFolder dir;
    dir.folder("Images");
    dir.file(".htaccess");
    dir.fifo("pipe");
    EXPECT_TRUE(searchAll(dir.path()).empty());
}

} // namespace
} // namespace velmora::test
