// Case-only renames on a case-insensitive, case-preserving file system: an
// exFAT image that the test set-up mounts through FUSE.
#include "recording_sink.h"
#include "renaming_pass.h"
#include "temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace velmora::engine {
namespace {

using test::RecordingSink;
using test::TempFolder;

// Runs renaming passes in a scratch folder on a mounted exFAT volume and compares the resulting
// names, contents and reported rows with what each case expects. SetUp either creates that folder
// or ends early by failure or skip; GoogleTest then leaves out the test body, so the bodies use
// dir_ without a null check.
class ExfatTest : public testing::Test {
protected:
    void SetUp() override {
        const char* mount = std::getenv("VELMORA_EXFAT_DIR");
        const char* ci = std::getenv("CI");
        // The null test must come first, since building a std::string from null is undefined. A
        // folder without the marker file counts as not mounted.
        const bool mounted = mount != nullptr && std::filesystem::exists(std::string(mount) + "/.velmora-exfat");
        if (!mounted) {
            if (ci != nullptr && std::string(ci) == "true")
                FAIL() << "no exFAT mount at VELMORA_EXFAT_DIR; CI must mount one (needs root)";
            GTEST_SKIP() << "no exFAT mount (run the tests as root to mount one)";
        }
        dir_ = std::make_unique<TempFolder>(mount);
    }
    std::unique_ptr<TempFolder> dir_;
};

TEST_F(ExfatTest, FileSystemReallyIgnoresCase) {
    dir_->file("Probe.TXT");
    EXPECT_TRUE(std::filesystem::exists(*dir_ / "probe.txt"));
}

TEST_F(ExfatTest, CaseOnlyRenamesAreCarriedOutAndListed) {
    for (const bool lowerMode : {true, false}) {
        SCOPED_TRACE(lowerMode ? "lower" : "upper");
        // Each mode gets its own folder, so the upper pass starts from the mixed-case names, not
        // from the lower pass's results.
        TempFolder dir(dir_->path());
        dir.file("Index.HTML");
        dir.file("Logo.Gif");
        dir.file("style.css");
        dir.folder("Images");

        RecordingSink sink;
        runRenamingPass(dir.path(), lowerMode, 0, sink);

        const std::set<std::string> expected =
            lowerMode ? std::set<std::string>{"index.html", "logo.gif", "style.css", "Images"}
                      : std::set<std::string>{"INDEX.HTML", "LOGO.GIF", "STYLE.CSS", "Images"};
        EXPECT_EQ(dir.names(), expected);
        // Three files, without the folder Images; in lower mode style.css has its row though its
        // name doesn't change.
        EXPECT_EQ(sink.rows.size(), 3u);
        EXPECT_EQ(sink.events.front(), "<show>");
        for (const auto& row : sink.rows)
            EXPECT_TRUE(expected.contains(row)) << row;
        // A file's contents are the name it was created with, which shows which file now bears the
        // new name.
        EXPECT_EQ(dir.read(lowerMode ? "index.html" : "INDEX.HTML"), "Index.HTML");
    }
}

TEST_F(ExfatTest, TemporaryNameInUseIsSteppedOver) {
    dir_->file("~velmora0.tmp");
    dir_->file("A.TXT");
    RecordingSink sink;
    runRenamingPass(dir_->path(), true, 0, sink);
    // Both files must survive: a.txt still holds "A.TXT", and the occupied name keeps its own
    // contents.
    EXPECT_EQ(dir_->names(), (std::set<std::string>{"~velmora0.tmp", "a.txt"}));
    EXPECT_EQ(dir_->read("~velmora0.tmp"), "~velmora0.tmp");
    EXPECT_EQ(dir_->read("a.txt"), "A.TXT");
}

} // namespace
} // namespace velmora::engine
