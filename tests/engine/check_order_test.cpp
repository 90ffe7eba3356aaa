// The check after the renames against a folder that lists the new names in
// any order: reversed (newest first), scattered as a hash order scatters
// them, or shuffled. Whatever the order, a file gets a row exactly when the
// listing shows its new name, each listed name proves one file only, and the
// rows keep the order of the renames.
#include "engine/platform/name_errors.h"
#include "engine/renaming_pass.h"
#include "tests/engine/case_name.h"
#include "tests/engine/recording_sink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace platform = engine::platform;
using engine::kUncapped;
using engine::runRenamingPass;
using platform::RawEntry;
using platform::RenameResult;
using platform::RenameStatus;

// A folder whose listings are given: the first is what the pass renames,
// every later one what the check reads. Renames succeed without touching
// anything, except from a name in `taken`, whose new name another entry
// holds.
class ScriptedFolder final : public platform::Folder {
public:
    ScriptedFolder(std::vector<std::vector<std::string>> listings, std::set<std::string> taken)
        : listings_(std::move(listings)), taken_(std::move(taken)) {}

    std::error_code list(const platform::EntryVisitor& visit) override {
        const auto& names = listings_[std::min(next_++, listings_.size() - 1)];
        visit(RawEntry{".", platform::kDirectory});
        visit(RawEntry{"..", platform::kDirectory});
        for (const std::string& name : names)
            visit(RawEntry{name, platform::kArchive});
        return {};
    }
    RenameResult renameNoReplace(const std::string& from, const std::string&) override {
        return taken_.contains(from) ? RenameStatus::TargetExists : RenameStatus::Done;
    }
    bool refusesAtomically() override { return true; }
    platform::SameFile sameFile(const std::string&, const std::string&) override {
        return platform::SameFile::No;
    }
    RenameResult respell(const std::string&, const std::string&) override {
        return RenameStatus::Failed;
    }
    platform::LockResult lockForPass() override { return {platform::LockStatus::Held, {}}; }

private:
    std::vector<std::vector<std::string>> listings_;
    std::set<std::string> taken_;
    std::size_t next_ = 0;
};

class ScriptedFileSystem final : public platform::FileSystem {
public:
    ScriptedFileSystem(std::vector<std::vector<std::string>> listings, std::set<std::string> taken)
        : listings_(std::move(listings)), taken_(std::move(taken)) {}
    std::unique_ptr<platform::Folder> openFolder(const std::string&,
                                                 std::error_code& error) override {
        error.clear();
        return std::make_unique<ScriptedFolder>(listings_, taken_);
    }

private:
    std::vector<std::vector<std::string>> listings_;
    std::set<std::string> taken_;
};

// Eight files, listed in this order for the renames. "f5.txt" is already in
// case; "F9.TXT" is kept, since another entry holds "f9.txt".
const std::vector<std::string> kBefore = {"F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT",
                                          "f5.txt", "F6.TXT", "F7.TXT", "F9.TXT"};

struct CheckCase {
    std::string name;
    std::vector<std::string> after; // what the check's listing shows, in its order
    std::vector<std::string> rows;
    // Besides F9.TXT: each file renamed by the system's word that the check
    // does not show, by the spelling still listed, or by its new name where
    // none is.
    std::vector<std::string> unapplied;
};

class CheckOrderTest : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckOrderTest, RowsAreTheRenamedFilesTheListingShows) {
    const CheckCase& c = GetParam();
    ScriptedFileSystem fs({kBefore, c.after}, {"F9.TXT"});
    RecordingSink sink;
    runRenamingPass("/scripted", true, kUncapped, sink, fs);
    EXPECT_EQ(sink.rows, c.rows);
    std::vector<std::string> kept{"F9.TXT>f9.txt"};
    kept.insert(kept.end(), c.unapplied.begin(), c.unapplied.end());
    ASSERT_EQ(sink.kept, kept);
    // An old spelling still listed: the system did not apply the name; no
    // spelling at all: the file is gone.
    for (std::size_t i = 0; i < c.unapplied.size(); ++i) {
        const std::string& line = c.unapplied[i];
        const bool oldSpelling = line.substr(0, line.find('>')) != line.substr(line.find('>') + 1);
        EXPECT_EQ(sink.keptErrors[i + 1],
                  oldSpelling ? std::error_code(platform::NameError::NotApplied)
                              : std::make_error_code(std::errc::no_such_file_or_directory))
            << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CheckOrderTest,
    testing::Values(
        CheckCase{"in_order",
                  {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt", "f9.txt"},
                  {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt"},
                  {}},
        CheckCase{"reversed_one_missing",
                  {"f9.txt", "f7.txt", "f6.txt", "f5.txt", "f3.txt", "f2.txt", "f1.txt"},
                  {"f1.txt", "f2.txt", "f3.txt", "f5.txt", "f6.txt", "f7.txt"},
                  {"f4.txt>f4.txt"}},
        // Newest first, with the name already in case where it always was.
        CheckCase{"reversed_around_one_in_place",
                  {"f7.txt", "f6.txt", "f4.txt", "f5.txt", "f3.txt", "f2.txt", "f1.txt"},
                  {"f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt"},
                  {}},
        CheckCase{"hash_order_two_missing",
                  {"f3.txt", "f9.txt", "f7.txt", "f1.txt", "f6.txt", "f2.txt"},
                  {"f1.txt", "f2.txt", "f3.txt", "f6.txt", "f7.txt"},
                  {"f4.txt>f4.txt"}},
        // An old spelling, a stranger and a name listed twice prove nothing
        // more.
        CheckCase{"hash_order_with_old_spelling_stranger_and_twin",
                  {"f6.txt", "F2.TXT", "other.txt", "f4.txt", "f6.txt", "f1.txt", "f5.txt",
                   "f7.txt", "f3.txt"},
                  {"f1.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt"},
                  {"F2.TXT>f2.txt"}},
        CheckCase{"nothing_listed",
                  {},
                  {},
                  {"f1.txt>f1.txt", "f2.txt>f2.txt", "f3.txt>f3.txt", "f4.txt>f4.txt",
                   "f6.txt>f6.txt", "f7.txt>f7.txt"}}),
    CaseName());

// Many names in a shuffled order, from a fixed seed: the table behind the
// check finds each among hundreds, and leaves out exactly those not listed.
TEST(CheckOrder, ShuffledListingOfManyFindsEveryListedName) {
    std::vector<std::string> before;
    for (int i = 0; i < 300; ++i)
        before.push_back("Photo-ABC_" + std::to_string(1000 + i) + ".JPG");
    const std::set<std::string> missing = {"photo-abc_1000.jpg", "photo-abc_1017.jpg",
                                           "photo-abc_1150.jpg", "photo-abc_1299.jpg"};
    std::vector<std::string> after;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "photo-abc_" + std::to_string(1000 + i) + ".jpg";
        if (!missing.contains(name)) {
            after.push_back(name);
            expected.push_back(name);
        }
    }
    std::mt19937 random(23);
    std::shuffle(after.begin(), after.end(), random);

    ScriptedFileSystem fs({before, after}, {});
    RecordingSink sink;
    runRenamingPass("/scripted", true, kUncapped, sink, fs);
    EXPECT_EQ(sink.rows.size(), 296u);
    EXPECT_EQ(sink.rows, expected);
}

} // namespace
} // namespace velmora::test
