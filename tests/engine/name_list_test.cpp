// NameList::overwrite keeps its neighbours: a name of another length is refused.
#include "engine/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::NameList;

// One call to overwrite on a fresh four-name list: the position, the new name, whether it is
// accepted, and the whole list expected afterwards.
struct OverwriteCase {
    const char* label;
    std::size_t at;
    std::string name;
    bool taken;
    std::vector<std::string> after;
};

class OverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteTest, TakesOnlyANameOfTheSameLength) {
    const OverwriteCase& c = GetParam();
    NameList names;
    // Lengths 10, 0, 1 and 8: the empty name in the middle gives a case for filling an entry that
    // has no characters.
    for (const char* name : {"Index.HTML", "", "B", "Logo.PNG"})
        names.append(name);
    if (c.taken) {
        EXPECT_TRUE(names.overwrite(c.at, c.name));
    } else {
        // A debug build stops at the mismatch; a release build refuses it.
        EXPECT_DEBUG_DEATH(EXPECT_FALSE(names.overwrite(c.at, c.name)), "same length");
    }
    // The whole list is compared, so a change to a neighbour shows too. In a debug build a refused
    // call ran in the death test's child process, leaving this list untouched; in a release build
    // it ran on this very list.
    std::vector<std::string> after;
    for (std::size_t i = 0; i < names.size(); ++i)
        after.emplace_back(names[i]);
    EXPECT_EQ(after, c.after);
}

// Labels become test names, so each must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"first", 0, "index.html", true, {"index.html", "", "B", "Logo.PNG"}},
        OverwriteCase{"last", 3, "logo.png", true, {"Index.HTML", "", "B", "logo.png"}},
        OverwriteCase{"empty_with_empty", 1, "", true, {"Index.HTML", "", "B", "Logo.PNG"}},
        OverwriteCase{"longer", 2, "bb", false, {"Index.HTML", "", "B", "Logo.PNG"}},
        OverwriteCase{"shorter", 0, "index.htm", false, {"Index.HTML", "", "B", "Logo.PNG"}},
        OverwriteCase{"into_an_empty_one", 1, "x", false, {"Index.HTML", "", "B", "Logo.PNG"}},
        OverwriteCase{"emptied", 3, "", false, {"Index.HTML", "", "B", "Logo.PNG"}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace velmora::test
