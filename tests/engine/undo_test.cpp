// Taking passes back from their records, with the names written out.
#include "engine/renaming_pass.h"
#include "engine/undo.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/state_folder.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace velmora::test {
namespace {

using engine::kUncapped;
using engine::runRenamingPass;
using engine::runUndo;

// Name on disk -> contents.
std::map<std::string, std::string> contentsOf(const TempFolder& dir) {
    // Contents stay with a file through a rename, so the map tells which file sits under a name
    // and not just that the name exists.
    std::map<std::string, std::string> result;
    for (const std::string& name : dir.names())
        result[name] = dir.read(name);
    return result;
}

// Takes a copy, so the caller's list keeps its order. Rows come in the order the folder is listed
// or the record is read, which the cases do not want to depend on.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces a file by another under the same name, a new file for sure: it
// is made before the old one goes, so it cannot reuse the old one's number.
void replace(const TempFolder& dir, const std::string& name, const std::string& contents) {
    dir.write(name + ".new", contents);
    std::filesystem::rename(dir / (name + ".new"), dir / name);
}

struct UndoCase {
    const char* tag;
    std::vector<std::string> files; // each made with its own name as contents
    // For example, {true, false} is a pass to lower case followed by one to upper case, each with
    // a record of its own.
    std::vector<bool> passes;       // lower case where true, one pass each
    // Run between the last pass and the first undo, to play what other programs did. Left empty
    // where nothing happened.
    std::function<void(const TempFolder&)> meanwhile;
    // How many undos in a row. Only what the last one reports is compared.
    int undos;
    std::map<std::string, std::string> expected; // after the undos
    std::vector<std::string> lastRows;           // sorted
    std::vector<std::string> lastKept;           // "NOW>OLD", sorted
    bool nothingLeft;                            // the last undo found no pass
};

class UndoTest : public testing::TestWithParam<UndoCase> {};

TEST_P(UndoTest, RestoresRecordedNamesByteForByte) {
    const UndoCase& c = GetParam();
    OwnStateFolder state;
    TempFolder dir;
    // With the original name as its contents, a file that got its name back reads the same as it
    // is called.
    for (const std::string& name : c.files)
        dir.write(name, name);
    for (const bool lowerMode : c.passes) {
        RecordingSink sink;
        runRenamingPass(dir.path(), lowerMode, kUncapped, sink);
        // Without a record there would be nothing to take back, and the checks below would fail
        // for a misleading reason.
        ASSERT_TRUE(sink.recordErrors.empty());
    }
    // Calling an empty std::function throws, so cases without a change have to skip this.
    if (c.meanwhile)
        c.meanwhile(dir);
    RecordingSink sink;
    for (int i = 0; i < c.undos; ++i) {
        // A fresh sink for each undo, so rows of an earlier one are not mixed with those of the
        // last.
        sink = RecordingSink();
        runUndo(dir.path(), sink);
    }
    EXPECT_EQ(contentsOf(dir), c.expected);
    EXPECT_EQ(sorted(sink.rows), c.lastRows);
    EXPECT_EQ(sorted(sink.kept), c.lastKept);
    EXPECT_EQ(sink.nothingToUndoTold, c.nothingLeft);
    // Holds in all cases, including those where a file is kept: a file that cannot go back stays
    // under the name it has.
    EXPECT_TRUE(sink.strandedFiles.empty());
}

// Split into pieces because a hex escape takes in every hex digit that follows. Without the
// breaks, the B and E of "BER" and the last "e" would become part of the escapes before them.
const std::string kUmlaut = "\xc3\x9c"
                            "BER Stra\xc3\x9f"
                            "e.Txt";
// The bytes 0xff and 0xfe do not occur in UTF-8, so the name survives the way through the record
// only if it is treated as bytes. No break is needed here, as N is not a hex digit.
const std::string kNotUtf8 = "Bad\xff\xfeName.TXT";

// With two passes, "Index.HTML" becomes "index.html" and then "INDEX.HTML", while "already.txt" is
// changed only by the second. One undo therefore gives two rows, "already.txt" and "index.html",
// and the next gives just "Index.HTML". In the three cases with a change in between, the file
// concerned is kept and the others still go back. A file replaced under its new name is kept
// because it is not the one the pass renamed.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoTest,
    testing::Values(
        UndoCase{"OnePass",
                 {"Index.HTML", "Logo.GIF", "already.txt", kUmlaut, kNotUtf8},
                 {true},
                 {},
                 1,
                 {{"Index.HTML", "Index.HTML"},
                  {"Logo.GIF", "Logo.GIF"},
                  {"already.txt", "already.txt"},
                  {kUmlaut, kUmlaut},
                  {kNotUtf8, kNotUtf8}},
                 sorted({"Index.HTML", "Logo.GIF", kUmlaut, kNotUtf8}),
                 {},
                 false},
        UndoCase{"TwoPassesTwoUndos",
                 {"Index.HTML", "already.txt"},
                 {true, false},
                 {},
                 2,
                 {{"Index.HTML", "Index.HTML"}, {"already.txt", "already.txt"}},
                 {"Index.HTML"},
                 {},
                 false},
        UndoCase{"OneUndoOfTwoPasses",
                 {"Index.HTML", "already.txt"},
                 {true, false},
                 {},
                 1,
                 {{"index.html", "Index.HTML"}, {"already.txt", "already.txt"}},
                 {"already.txt", "index.html"},
                 {},
                 false},
        UndoCase{"ThirdUndoFindsNothing",
                 {"Index.HTML"},
                 {true, false},
                 {},
                 3,
                 {{"Index.HTML", "Index.HTML"}},
                 {},
                 {},
                 true},
        UndoCase{"FileReplacedSince",
                 {"Index.HTML", "Logo.GIF"},
                 {true},
                 [](const TempFolder& dir) { replace(dir, "index.html", "a new page"); },
                 1,
                 {{"index.html", "a new page"}, {"Logo.GIF", "Logo.GIF"}},
                 {"Logo.GIF"},
                 {"index.html>Index.HTML"},
                 false},
        UndoCase{"OldNameTakenSince",
                 {"Index.HTML", "Logo.GIF"},
                 {true},
                 [](const TempFolder& dir) { dir.write("Index.HTML", "another program's"); },
                 1,
                 {{"index.html", "Index.HTML"},
                  {"Index.HTML", "another program's"},
                  {"Logo.GIF", "Logo.GIF"}},
                 {"Logo.GIF"},
                 {"index.html>Index.HTML"},
                 false},
        UndoCase{"FileGoneSince",
                 {"Index.HTML", "Logo.GIF"},
                 {true},
                 [](const TempFolder& dir) { std::filesystem::remove(dir / "logo.gif"); },
                 1,
                 {{"Index.HTML", "Index.HTML"}},
                 {"Index.HTML"},
                 {"logo.gif>Logo.GIF"},
                 false},
        UndoCase{
            "NoPassYet", {"Index.HTML"}, {}, {}, 1, {{"Index.HTML", "Index.HTML"}}, {}, {}, true},
        UndoCase{"PassThatRenamedNothingLeavesNoRecord",
                 {"index.html"},
                 {true},
                 {},
                 1,
                 {{"index.html", "index.html"}},
                 {},
                 {},
                 true}),
    [](const testing::TestParamInfo<UndoCase>& row) { return std::string(row.param.tag); });

// The dry run has to tell the same as a real undo would, both the file that can go back and the
// one that cannot.
TEST(Undo, DryRunTellsAndChangesNothing) {
    OwnStateFolder state;
    TempFolder dir;
    dir.write("Index.HTML", "page");
    dir.write("Logo.GIF", "logo");
    RecordingSink pass;
    runRenamingPass(dir.path(), true, kUncapped, pass);
    // Takes the old name of "logo.gif" with a different file. Both spellings exist side by side
    // from here on.
    dir.write("Logo.GIF", "another program's");
    RecordingSink sink;
    runUndo(dir.path(), sink, /*dryRun=*/true);
    EXPECT_EQ(sink.rows, (std::vector<std::string>{"Index.HTML"}));
    EXPECT_EQ(sink.kept, (std::vector<std::string>{"logo.gif>Logo.GIF"}));
    EXPECT_EQ(contentsOf(dir),
              (std::map<std::string, std::string>{{"index.html", "page"},
                                                  {"logo.gif", "logo"},
                                                  {"Logo.GIF", "another program's"}}));
    // Still there to take back.
    RecordingSink undo;
    // A real undo after the dry one still finds the pass, so the dry run did not use up its
    // record.
    runUndo(dir.path(), undo);
    EXPECT_EQ(undo.rows, (std::vector<std::string>{"Index.HTML"}));
}

// The record knows the folder by its identity, so a folder renamed between
// the pass and the undo is still its folder.
TEST(Undo, FolderRenamedMeanwhile) {
    OwnStateFolder state;
    TempFolder parent;
    parent.folder("Site");
    const std::string site = parent / "Site";
    // An empty file is enough, as only its name is looked at.
    std::FILE* file = std::fopen((site + "/Index.HTML").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    RecordingSink pass;
    runRenamingPass(site, true, kUncapped, pass);
    // Makes sure there is something to take back before the folder moves.
    ASSERT_EQ(pass.rows, (std::vector<std::string>{"index.html"}));
    // A rename within one parent leaves the folder's identity as it is, while the path noted
    // during the pass no longer leads anywhere.
    std::filesystem::rename(site, parent / "Site 2024");
    RecordingSink sink;
    runUndo(parent / "Site 2024", sink);
    EXPECT_EQ(sink.rows, (std::vector<std::string>{"Index.HTML"}));
    EXPECT_EQ(parent.names("Site 2024"), (std::set<std::string>{"Index.HTML"}));
}

// A state folder that cannot be made (its parent is a file): the pass still
// renames, safely, and says that it cannot be taken back.
TEST(Undo, UnwritableStateFolderIsToldAndThePassGoesOn) {
    TempFolder home;
    home.write("not a folder", "");
    const char* previous = std::getenv("XDG_STATE_HOME");
    // Copied before setenv, which may invalidate the text that getenv pointed to. Afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    // A path that goes through a regular file cannot be created, whatever the user's rights, so
    // this fails for an administrator too.
    setenv("XDG_STATE_HOME", (home / "not a folder").c_str(), 1);
    TempFolder dir;
    dir.write("Index.HTML", "page");
    RecordingSink sink;
    runRenamingPass(dir.path(), true, kUncapped, sink);
    RecordingSink undo;
    runUndo(dir.path(), undo);
    // Put back before the checks, so later tests in the same process get the usual state folder. A
    // variable that was not set is removed again, since set but empty is a different state.
    if (previous != nullptr)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(sink.rows, (std::vector<std::string>{"index.html"}));
    // Comparing error codes compares their categories too, so the pass has to report the error in
    // the generic category. One element also means it is told once.
    EXPECT_EQ(sink.recordErrors,
              (std::vector<std::error_code>{std::make_error_code(std::errc::not_a_directory)}));
    EXPECT_EQ(undo.recordErrors,
              (std::vector<std::error_code>{std::make_error_code(std::errc::not_a_directory)}));
    // The undo had no record to go by and left the new name alone.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"index.html"}));
}

// Records named before names carried their folder's keys are still found,
// in their place among the newer ones.
TEST(Undo, TakesBackRecordsNamedByEarlierVersions) {
    OwnStateFolder state;
    TempFolder dir;
    dir.write("Index.HTML", "page");
    RecordingSink first;
    runRenamingPass(dir.path(), true, kUncapped, first);
    for (const auto& entry : std::filesystem::directory_iterator(state.records())) {
        const std::string name = entry.path().filename();
        // Other files in the folder keep their names. The 26 characters cut off below are the dot,
        // two keys of eight, the hyphen between them and the eight of ".journal", which is then
        // put back.
        if (!name.ends_with(".journal"))
            continue;
        // "…Z-PID.FFFFFFFF-PPPPPPPP.journal" as "…Z-PID.journal"
        std::filesystem::rename(entry.path(), state.records() + "/" +
                                                  name.substr(0, name.size() - 26) + ".journal");
    }
    // This record gets a name of the current form and is the newer of the two, so the undos have
    // to order both forms together.
    RecordingSink second;
    runRenamingPass(dir.path(), false, kUncapped, second);
    ASSERT_EQ(dir.names(), (std::set<std::string>{"INDEX.HTML"}));
    RecordingSink undo;
    runUndo(dir.path(), undo);
    // The newer pass comes off first, giving "index.html". An order that put the older form last
    // would show here.
    EXPECT_EQ(undo.rows, (std::vector<std::string>{"index.html"}));
    RecordingSink undoEarlier;
    runUndo(dir.path(), undoEarlier);
    EXPECT_EQ(undoEarlier.rows, (std::vector<std::string>{"Index.HTML"}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"Index.HTML"}));
}

// The newest records of each folder are kept, and only its own are removed.
TEST(Undo, KeepsTheLastTwentyRecordsOfEachFolder) {
    OwnStateFolder state;
    TempFolder dir;
    TempFolder other;
    dir.write("Index.HTML", "page");
    other.write("Other.TXT", "other");
    // Done before the others, so this record is the oldest of all. A limit over all folders
    // together would drop it first.
    RecordingSink first;
    runRenamingPass(other.path(), true, kUncapped, first);
    for (int i = 0; i < 25; ++i) {
        RecordingSink sink;
        // Upper case first, then alternating, so each pass finds a name to change. A pass that
        // renames nothing leaves no record, and the count would fall short. The 25 records are
        // five more than are kept.
        runRenamingPass(dir.path(), i % 2 == 1, kUncapped, sink);
    }
    std::size_t records = 0;
    // The comparison adds one or zero, so files of other kinds do not count.
    for (const auto& entry : std::filesystem::directory_iterator(state.records()))
        records += entry.path().extension() == ".journal";
    EXPECT_EQ(records, 21u); // twenty of dir's and other's one
    RecordingSink undo;
    // The count alone does not tell whose records are left. Taking back the other folder's pass
    // shows that its record is still there and usable.
    runUndo(other.path(), undo);
    EXPECT_EQ(undo.rows, (std::vector<std::string>{"Other.TXT"}));
}

} // namespace
} // namespace velmora::test
