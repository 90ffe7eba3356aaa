// A pass over a tree where folders change under it: what the walk meets
// between listing a folder and entering it.
#include "engine/tree_pass.h"
#include "engine/undo.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/state_folder.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Collects what the pass reports as plain strings, in the order of the calls, so a test can
// compare whole vectors. The string_views are copied into strings at once, since a view is only
// good while its owner keeps the text.
struct TreeRecordingSink final : engine::TreeSink {
    std::vector<std::string> rows;
    std::vector<std::string> kept; // "NAME>NEW_NAME: error"
    std::vector<std::string> entered;
    std::vector<std::string> recordTroubles; // "FOLDER: error"
    void recordFailed(std::string_view folder, std::error_code error) override {
        // Going through the default error condition gives the generic text for the error, so an
        // expected line such as "STATE: No space left on device" does not depend on which category
        // the code came with.
        recordTroubles.push_back(std::string(folder) + ": " +
                                 error.default_error_condition().message());
    }
    void appendRow(std::string_view name) override { rows.emplace_back(name); }
    void showList() override {}
    // A folder is told by a slash at the end of its name, as in "Two/>Two/: No such file or
    // directory". Both names are the same there, because the folder was lost before any rename of
    // it.
    void keptFile(const engine::KeptFile& file) override {
        kept.push_back(std::string(file.name) + ">" + std::string(file.newName) + ": " +
                       file.error.default_error_condition().message());
    }
    void enteringFolder(std::string_view relative) override { entered.emplace_back(relative); }
};

// Paths are relative to the top and kept in a set, so the listing's order does not matter. The
// iterator does not follow links to folders by default: a link counts as one path, and what lies
// behind it stays out of the result.
std::set<std::string> treeOf(const TempFolder& top) {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path()))
        paths.insert(entry.path().lexically_relative(top.path()).string());
    return paths;
}

// Two folders, each with a file; the first file renamed in either takes the
// other folder away, or puts a link to a folder outside in its place: which
// of the two is entered first is the listing's order, so both are named.
struct Case {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool link; // a link in its place, else nothing
};

class TreeChangesUnderThePass : public testing::TestWithParam<Case> {};

TEST_P(TreeChangesUnderThePass, TheRestIsRenamedAndNothingOutsideIsTouched) {
    OwnStateFolder state;
    TempFolder outside;
    outside.file("Far.TXT");
    TempFolder top;
    // Each file carries its folder's name, so the hook can tell from the bare file name which
    // folder the pass is in.
    for (const char* folder : {"One", "Two"}) {
        top.folder(folder);
        top.file(std::string(folder) + "/" + folder + ".TXT");
    }
    HookedFileSystem fileSystem;
    std::string changed;
    // Runs inside the pass, at a moment when the top has been listed and one folder entered but
    // the other not yet. That is the gap this test is about.
    fileSystem.beforeRename = [&](const std::string& from, const std::string&) {
        // The first condition makes the change happen once. Without it, a rename in a folder that
        // was still reached would take away the one already done. The second lets other renames
        // by, such as that of the folder "One" itself.
        if (!changed.empty() || (from != "One.TXT" && from != "Two.TXT"))
            return;
        // The folder not being worked on is the one to go: with "One.TXT" about to be renamed,
        // changed becomes "Two".
        changed = from == "One.TXT" ? "Two" : "One";
        // It still holds its file, so a plain remove would fail. The name must also be free before
        // the link can take it.
        std::filesystem::remove_all(top / changed);
        if (GetParam().link)
            top.symlink(outside.path(), changed);
    };
    TreeRecordingSink sink;
    engine::TreeOptions options;
    // Folders are to be renamed too, which is why the folder itself is among the expected rows and
    // paths.
    options.folders = true;
    engine::runTreePass(top.path(), options, sink, fileSystem);

    // If the hook never acted, the names worked out below would mean nothing, so the test stops
    // here.
    ASSERT_FALSE(changed.empty());
    // With "Two" changed, stayed is "One" and renamed is "one", and the tree should hold "one" and
    // "one/one.txt".
    const std::string stayed = changed == "One" ? "Two" : "One";
    const std::string renamed = stayed == "One" ? "one" : "two";
    std::set<std::string> expected{renamed, renamed + "/" + renamed + ".txt"};
    if (GetParam().link) {
        expected.insert(changed); // the link itself, untouched
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty vector.
        EXPECT_TRUE(sink.kept.empty()) << sink.kept.front();
    } else {
        // An assertion and not an expectation, because the next line reads the first element.
        ASSERT_EQ(sink.kept.size(), 1u);
        EXPECT_EQ(sink.kept[0], changed + "/>" + changed + "/: No such file or directory");
    }
    EXPECT_EQ(treeOf(top), expected);
    // The capitals in "Far.TXT" are the proof: had the pass gone through the link, the file would
    // be in lower case.
    EXPECT_EQ(treeOf(outside), std::set<std::string>{"Far.TXT"});
    // The order matters here. A folder is renamed after its contents, so the file's row still has
    // the old spelling of the folder, "One/one.txt", and the row "one" follows it.
    EXPECT_EQ(sink.rows, (std::vector<std::string>{stayed + "/" + renamed + ".txt", renamed}));
}

// Both cases run the same test body. Only the removed folder gives a kept line, while a link is
// passed over without one.
INSTANTIATE_TEST_SUITE_P(Folder, TreeChangesUnderThePass,
                         testing::Values(Case{"removed", false}, Case{"made_a_link", true}),
                         [](const testing::TestParamInfo<Case>& tested) {
                             return tested.param.name;
                         });

// A folder's row rests on a listing after its rename, as a file's does: a
// driver that says done without doing it, or a folder gone meanwhile, gets
// a kept line instead.
struct FolderRowCase {
    const char* name;
    bool pretend;    // the rename is reported done and never made
    bool goneBefore; // the folder is removed just before its rename
    // Rows the sink should have got, empty where the rename did not come about.
    std::vector<std::string> rows;
    std::vector<std::string> kept;
    // Paths left under the top, which show what really happened whatever was reported.
    std::set<std::string> after;
};

// Found by the test library through the namespace of the type, so it has to stay beside it.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FolderRowCase& row, std::ostream* out) {
    *out << row.name;
}

class FolderRows : public testing::TestWithParam<FolderRowCase> {};

// An empty folder "Img" is the whole tree, so whatever is reported can only be about its rename.
TEST_P(FolderRows, RestOnAListingAfterTheRename) {
    OwnStateFolder state;
    TempFolder top;
    top.folder("Img");
    HookedFileSystem fileSystem;
    fileSystem.pretendRenames = GetParam().pretend;
    fileSystem.beforeRename = [&](const std::string& from, const std::string&) {
        // The name is checked so that only the folder's own rename triggers the removal. A plain
        // remove is enough, as the folder is empty.
        if (GetParam().goneBefore && from == "Img")
            std::filesystem::remove(std::filesystem::path(top.path()) / "Img");
    };
    TreeRecordingSink sink;
    engine::TreeOptions options;
    options.folders = true;
    engine::runTreePass(top.path(), options, sink, fileSystem);

    EXPECT_EQ(sink.rows, GetParam().rows);
    EXPECT_EQ(sink.kept, GetParam().kept);
    EXPECT_EQ(treeOf(top), GetParam().after);
}

// The last case sets both flags on purpose. A real rename of a missing folder would fail by
// itself, but a pretended one is reported as done, so the missing folder has to be noticed by the
// listing that follows. The second case differs only in that "Img" is still there under its old
// name, and so gets another error text.
INSTANTIATE_TEST_SUITE_P(
    Table, FolderRows,
    testing::Values(
        FolderRowCase{"renamed", false, false, {"img"}, {}, {"img"}},
        FolderRowCase{"reported_but_never_made",
                      true,
                      false,
                      {},
                      {"Img/>img/: the file system did not apply the new name"},
                      {"Img"}},
        FolderRowCase{
            "gone_meanwhile", true, true, {}, {"Img/>img/: No such file or directory"}, {}}),
    [](const testing::TestParamInfo<FolderRowCase>& tested) { return tested.param.name; });

// The native file system, whose state folder refuses to make its second
// record: the tree record, which comes after the top folder's own.
class SecondRecordRefused final : public engine::platform::FileSystem {
public:
    std::unique_ptr<engine::platform::Folder> openFolder(const std::string& prefix,
                                                         std::error_code& error) override {
        return engine::platform::nativeFileSystem().openFolder(prefix, error);
    }
    // When the native state folder cannot be opened, its error is passed on along with the null.
    // Otherwise the real object is wrapped and moves into the wrapper.
    std::unique_ptr<engine::platform::StateFiles> openStateFiles(std::error_code& error) override {
        auto real = engine::platform::nativeFileSystem().openStateFiles(error);
        // The counter is handed over by reference, so the count goes on if the state folder is
        // opened more than once during a pass.
        return real ? std::make_unique<Refusing>(std::move(real), made_) : nullptr;
    }

private:
    class Refusing final : public engine::platform::StateFiles {
    public:
        Refusing(std::unique_ptr<engine::platform::StateFiles> real, int& made)
            : real_(std::move(real)), made_(made) {}
        // A fixed text in place of the real path, so the reported trouble can be compared word for
        // word.
        std::string folder() const override { return "STATE"; }
        std::error_code names(std::vector<std::string>& names) override {
            return real_->names(names);
        }
        std::error_code read(const std::string& name, std::size_t limit,
                             std::string& bytes) override {
            return real_->read(name, limit, bytes);
        }
        std::unique_ptr<engine::platform::RecordFile> create(const std::string& name,
                                                             std::error_code& error) override {
            // Attempts are counted, whether or not the real create succeeds. The first goes
            // through, the second is refused as if the disk were full, and from the third on they
            // go through again.
            if (++made_ == 2) {
                error = std::make_error_code(std::errc::no_space_on_device);
                return nullptr;
            }
            return real_->create(name, error);
        }
        std::error_code readEnd(const std::string& name, std::size_t size,
                                std::string& bytes) override {
            return real_->readEnd(name, size, bytes);
        }
        std::unique_ptr<engine::platform::RecordFile>
        openToAppend(const std::string& name, std::error_code& error) override {
            return real_->openToAppend(name, error);
        }
        std::error_code remove(const std::string& name) override { return real_->remove(name); }

    private:
        std::unique_ptr<engine::platform::StateFiles> real_;
        // Belongs to the file system object, which therefore has to outlive the state files it
        // gives out.
        int& made_;
    };
    int made_ = 0;
};

// Files and folders at three levels show that the pass goes on below the point where the record
// was refused.
TEST(TreeRecordRefused, SaysOnceThatThePassCannotBeTakenBackAndRenamesOn) {
    OwnStateFolder state;
    TempFolder top;
    top.file("Top.TXT");
    top.folder("Sub");
    top.file("Sub/Below.TXT");
    top.folder("Sub/Deeper");
    top.file("Sub/Deeper/Deepest.TXT");
    SecondRecordRefused fileSystem;
    TreeRecordingSink sink;
    engine::TreeOptions options;
    options.folders = true;
    engine::runTreePass(top.path(), options, sink, fileSystem);

    // One element means told once, although three folders are gone through.
    EXPECT_EQ(sink.recordTroubles, std::vector<std::string>{"STATE: No space left on device"});
    EXPECT_EQ(treeOf(top), (std::set<std::string>{"top.txt", "sub", "sub/below.txt", "sub/deeper",
                                                  "sub/deeper/deepest.txt"}));
}

} // namespace
} // namespace velmora::test
