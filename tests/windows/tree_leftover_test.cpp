// A folder's case-only rename under Wine goes by a name of the layer's own,
// and the record hears of it first; a folder a kill left under that name
// comes back, through the Win32 layer itself.
#include "engine/internal/tree_recovery.h"
#include "tests/windows/win_folder.h"

#include "engine/internal/folder_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::journal::TreeEvent;
using engine::platform::FolderIdentity;
using engine::platform::RenameStatus;

std::unique_ptr<engine::platform::Folder> openTop(const WinFolder& dir) {
    std::error_code error;
    return engine::platform::nativeFileSystem().openFolder(engine::folderPrefix(dir.path()), error);
}

FolderIdentity identityOf(engine::platform::Folder& parent, const std::string& name) {
    std::error_code error;
    const auto child = parent.openChild(name, error);
    return child ? child->identity() : FolderIdentity{};
}

struct HeardWatch final : engine::platform::FolderRenameWatch {
    std::vector<std::string> heard;
    void madeFolder(const std::string& name, const FolderIdentity&) override {
        heard.push_back("made " + name);
    }
    void movingAside(const std::string& from, const std::string& own) override {
        heard.push_back("aside " + from + " " + own);
    }
};

TEST(Win32TreeRecovery, ACaseOnlyFolderRenameTellsItsOwnNameFirst) {
    WinFolder dir;
    dir.folder("Docs");
    auto top = openTop(dir);
    ASSERT_NE(top, nullptr);
    HeardWatch watch;
    top->watchFolderRenames(&watch);
    EXPECT_EQ(top->renameFolder("Docs", "docs").status, RenameStatus::Done);
    top->watchFolderRenames(nullptr);
    EXPECT_EQ(dir.names(), std::set<std::string>{"docs"});
    // Windows changes the spelling in one step; Wine goes by a name of its
    // own, which the watch hears before the folder gets it.
    if (!watch.heard.empty()) {
        ASSERT_EQ(watch.heard.size(), 1u);
        EXPECT_TRUE(watch.heard[0].starts_with("aside Docs docs.velmora-respell-"))
            << watch.heard[0];
    }
}

TEST(Win32TreeRecovery, AFolderLeftUnderItsOwnNameComesBackOnlyIfRecorded) {
    const std::string own = "docs.velmora-respell-0000002a";
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "the recorded folder" : "another folder under the name");
        WinFolder dir;
        dir.folder(own);
        dir.write(own + "\\Guide.TXT", "guide");
        dir.folder("Other");
        auto top = openTop(dir);
        ASSERT_NE(top, nullptr);
        const FolderIdentity identity = identityOf(*top, recorded ? own : "Other");
        ASSERT_NE(identity, FolderIdentity{});

        engine::settleLeftBehind(*top, {TreeEvent::Kind::Own, "", {}, "Docs", own, identity});

        const std::set<std::string> back{"Docs", "Other"};
        const std::set<std::string> left{own, "Other"};
        EXPECT_EQ(dir.names(), recorded ? back : left);
        EXPECT_EQ(dir.read((recorded ? std::string("Docs") : own) + "\\Guide.TXT"), "guide");
    }
}

} // namespace
} // namespace velmora::test
