// What a later pass does with an entry that a tree record shows a killed
// folder rename left under a name of its own: decided on a folder played by
// a fake, and removed from a real one only while empty and unchanged.
#include "engine/internal/tree_recovery.h"
#include "engine/platform/file_system.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::LeftBehind;
using engine::journal::TreeEvent;
using engine::platform::FolderIdentity;
using engine::platform::RenameResult;
using engine::platform::RenameStatus;

// A folder whose entries are folders known by name and identity, each a
// fake folder of its own; every change is only logged.
class FakeFolder final : public engine::platform::Folder {
public:
    // The log is held by reference and shared by the whole tree of folders, so calls made at
    // different levels end up in one list in their order. It has to outlive the folders.
    FakeFolder(FolderIdentity identity, std::vector<std::string>& calls)
        : identity_(identity), calls_(calls) {}

    // Returns the child, so that a test can go on to fill it. A name that is already there keeps
    // its first folder and identity, since emplace does not replace.
    FakeFolder& add(const std::string& name, FolderIdentity identity) {
        return *children_.emplace(name, std::make_unique<FakeFolder>(identity, calls_))
                    .first->second;
    }

    // Reports success without visiting an entry, so code that looked for the folder by listing
    // would find nothing here.
    std::error_code list(const engine::platform::EntryVisitor&) override { return {}; }
    // This and respell fail without logging, so a settling that tried them in place of
    // renameFolder would show up as a missing call.
    RenameResult renameNoReplace(const std::string&, const std::string&) override {
        return RenameStatus::Failed;
    }
    bool refusesAtomically() override { return true; }
    engine::platform::SameFile sameFile(const std::string&, const std::string&) override {
        return engine::platform::SameFile::Unknown;
    }
    RenameResult respell(const std::string&, const std::string&) override {
        return RenameStatus::Failed;
    }
    engine::platform::LockResult lockForPass() override {
        return {engine::platform::LockStatus::Held, {}};
    }
    FolderIdentity identity() override { return identity_; }

    // A missing name gives null and an error, as for a folder that has gone. On success the error
    // is left as it was.
    std::unique_ptr<Folder> openChild(const std::string& name, std::error_code& error) override {
        const auto child = children_.find(name);
        if (child == children_.end()) {
            error = std::make_error_code(std::errc::no_such_file_or_directory);
            return nullptr;
        }
        // A view of the child, which stays in its parent.
        auto view = std::make_unique<FakeFolder>(child->second->identity_, calls_);
        // The entries are made anew with their names and identities, so the child can be opened a
        // second time and still show them. The test relies on this: it opens "Img" itself before
        // the settling does. What the entries hold moves over by the swap, as unique_ptrs cannot
        // be copied.
        for (const auto& [below, folder] : child->second->children_)
            view->add(below, folder->identity_).children_.swap(folder->children_);
        // The view carries the name it was opened by, so the log tells in which folder a call was
        // made, as in "Img: remove year2024 30".
        view->name_ = child->first;
        return view;
    }
    // Logged and reported as done, but the children stay as they are: the tests judge by the log
    // and not by the state afterwards.
    RenameResult renameFolder(const std::string& from, const std::string& to) override {
        calls_.push_back(name_ + ": rename " + from + " " + to);
        return RenameStatus::Done;
    }
    RenameResult removeEmptyFolder(const std::string& name,
                                   const FolderIdentity& expected) override {
        // The expected identity goes into the log as well, so a removal that passed on the wrong
        // one would fail the comparison.
        calls_.push_back(name_ + ": remove " + name + " " + std::to_string(expected.file));
        return RenameStatus::Done;
    }

private:
    FolderIdentity identity_;
    std::vector<std::string>& calls_;
    std::map<std::string, std::unique_ptr<FakeFolder>> children_;
    // Kept by the folder a test makes itself. Views get their own name in openChild.
    std::string name_ = "top";
};

// The three share their first number and differ in the second, which is the one a logged removal
// ends with.
constexpr FolderIdentity kMade{1, 30};
constexpr FolderIdentity kDocs{1, 40};
constexpr FolderIdentity kOther{1, 50};

struct Case {
    const char* what;
    TreeEvent event;
    // An empty string adds no such folder, and the identity next to it is then not used.
    const char* holder; // the name in "Img" that holds kMade/kDocs, or ""
    FolderIdentity held;
    // The decision is checked apart from the call, since deciding and acting are two functions.
    LeftBehind step;
    const char* call; // what the settling does, or ""
};

// The event's fourth and fifth fields are the old name and the name to look for. An own entry
// without an old name is a folder made to hold a name, and is removed. One with an old name,
// "Docs", is moved back to it. Either happens only if the identity found under the name equals the
// recorded one. In the last row both identities are empty and so equal, yet nothing may be done,
// because two missing identities prove nothing.
const Case kCases[] = {
    {"the empty folder made to hold a name, still there",
     {TreeEvent::Kind::Own, "Img", {}, {}, "year2024", kMade},
     "year2024",
     kMade,
     LeftBehind::Remove,
     "Img: remove year2024 30"},
    {"another folder under that name now",
     {TreeEvent::Kind::Own, "Img", {}, {}, "year2024", kMade},
     "year2024",
     kOther,
     LeftBehind::Nothing,
     ""},
    {"the made folder gone: renamed over, or removed",
     {TreeEvent::Kind::Own, "Img", {}, {}, "year2024", kMade},
     "",
     {},
     LeftBehind::Nothing,
     ""},
    {"a folder still under the name it went by on its way to a new spelling",
     {TreeEvent::Kind::Own, "Img", {}, "Docs", "docs.velmora-respell-0000002a", kDocs},
     "docs.velmora-respell-0000002a",
     kDocs,
     LeftBehind::MoveBack,
     "Img: rename docs.velmora-respell-0000002a Docs"},
    {"another folder under that name",
     {TreeEvent::Kind::Own, "Img", {}, "Docs", "docs.velmora-respell-0000002a", kDocs},
     "docs.velmora-respell-0000002a",
     kOther,
     LeftBehind::Nothing,
     ""},
    {"the folder arrived at its new name",
     {TreeEvent::Kind::Own, "Img", {}, "Docs", "docs.velmora-respell-0000002a", kDocs},
     "",
     {},
     LeftBehind::Nothing,
     ""},
    {"a folder renamed, which is no entry of the pass's own",
     {TreeEvent::Kind::Folder, "Img", {}, "Year2024", "year2024", kMade},
     "year2024",
     kMade,
     LeftBehind::Nothing,
     ""},
    {"no identity recorded, and none to be had",
     {TreeEvent::Kind::Own, "Img", {}, {}, "year2024", {}},
     "year2024",
     {},
     LeftBehind::Nothing,
     ""},
};

TEST(TreeRecovery, DecidesByTheRecordedIdentityAndSettlesBelowTheTop) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> calls;
        FakeFolder top({1, 10}, calls);
        FakeFolder& img = top.add("Img", {1, 20});
        // A bystander in every case, so that "Img" is not empty even when the folder looked for is
        // gone.
        img.add("Other", kOther);
        if (*c.holder != '\0')
            img.add(c.holder, c.held);
        std::error_code error;
        const auto opened = top.openChild("Img", error);
        // Stops the whole test, not just this case, as the next line dereferences the folder.
        ASSERT_TRUE(opened);
        // The log is compared only after the settling, so a call made while merely deciding would
        // fail the case too.
        EXPECT_EQ(engine::leftBehindStep(*opened, c.event), c.step);

        // Gets the top and not the opened folder: it has to find its way to "Img" from the event
        // alone.
        engine::settleLeftBehind(top, c.event);
        // An empty call stands for an empty log, which is not the same as a log with one empty
        // line.
        const std::vector<std::string> expected =
            *c.call == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        EXPECT_EQ(calls, expected);
    }
}

TEST(TreeRecovery, SettlesInTheTopFolderItself) {
    std::vector<std::string> calls;
    FakeFolder top({1, 10}, calls);
    top.add("css", kMade);
    // An empty folder name in the event means the top itself, so nothing is opened and the log
    // line starts with "top".
    engine::settleLeftBehind(top, {TreeEvent::Kind::Own, "", {}, {}, "css", kMade});
    EXPECT_EQ(calls, std::vector<std::string>{"top: remove css 30"});
}

} // namespace
} // namespace velmora::test

#ifndef _WIN32
#include "tests/engine/open_folder.h"
#include "tests/engine/temp_folder.h"

#include <filesystem>

namespace velmora::test {
namespace {

// The real folder's removal: only the recorded folder, only while empty.
TEST(TreeRecovery, RemovesOnlyTheRecordedFolderWhileEmpty) {
    TempFolder top;
    top.folder("empty");
    top.folder("full");
    top.file("full/Kept.TXT");
    std::error_code error;
    auto folder = openFolder(top.path(), &error);
    ASSERT_TRUE(folder) << error.message();
    // The name has to exist, since the opened child is used without a check. The child is closed
    // again at the end of the statement, so no open handle is in the way of the removals below.
    const auto identityOf = [&](const std::string& name) {
        std::error_code unopened;
        return folder->openChild(name, unopened)->identity();
    };
    const FolderIdentity empty = identityOf("empty");
    const FolderIdentity full = identityOf("full");

    // The identity is right but the folder holds a file, so it has to stay.
    EXPECT_EQ(folder->removeEmptyFolder("full", full).status, RenameStatus::Failed);
    // The folder is empty but the identity is that of the other one, so again nothing may go.
    // Together the two calls test each condition alone.
    EXPECT_EQ(folder->removeEmptyFolder("empty", full).status, RenameStatus::Failed);
    const std::filesystem::path path(top.path());
    // Looked at before the last removal, to see that the two refused calls really left both
    // folders in place.
    EXPECT_TRUE(std::filesystem::exists(path / "full" / "Kept.TXT"));
    EXPECT_TRUE(std::filesystem::exists(path / "empty"));
    // Now both conditions hold: the same name as in the refused call, but with its own identity.
    EXPECT_EQ(folder->removeEmptyFolder("empty", empty).status, RenameStatus::Done);
    EXPECT_FALSE(std::filesystem::exists(path / "empty"));
}

} // namespace
} // namespace velmora::test
#endif
