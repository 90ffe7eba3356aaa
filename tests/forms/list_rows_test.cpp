// The list's lean rows: names come back byte for byte, in order, through
// appends, takeovers and clears.
#include "forms/list_rows.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using velmora::forms::ListRows;
using namespace std::string_view_literals;

// Copies every name into a string of its own, so what it returns stays valid when the rows later
// grow, move or are cleared.
std::vector<std::string> namesOf(const ListRows& rows) {
    std::vector<std::string> names;
    for (std::size_t row = 0; row < rows.size(); ++row)
        names.emplace_back(rows.name(row));
    return names;
}

ListRows rowsOf(const std::vector<std::string>& names) {
    ListRows rows;
    for (const std::string& name : names)
        rows.append(name);
    return rows;
}

// Awkward bytes: not UTF-8, a NUL inside, the longest name, an empty one.
const std::vector<std::string> kNames = {
    "index.html", "caf\xe9.txt", std::string("a\0b", 3), std::string(255, 'x'), "", "z"};

// Strings compare by length and bytes, so a name cut at its NUL, or an empty name dropped, fails
// here.
TEST(ListRows, KeepsEveryNameByteForByteInOrder) {
    const ListRows rows = rowsOf(kNames);
    EXPECT_EQ(rows.size(), kNames.size());
    EXPECT_EQ(namesOf(rows), kNames);
}

// The names come to about 1.3 million bytes in all. They are compared only after the last append,
// so that an early name damaged by later growth is found too.
TEST(ListRows, GrowsPastManyBuffersWithoutLosingEarlierNames) {
    ListRows rows;
    std::vector<std::string> names;
    for (int i = 0; i < 100'000; ++i) {
        names.push_back("Img_" + std::to_string(i) + ".jpg");
        rows.append(names.back());
    }
    EXPECT_EQ(namesOf(rows), names);
}

TEST(ListRows, AppendsAnotherListAndItself) {
    ListRows rows = rowsOf({"a", "bb"});
    rows.append(rowsOf({"ccc", ""}));
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"a", "bb", "ccc", ""}));
    // Source and target are the same list here: the append must stop at the four rows it began
    // with and must not lose them while the list grows, which leaves eight.
    rows.append(rows);
    EXPECT_EQ(namesOf(rows),
              (std::vector<std::string>{"a", "bb", "ccc", "", "a", "bb", "ccc", ""}));
}

TEST(ListRows, MovesItsNamesAndClearsToEmpty) {
    ListRows rows = rowsOf(kNames);
    ListRows taken = std::move(rows);
    EXPECT_TRUE(rows.empty()); // NOLINT(bugprone-use-after-move): a moved-from list is empty
    EXPECT_EQ(namesOf(taken), kNames);
    taken.clear();
    EXPECT_TRUE(taken.empty());
    // A cleared list takes names again from row 0, with nothing of the old ones before the new
    // one.
    taken.append("again"sv);
    EXPECT_EQ(namesOf(taken), std::vector<std::string>{"again"});
}

} // namespace
