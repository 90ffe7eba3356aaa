// The dry run's decision from one listing, against hand-made tables; then the
// dry run on a real folder, which must change nothing and list what a real
// pass then does.
#include "engine/dry_run.h"
#include "engine/internal/pass_plan.h"
#include "engine/platform/name_errors.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

namespace platform = engine::platform;
using engine::FolderRules;
using engine::ListedEntry;
using engine::PassPlan;
using engine::planPass;
using engine::runDryRun;
using engine::runRenamingPass;

// In these listings only entries marked kFile can be renamed. The other kinds get no row, yet they
// still hold their names: a fifo "pipe" keeps the file "Pipe" from becoming "pipe".
constexpr std::uint32_t kFile = platform::kArchive;
constexpr std::uint32_t kFolder = platform::kDirectory;
constexpr std::uint32_t kOther = platform::kSystem; // a fifo, a socket, a device

struct PlanCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* label;
    std::vector<ListedEntry> listing; // "." and ".." are added in front
    bool lowerMode;
    // 0 sets no limit. For A, B and C a cap of 2 gives rows a and b, while a cap of 1 gives all
    // three, since the first file does not stop the plan.
    std::int32_t cap;
    // Decides what twins do. For README.txt and readme.TXT in lower mode, false lets the first
    // listed take readme.txt and keeps the second; true keeps both, as each one's new name matches
    // the other entry when case is ignored.
    bool ignoresCase;
    // The new names in listing order. A file already in case gets a row too, as logo.png does in
    // the first case.
    std::vector<std::string> rows;
    // Pairs of the old name and the new name it could not have, in listing order.
    std::vector<std::pair<std::string, std::string>> kept;
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

// Builds the listing, plans it and compares both results with the table in order. No folder is
// touched: planPass gets the entries and the rules as plain values.
TEST_P(PlanTest, DecidesAsThePassWould) {
    const PlanCase& c = GetParam();
    std::vector<ListedEntry> listing{{".", kFolder}, {"..", kFolder}};
    listing.insert(listing.end(), c.listing.begin(), c.listing.end());
    FolderRules rules;
    rules.ignoresCase = c.ignoresCase;
    const PassPlan plan = planPass(listing, c.lowerMode, c.cap, rules);
    EXPECT_EQ(plan.rows, c.rows);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const PassPlan::Kept& k : plan.kept) {
        kept.emplace_back(k.name, k.newName);
        // A name lost to another entry carries no error code; in these tests a code comes only
        // from the folder's own refusal.
        EXPECT_FALSE(k.error) << k.name;
    }
    EXPECT_EQ(kept, c.kept);
}

// Files the folder refuses beforehand keep their names with its reason, and
// count toward the cap no more than twins do.
TEST(Plan, RefusedFilesKeepTheirNamesWithTheFoldersReason) {
    // With a cap of 2, CON.TXT and Alias.TXT are refused without counting, Index.HTML and Real.TXT
    // fill the cap, and Z.TXT appears in neither result. Had the refused files counted, there
    // would be no rows.
    const std::vector<ListedEntry> listing{
        {".", kFolder},        {"..", kFolder},     {"CON.TXT", kFile}, {"Alias.TXT", kFile},
        {"Index.HTML", kFile}, {"Real.TXT", kFile}, {"Z.TXT", kFile}};
    const std::error_code reserved = platform::NameError::ReservedName;
    const std::error_code link = platform::NameError::NotPlainFile;
    FolderRules rules;
    // The callback captures the two codes by reference, so they must outlive the call to planPass.
    rules.refused = [&](const std::string& name, const std::string&) {
        return name == "CON.TXT" ? reserved : name == "Alias.TXT" ? link : std::error_code{};
    };
    const PassPlan plan = planPass(listing, true, 2, rules);
    EXPECT_EQ(plan.rows, (std::vector<std::string>{"index.html", "real.txt"}));
    // Stops the test here if the size is wrong, since the lines below index into the vector.
    ASSERT_EQ(plan.kept.size(), 2u);
    EXPECT_EQ(plan.kept[0].name, "CON.TXT");
    EXPECT_EQ(plan.kept[0].newName, "con.txt");
    EXPECT_EQ(plan.kept[0].error, reserved);
    EXPECT_EQ(plan.kept[1].name, "Alias.TXT");
    EXPECT_EQ(plan.kept[1].error, link);
}

using Kept = std::vector<std::pair<std::string, std::string>>;

// Twins appear in both orders because the listing decides the winner. A blocking entry may also
// stand after the file it blocks: in upper mode "a" is kept on account of the "A" listed behind
// it, so a plan that looked only at earlier entries would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    ::testing::Values(
        PlanCase{"plain_files_only",
                 {{"Index.HTML", kFile},
                  {"Images", kFolder},
                  {".Hidden", platform::kHidden},
                  {"Pipe", kOther},
                  {"logo.png", kFile}},
                 true,
                 0,
                 false,
                 {"index.html", "logo.png"},
                 {}},
        PlanCase{"twins_first_listed_wins",
                 {{"README.txt", kFile}, {"readme.TXT", kFile}},
                 true,
                 0,
                 false,
                 {"readme.txt"},
                 Kept{{"readme.TXT", "readme.txt"}}},
        PlanCase{"twins_the_other_way",
                 {{"readme.TXT", kFile}, {"README.txt", kFile}},
                 true,
                 0,
                 false,
                 {"readme.txt"},
                 Kept{{"README.txt", "readme.txt"}}},
        PlanCase{"name_held_by_a_folder",
                 {{"Notes.txt", kFile}, {"notes.txt", kFolder}},
                 true,
                 0,
                 false,
                 {},
                 Kept{{"Notes.txt", "notes.txt"}}},
        PlanCase{"name_held_by_a_hidden_entry",
                 {{"readme.txt", platform::kHidden}, {"README.txt", kFile}},
                 true,
                 0,
                 false,
                 {},
                 Kept{{"README.txt", "readme.txt"}}},
        PlanCase{"name_held_by_a_fifo",
                 {{"pipe", kOther}, {"Pipe", kFile}},
                 true,
                 0,
                 false,
                 {},
                 Kept{{"Pipe", "pipe"}}},
        PlanCase{"name_taken_by_an_earlier_rename",
                 {{"Ab", kFile}, {"AB", kFile}},
                 true,
                 0,
                 false,
                 {"ab"},
                 Kept{{"AB", "ab"}}},
        PlanCase{"in_case_counts_and_blocks",
                 {{"a", kFile}, {"A", kFile}},
                 true,
                 0,
                 false,
                 {"a"},
                 Kept{{"A", "a"}}},
        PlanCase{"upper_mode",
                 {{"a", kFile}, {"A", kFile}, {"b.txt", kFile}},
                 false,
                 0,
                 false,
                 {"A", "B.TXT"},
                 Kept{{"a", "A"}}},
        PlanCase{"case_only_where_case_is_ignored",
                 {{"Index.HTML", kFile}, {"Logo.PNG", kFile}},
                 true,
                 0,
                 true,
                 {"index.html", "logo.png"},
                 {}},
        PlanCase{"two_spellings_listed_where_case_is_ignored",
                 {{"README.txt", kFile}, {"readme.TXT", kFile}, {"Z", kFile}},
                 true,
                 0,
                 true,
                 {"z"},
                 Kept{{"README.txt", "readme.txt"}, {"readme.TXT", "readme.txt"}}},
        PlanCase{"folder_in_another_case_where_case_is_ignored",
                 {{"Notes.txt", kFile}, {"NOTES.TXT", kFolder}},
                 true,
                 0,
                 true,
                 {},
                 Kept{{"Notes.txt", "notes.txt"}}},
        PlanCase{"cap_stops_after_that_many",
                 {{"A", kFile}, {"B", kFile}, {"C", kFile}},
                 true,
                 2,
                 false,
                 {"a", "b"},
                 {}},
        PlanCase{"cap_of_one_never_stops_at_the_first",
                 {{"A", kFile}, {"B", kFile}, {"C", kFile}},
                 true,
                 1,
                 false,
                 {"a", "b", "c"},
                 {}},
        PlanCase{"kept_files_do_not_count_toward_the_cap",
                 {{"README.txt", kFile}, {"readme.TXT", kFile}, {"Z", kFile}, {"Y", kFile}},
                 true,
                 2,
                 false,
                 {"readme.txt", "z"},
                 Kept{{"readme.TXT", "readme.txt"}}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A folder nobody may write: every file that needs a new name keeps it with
// the folder's reason, and a name already in case gets no row.
TEST(Plan, UnwritableFolderKeepsEveryNameAndListsNone) {
    const std::vector<ListedEntry> listing{
        {".", kFolder}, {"..", kFolder}, {"Index.HTML", kFile}, {"logo.png", kFile}};
    const std::error_code readOnly = std::make_error_code(std::errc::read_only_file_system);
    FolderRules rules;
    rules.writable = false;
    // Answers with the error for whatever name it is asked about, so the single kept entry below
    // also shows that logo.png, which needs no new name, is not reported as kept.
    rules.refused = [&](const std::string&, const std::string&) { return readOnly; };
    const PassPlan plan = planPass(listing, true, 0, rules);
    EXPECT_TRUE(plan.rows.empty());
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.kept[0].name, "Index.HTML");
    EXPECT_EQ(plan.kept[0].error, readOnly);
}

// Compares two runs instead of using a table, because the system's listing order decides which
// README twin wins. The dry run must come first: the real pass changes the names it would have to
// read.
TEST(DryRun, ChangesNothingAndListsWhatThePassThenDoes) {
    TempFolder dir;
    // The twins need a file system that tells case apart; where case is ignored, README.txt and
    // readme.TXT would be one file.
    for (const char* name : {"README.txt", "readme.TXT", "Index.HTML", "logo.png", "Notes.txt"})
        dir.file(name);
    // A folder that holds the name Notes.txt would get, so that file must be kept in both runs.
    dir.folder("notes.txt");
    dir.file(".Hidden");
    // Taken after the last entry is made, so any difference later comes from the dry run.
    const auto before = dir.listing();

    RecordingSink planned;
    runDryRun(dir.path(), true, 0, planned);
    EXPECT_EQ(dir.listing(), before);

    RecordingSink done;
    runRenamingPass(dir.path(), true, 0, done);
    // Rows must agree in order as well as in content.
    EXPECT_EQ(planned.rows, done.rows);
    // Compared as sets, so the two runs may report their kept files in a different order.
    EXPECT_EQ(std::set<std::string>(planned.kept.begin(), planned.kept.end()),
              std::set<std::string>(done.kept.begin(), done.kept.end()));
    EXPECT_EQ(planned.keptReasons, done.keptReasons);
    // The show event comes ahead of the rows. front() needs at least one event, which Index.HTML
    // provides, as nothing blocks its new name.
    EXPECT_EQ(planned.events.front(), "<show>");
}

// Covers a path that does not exist and a path that names a file. Each must give exactly one
// error, and std::error_code compares the category as well as the value, so the same number from
// another category would not match.
TEST(DryRun, FolderErrorsReachTheSink) {
    TempFolder dir;
    dir.file("Plain.TXT");
    RecordingSink missing;
    runDryRun(dir / "Gone", true, 0, missing);
    EXPECT_EQ(missing.folderErrors, std::vector<std::error_code>{std::make_error_code(
                                        std::errc::no_such_file_or_directory)});
    RecordingSink file;
    runDryRun(dir / "Plain.TXT", true, 0, file);
    EXPECT_EQ(file.folderErrors,
              std::vector<std::error_code>{std::make_error_code(std::errc::not_a_directory)});
    // The file named as a folder must still have its capitals after the failed run.
    EXPECT_EQ(dir.names(), std::set<std::string>{"Plain.TXT"});
}

} // namespace
} // namespace velmora::test
