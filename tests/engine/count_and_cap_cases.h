// The count and the cap it sets on a pass, written once over a small folder
// type that each platform's tests supply (TempFolder on POSIX, WinFolder on
// Windows) and instantiate the suite with. A folder type offers path(),
// operator/(name), file(name), read(name) and names(), and also
//   listing()           every name, in the order the system lists them;
//   addSkippedEntries() an entry of each kind the platform keeps out of a
//                       count and a pass, returning their names.
#pragma once

#include "engine/dry_run.h"
#include "engine/folder_count.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"
#include "tests/engine/no_folder_file_system.h"
#include "tests/engine/recording_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {

template <class Folder> class CountAndCap : public testing::Test {};

TYPED_TEST_SUITE_P(CountAndCap);

TYPED_TEST_P(CountAndCap, CountsPlainFilesWithOneCountingZero) {
    struct Row {
        const char* name;
        std::vector<std::string> files;
        std::int32_t count;
    };
    const Row rows[] = {
        {"none", {}, 0},
        {"one", {"a.txt"}, 0},
        {"two", {"a.txt", "b.txt"}, 2},
        {"five", {"a", "b", "c", "d", "e"}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TypeParam dir;
        dir.addSkippedEntries();
        for (const auto& name : row.files)
            dir.file(name);
        for (const std::string& text : {dir.path(), dir.path() + engine::platform::kSeparator}) {
            const engine::FolderCount counted = engine::folderCount(text);
            EXPECT_EQ(counted.count, row.count);
            EXPECT_FALSE(counted.error) << counted.error.message();
        }
    }
}

TYPED_TEST_P(CountAndCap, MissingFolderOrAFileCountsZeroAndRenamesNothing) {
    TypeParam dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    for (const std::string& text : {dir / "Missing", dir / "A.TXT"}) {
        SCOPED_TRACE(text);
        const engine::FolderCount counted = engine::folderCount(text);
        EXPECT_EQ(counted.count, 0);
        EXPECT_TRUE(counted.error) << "the window says why";
        RecordingSink sink;
        engine::runRenamingPass(text, true, 0, sink);
        EXPECT_TRUE(sink.events.empty());
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"A.TXT", "B.TXT"}));
}

TYPED_TEST_P(CountAndCap, EmptyTextNeverReachesRootOrWorkingFolder) {
    TypeParam dir;
    dir.file("a");
    dir.file("b");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Any folder opened for an empty text fails the test, whatever the root
    // or the working folder holds, and is refused: nothing is renamed.
    NoFolderFileSystem none;
    const engine::FolderCount empty = engine::folderCount("", none);
    RecordingSink pass;
    engine::runRenamingPass("", true, 0, pass, none);
    RecordingSink dryRun;
    engine::runDryRun("", true, 0, dryRun, none);
    const std::int32_t working = engine::folderCount(".").count;
    std::filesystem::current_path(previous);
    EXPECT_EQ(none.opened, std::vector<std::string>{});
    EXPECT_EQ(empty.count, 0);
    EXPECT_FALSE(empty.error) << "an empty text is no failure";
    for (const RecordingSink* sink : {&pass, &dryRun}) {
        EXPECT_EQ(sink->events, std::vector<std::string>{});
        EXPECT_EQ(sink->kept, std::vector<std::string>{});
        EXPECT_TRUE(sink->folderErrors.empty());
    }
    EXPECT_EQ(working, 2) << "a relative text is read against the working folder";
}

// The cap is the count a Find left; the pass renames that many plain files,
// in the order the system lists them, and then stops.
TYPED_TEST_P(CountAndCap, PassStopsAfterTheCapInListingOrder) {
    struct Row {
        const char* name;
        int files;
        std::int32_t foundCount;
        std::size_t renamed;
    };
    const Row rows[] = {
        {"stops_after_three", 5, 3, 3},
        {"stops_after_two", 5, 2, 2},
        {"cap_of_every_file", 5, 5, 5},
        {"zero_means_no_cap", 5, 0, 5},
        {"cap_above_files", 3, 7, 3},
        // The first file is never tested against the cap, so a cap of 1 is
        // never met exactly.
        {"one_is_never_met", 3, 1, 3},
        {"negative_is_never_met", 2, -1, 2},
    };
    // Made out of name order, so that listing order and name order differ
    // where the system keeps creation order.
    const std::vector<std::string> names{"E5.TXT", "B2.TXT", "D4.TXT", "A1.TXT", "C3.TXT"};
    const std::map<std::string, std::string> lower{{"A1.TXT", "a1.txt"},
                                                   {"B2.TXT", "b2.txt"},
                                                   {"C3.TXT", "c3.txt"},
                                                   {"D4.TXT", "d4.txt"},
                                                   {"E5.TXT", "e5.txt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TypeParam dir;
        std::set<std::string> expected = dir.addSkippedEntries();
        const std::vector<std::string> made(names.begin(), names.begin() + row.files);
        for (const auto& name : made)
            dir.file(name);
        std::vector<std::string> order;
        for (const auto& name : dir.listing()) {
            if (std::find(made.begin(), made.end(), name) != made.end())
                order.push_back(name);
        }
        ASSERT_EQ(order.size(), made.size());

        RecordingSink sink;
        engine::runRenamingPass(dir.path(), true, row.foundCount, sink);

        std::vector<std::string> events;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const bool renamed = i < row.renamed;
            const std::string now = renamed ? lower.at(order[i]) : order[i];
            if (renamed)
                events.push_back(now);
            expected.insert(now);
            EXPECT_EQ(dir.read(now), order[i]) << "content follows the file";
        }
        if (!events.empty())
            events.insert(events.begin(), "<show>");
        EXPECT_EQ(sink.events, events);
        EXPECT_EQ(dir.names(), expected);
    }
}

REGISTER_TYPED_TEST_SUITE_P(CountAndCap, CountsPlainFilesWithOneCountingZero,
                            MissingFolderOrAFileCountsZeroAndRenamesNothing,
                            EmptyTextNeverReachesRootOrWorkingFolder,
                            PassStopsAfterTheCapInListingOrder);

} // namespace velmora::test
