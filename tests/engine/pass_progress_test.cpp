// What a pass tells its sink while it runs, and a stop asked of it: how far
// it is, never once per file, and a stop that leaves every file whole under
// its old or its new name.
#include "engine/renaming_pass.h"
#include "tests/engine/ascii_case.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velmora::test {
namespace {

using engine::RowSink;
using engine::runRenamingPass;

struct WatchingSink final : RowSink {
    std::vector<std::string> rows;
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    int stopAfterAsks = -1; // never when negative
    mutable int asks = 0;
    void appendRow(std::string_view name) override { rows.emplace_back(name); }
    void showList() override {}
    void progress(std::size_t done, std::size_t total) override {
        reports.emplace_back(done, total);
    }
    bool stopRequested() const override { return stopAfterAsks >= 0 && asks++ >= stopAfterAsks; }
};

// How many of the names are the upper-case originals and how many their
// lower-case renames; anything else (a temporary name) is counted apart.
struct Census {
    int old = 0;
    int renamed = 0;
    int other = 0;
};
Census census(const TempFolder& dir, const std::vector<std::string>& originals) {
    Census result;
    for (const std::string& name : dir.names()) {
        bool known = false;
        for (const std::string& original : originals) {
            const std::string lower = asciiCase(original, true);
            if (name == original) {
                ++result.old;
                known = true;
            } else if (name == lower) {
                ++result.renamed;
                known = true;
            }
        }
        if (!known)
            ++result.other;
    }
    return result;
}

class PassStop : public testing::TestWithParam<int> {};

// The stop is asked before each file: answering yes at the k-th question
// leaves exactly k files renamed, each listed, and nothing half-done.
TEST_P(PassStop, EndsAtAFileBoundary) {
    const int stopAt = GetParam();
    const std::vector<std::string> files{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"};
    TempFolder dir;
    for (const std::string& file : files)
        dir.file(file);
    WatchingSink sink;
    sink.stopAfterAsks = stopAt;
    runRenamingPass(dir.path(), true, 0, sink);
    const Census after = census(dir, files);
    EXPECT_EQ(after.renamed, stopAt);
    EXPECT_EQ(after.old, 5 - stopAt);
    EXPECT_EQ(after.other, 0);
    EXPECT_EQ(static_cast<int>(sink.rows.size()), stopAt);
}

INSTANTIATE_TEST_SUITE_P(Asks, PassStop, testing::Values(0, 1, 4, 5));

// A stop set while a rename is under way takes effect after that rename,
// whole: set at the first rename's call, it leaves exactly one file renamed.
TEST(PassStop, SetDuringARenameLetsItFinish) {
    const std::vector<std::string> files{"A.TXT", "B.TXT", "C.TXT"};
    TempFolder dir;
    for (const std::string& file : files)
        dir.file(file);
    struct Sink final : RowSink {
        std::atomic<bool> stop{false};
        void appendRow(std::string_view) override {}
        void showList() override {}
        bool stopRequested() const override { return stop; }
    } sink;
    HookedFileSystem fs;
    fs.beforeRename = [&](const std::string&, const std::string&) { sink.stop = true; };
    runRenamingPass(dir.path(), true, 0, sink, fs);
    const Census after = census(dir, files);
    EXPECT_EQ(after.renamed, 1);
    EXPECT_EQ(after.old, 2);
    EXPECT_EQ(after.other, 0);
}

// Progress starts at 0 of every file, only grows, and comes at most once per
// quarter second after that: never once per file.
TEST(PassProgress, ReportsAtTheStartThenAFewTimesASecond) {
    constexpr std::size_t kFiles = 640;
    TempFolder dir;
    for (std::size_t i = 0; i < kFiles; ++i)
        dir.file("F" + std::to_string(i));
    HookedFileSystem fs;
    // Slow enough that a quarter second passes within the pass.
    fs.beforeRename = [](const std::string&, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    WatchingSink sink;
    const auto start = std::chrono::steady_clock::now();
    runRenamingPass(dir.path(), true, 0, sink, fs);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.front(), std::make_pair(std::size_t{0}, kFiles));
    EXPECT_GE(sink.reports.size(), 2u);
    for (std::size_t k = 1; k < sink.reports.size(); ++k) {
        EXPECT_EQ(sink.reports[k].second, kFiles);
        EXPECT_GT(sink.reports[k].first, sink.reports[k - 1].first);
        EXPECT_LE(sink.reports[k].first, kFiles);
    }
    const auto quarters = elapsed / std::chrono::milliseconds(250);
    EXPECT_LE(static_cast<long long>(sink.reports.size()), quarters + 1);
    EXPECT_EQ(sink.rows.size(), kFiles);
}

} // namespace
} // namespace velmora::test
