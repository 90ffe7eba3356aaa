// Pass behaviour at moments no file system produces on its own: a file gone
// between listing and rename, a folder swapped mid-pass, a driver that
// reports renames it never did.
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/temp_folder.h"
#include "tests/engine/written_names.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::folderCount;
using engine::runRenamingPass;

TEST(PassHooks, ListsTheWholeFolderBeforeTheFirstRename) {
    TempFolder dir;
    for (const char* name : {"A", "B", "C", "D"})
        dir.file(name);
    HookedFileSystem fs;
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);

    const auto firstRename = std::find_if(fs.calls.begin(), fs.calls.end(), [](const auto& call) {
        return call.starts_with("rename");
    });
    const auto lastListing =
        std::find(std::make_reverse_iterator(firstRename), fs.calls.rend(), "list");
    // ".", ".." and the four files, one look at whether the folder ignores
    // case, then the first rename.
    ASSERT_EQ(firstRename - lastListing.base(), 7);
    EXPECT_TRUE(firstRename[-1].starts_with("same ")) << firstRename[-1];
    EXPECT_EQ(std::count_if(fs.calls.begin(), fs.calls.end(),
                            [](const auto& call) { return call.starts_with("rename"); }),
              4);
    EXPECT_EQ(sink.rows.size(), 4u);
}

TEST(PassHooks, FileDeletedBeforeItsRenameIsSkipped) {
    TempFolder dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    dir.file("C.TXT");
    HookedFileSystem fs;
    bool deleted = false;
    fs.beforeRename = [&](const std::string&, const std::string&) {
        if (!deleted)
            deleted = std::remove((dir / "B.TXT").c_str()) == 0;
    };
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);
    EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()),
              (std::set<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"a.txt", "c.txt"}));
}

TEST(PassHooks, FolderMovedMidPassKeepsReceivingTheRenames) {
    TempFolder dir;
    dir.folder("Site");
    dir.file("Site/A.TXT");
    dir.file("Site/B.TXT");
    HookedFileSystem fs;
    bool swapped = false;
    fs.beforeRename = [&](const std::string&, const std::string&) {
        if (swapped)
            return;
        swapped = true;
        std::filesystem::rename(dir / "Site", dir / "Moved");
        dir.folder("Site");
        dir.file("Site/A.TXT");
        dir.file("Site/B.TXT");
    };
    RecordingSink sink;
    runRenamingPass(dir / "Site", true, 0, sink, fs);
    EXPECT_EQ(dir.names("Moved"), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(dir.names("Site"), (std::set<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(sink.rows.size(), 2u);
}

TEST(PassHooks, RenameReportedButNotDoneGetsNoRow) {
    TempFolder dir;
    dir.file("Index.HTML");
    dir.file("logo.gif"); // already in case: no call, still listed
    HookedFileSystem fs;
    fs.pretendRenames = true;
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"<show>", "logo.gif"}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"Index.HTML", "logo.gif"}));
}

// The plan keeps a file whose new name the listing shows held, with no call;
// a rename that fails when made is told as it happened and, like a kept
// file, does not count toward the cap.
TEST(PassHooks, CarriesOutThePlanAndTellsWhatTheRenamesMet) {
    TempFolder dir;
    for (const char* name : {"README.txt", "A.TXT", "B.TXT", "C.TXT"})
        dir.file(name);
    dir.folder("readme.txt");
    HookedFileSystem fs;
    const std::error_code refused = std::make_error_code(std::errc::permission_denied);
    fs.refuseRenameFrom = {{"A.TXT", refused}};
    RecordingSink sink;
    // Were kept files counted, the cap would stop the pass before its
    // fourth file, whatever the listing order.
    runRenamingPass(dir.path(), true, 3, sink, fs);
    EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(), [](const auto& call) {
        return call.starts_with("rename README.txt");
    }));
    std::set<std::string> kept(sink.kept.begin(), sink.kept.end());
    EXPECT_EQ(kept, (std::set<std::string>{"README.txt>readme.txt", "A.TXT>a.txt"}));
    EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()),
              (std::set<std::string>{"b.txt", "c.txt"}));
}

TEST(PassHooks, SecondPassListsEveryFileAgainWithoutRenaming) {
    TempFolder dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    RecordingSink first;
    runRenamingPass(dir.path(), true, 0, first);
    HookedFileSystem fs;
    RecordingSink second;
    runRenamingPass(dir.path(), true, 0, second, fs);
    // Listing order may change with the names, so compare as sets.
    const std::set<std::string> expected{"a.txt", "b.txt"};
    EXPECT_EQ(std::set<std::string>(first.rows.begin(), first.rows.end()), expected);
    EXPECT_EQ(std::set<std::string>(second.rows.begin(), second.rows.end()), expected);
    EXPECT_TRUE(std::none_of(fs.calls.begin(), fs.calls.end(),
                             [](const auto& call) { return call.starts_with("rename"); }));
}

TEST(PassHooks, FinalListingThatStopsGivesRowsOnlyForWhatItShowed) {
    TempFolder dir;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"})
        dir.file(name);
    // Listing 0 is the pass's first; the next ones are the re-reads after
    // the renames, each stopped after ".", ".." and one file.
    for (const bool stopsEveryTime : {false, true}) {
        TempFolder fresh;
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"})
            fresh.file(name);
        HookedFileSystem fs;
        fs.stopListing = [&](int listing, int entry) {
            return listing > 0 && entry == 3 && (stopsEveryTime || listing == 1);
        };
        RecordingSink sink;
        runRenamingPass(fresh.path(), true, 0, sink, fs);
        EXPECT_EQ(fresh.names(), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
        // Read again once; where that stops too, one row, for the one file
        // that listing showed.
        EXPECT_EQ(sink.rows.size(), stopsEveryTime ? 1u : 4u) << stopsEveryTime;
        for (const std::string& row : sink.rows)
            EXPECT_TRUE(fresh.names().contains(row)) << row;
    }
}

TEST(PassHooks, LeftoverBroughtBackRaisesTheCapByOne) {
    TempFolder dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    dir.file("C.TXT");
    dir.write(std::string(written::kD.name), "D.TXT");
    // The count leaves the temporary name out; the pass brings it back and
    // renames all four within that cap.
    const std::int32_t count = folderCount(dir.path()).count;
    EXPECT_EQ(count, 3);
    RecordingSink sink;
    runRenamingPass(dir.path(), true, count, sink);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(dir.read("d.txt"), "D.TXT");
    EXPECT_EQ(sink.rows.size(), 4u);
}

TEST(PassHooks, LeftoverWhoseBothNamesAreTakenIsSetAsideVisiblyAndTold) {
    TempFolder dir;
    dir.write(std::string(written::kTaken.name), "ours");
    dir.write("Taken.TXT", "their old");
    dir.write("taken.txt", "their new");
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(dir.read("Taken.TXT"), "their old");
    EXPECT_EQ(dir.read("taken.txt"), "their new");
    // Set aside, then renamed by the same pass like any file.
    EXPECT_EQ(dir.read("taken (velmora, name taken).txt"), "ours");
    EXPECT_EQ(sink.setAsides, (std::vector<std::string>{
                                  "Taken.TXT -> Taken (velmora, name taken).TXT (name taken)"}));
    EXPECT_EQ(dir.names().size(), 3u);
}

TEST(PassHooks, NamesThatOnlyLookTemporaryAreLeftAlone) {
    TempFolder dir;
    // Well-formed, checked, but carrying names no file can have.
    const std::vector<std::string> lookalikes{std::string(written::kCarriesDotDot),
                                              std::string(written::kCarriesDot),
                                              std::string(written::kCarriesSlash)};
    for (const std::string& name : lookalikes) {
        if (name.find('/', 1) == std::string::npos)
            dir.write(name, name);
    }
    dir.file("X.TXT");
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(sink.rows, (std::vector<std::string>{"x.txt"}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{lookalikes[0], lookalikes[1], "x.txt"}));
}

} // namespace
} // namespace velmora::test
