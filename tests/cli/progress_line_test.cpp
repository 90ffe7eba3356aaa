/*
 * Pins the progress line to exact strings: first progressText and columnsAtMost as plain
 * functions, then ProgressLine through a callback that records each write. Times are passed in as
 * values, so the tests never wait.
 */
#include "tools/velmora-cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

struct TextCase {
    const char* what;
    std::size_t done, total;
    double rate;
    const char* folder;
    // 0 means the width is unknown and nothing is cut. Otherwise the text gets width - 1 columns:
    // at 31, "1 of 2 files, 3 files/s: " takes 25 of 30, which leaves 5 for "...ef".
    std::size_t width;
    const char* text;
};

// Widths are terminal columns; the last one is left free.
const TextCase kTexts[] = {
    {"no width known", 12345, 300000, 45000.4, "/srv/site", 0,
     "12,345 of 300,000 files, 45,000 files/s: /srv/site"},
    {"fits", 0, 999, 0, "site", 80, "0 of 999 files, 0 files/s: site"},
    {"fits with the last column free", 1, 2, 3, "abcdef", 32, "1 of 2 files, 3 files/s: abcdef"},
    {"one column short", 1, 2, 3, "abcdef", 31, "1 of 2 files, 3 files/s: ...ef"},
    {"start cut", 1000, 1000000, 1234567.8, "/home/ann/www/site", 60,
     "1,000 of 1,000,000 files, 1,234,568 files/s: ...nn/www/site"},
    {"no room for the folder", 5, 5, 5, "/srv", 26, "5 of 5 files, 5 files/s: "},
    {"room for part of the cut mark", 5, 5, 5, "/srv/x", 27, "5 of 5 files, 5 files/s: ."},
    // Outside ASCII a character counts two columns, and is never split.
    {"cut before a whole character", 1, 1, 1, "/d/\xc3\xa9t\xc3\xa9", 32,
     "1 of 1 files, 1 files/s: ...t\xc3\xa9"},
    {"wide names fit by columns", 1, 1, 1, "\xe7\xab\x99", 28,
     "1 of 1 files, 1 files/s: \xe7\xab\x99"},
};

TEST(ProgressTextTest, MatchesTheTable) {
    for (const TextCase& c : kTexts)
        EXPECT_EQ(progressText(c.done, c.total, c.rate, c.folder, c.width), c.text) << c.what;
}

TEST(ProgressTextTest, ColumnsCountOtherCharactersTwice) {
    EXPECT_EQ(columnsAtMost("abc"), 3u);
    EXPECT_EQ(columnsAtMost("\xc3\xa9"), 2u);
    EXPECT_EQ(columnsAtMost("a\xe7\xab\x99z"), 4u);
}

class ProgressLineTest : public testing::Test {
protected:
    using Clock = ProgressLine::Clock;
    // Declared before `line`, whose initializer reads it: members are initialized in declaration
    // order.
    const Clock::time_point start{};
    std::vector<std::string> written;
    ProgressLine line{[this](std::string_view text) { written.emplace_back(text); }, "site", 0,
                      start};
};

TEST_F(ProgressLineTest, SaysNothingInTheFirstSecond) {
    line.update(10, 100, start + std::chrono::milliseconds(999));
    // Nothing has been written yet, so there is nothing to clear and no write is expected.
    line.clear();
    EXPECT_TRUE(written.empty());
}

TEST_F(ProgressLineTest, RewritesInPlaceAndClearsWhatItWrote) {
    line.update(1000, 5000, start + std::chrono::seconds(1));
    // The rate is the average since the start: 1,500 files in 2 seconds give 750, not the 500 of
    // the last second.
    line.update(1500, 5000, start + std::chrono::seconds(2));
    line.clear();
    // The line is already blank, so this second call must add no write.
    line.clear();
    const std::vector<std::string> expected = {
        "\r1,000 of 5,000 files, 1,000 files/s: site",
        // Shorter by a digit and a comma: spaces cover them.
        "\r1,500 of 5,000 files, 750 files/s: site  ",
        "\r" + std::string(39, ' ') + "\r",
    };
    EXPECT_EQ(written, expected);
}

} // namespace
} // namespace velmora::cli
