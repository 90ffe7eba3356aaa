// Which names Windows refuses, judged from the name alone: a literal table of
// names and the answer each must get, boundaries included. Pure, so it runs
// on every build.
#include "engine/platform/name_errors.h"
#include "engine/platform/win32_names.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

using engine::platform::NameError;
using engine::platform::windowsNameRefusal;

// Checks windowsNameRefusal against expected answers, without touching a file system. Each row of
// the table pairs a name with a Verdict, and gtest runs the one parameterized body once per row,
// turning the verdict into a check on the returned error code. A separate plain test pins the
// wording of the two refusals, which the table run prints only on failure.
enum class Verdict { Allowed, Reserved, NotAllowed };

struct NameCase {
    // Becomes the last part of the test's name through the lambda that closes the table, so it
    // must be unique and hold only letters, digits and underscores. That is why the row for
    // "CON.txt" is tagged con_txt.
    const char* tag;
    // A std::string, not a C string, because the nul_byte row holds three bytes with a zero in the
    // middle. Read as a C string it would shrink to "a" and no longer test the zero.
    std::string name;
    Verdict verdict;
};

class WindowsNamesTest : public testing::TestWithParam<NameCase> {};

TEST_P(WindowsNamesTest, GivesTheTablesAnswer) {
    const NameCase& c = GetParam();
    const std::error_code refused = windowsNameRefusal(c.name);
    // There is no default, so a new Verdict needs its own case here; without one its rows would
    // pass with nothing checked.
    switch (c.verdict) {
    case Verdict::Allowed:
        EXPECT_FALSE(refused) << refused.message();
        break;
    case Verdict::Reserved:
        // The exact code matters, not just that the name is refused: "CON " ends in a space as
        // "Space " does, yet its row expects ReservedName, so the device name outranks the bad
        // ending.
        EXPECT_EQ(refused, NameError::ReservedName) << refused.message();
        break;
    case Verdict::NotAllowed:
        EXPECT_EQ(refused, NameError::NotAllowed) << refused.message();
        break;
    }
}

// Rows show up as Names/WindowsNamesTest.GivesTheTablesAnswer/ plus the tag. The device rows turn
// on what stands before the first dot, less trailing spaces: "Con .Txt" gives "Con" and is
// reserved, while "my.CON" gives "my" and is allowed. Literals such as "a\x7F" "b" are split
// because a hex escape takes in every hex digit after it, and b is one.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNamesTest,
    testing::Values(NameCase{"plain", "Index.HTML", Verdict::Allowed},
                    NameCase{"no_extension", "README", Verdict::Allowed},
                    NameCase{"dot_file", ".profile", Verdict::Allowed},
                    NameCase{"space_inside", "Long Name File.TXT", Verdict::Allowed},
                    NameCase{"dot_inside_and_space_before_it", "a .b", Verdict::Allowed},
                    NameCase{"short_name_form", "LONG~NCA.TXT", Verdict::Allowed},
                    NameCase{"utf8", "Caf\xC3\xA9.TXT", Verdict::Allowed},
                    NameCase{"byte_0x7f",
                             "a\x7F"
                             "b",
                             Verdict::Allowed},
                    NameCase{"byte_0xff", "a\xFF", Verdict::Allowed},
                    // Device names, in any case, alone or before an extension.
                    NameCase{"con", "CON", Verdict::Reserved},
                    NameCase{"con_txt", "CON.txt", Verdict::Reserved},
                    NameCase{"nul_lower", "nul.TXT", Verdict::Reserved},
                    NameCase{"prn", "prn", Verdict::Reserved},
                    NameCase{"aux_mixed", "Aux.c", Verdict::Reserved},
                    NameCase{"two_extensions", "NUL.tar.gz", Verdict::Reserved},
                    NameCase{"com1", "COM1.Log", Verdict::Reserved},
                    NameCase{"com9", "com9", Verdict::Reserved},
                    NameCase{"lpt1", "LPT1.txt", Verdict::Reserved},
                    NameCase{"lpt9", "lpt9", Verdict::Reserved},
                    NameCase{"com_superscript_1", "COM\xC2\xB9.txt", Verdict::Reserved},
                    NameCase{"lpt_superscript_3", "lpt\xC2\xB3", Verdict::Reserved},
                    NameCase{"space_before_extension", "Con .Txt", Verdict::Reserved},
                    NameCase{"spaces_before_extension", "NUL  .txt", Verdict::Reserved},
                    NameCase{"dots_before_extension", "CON..txt", Verdict::Reserved},
                    NameCase{"con_then_space", "CON ", Verdict::Reserved},
                    NameCase{"con_then_dot", "con.", Verdict::Reserved},
                    // Near misses.
                    NameCase{"com0", "COM0.txt", Verdict::Allowed},
                    NameCase{"com10", "COM10", Verdict::Allowed},
                    NameCase{"lpt_alone", "LPT", Verdict::Allowed},
                    NameCase{"com_superscript_4", "COM\xE2\x81\xB4", Verdict::Allowed},
                    NameCase{"longer_word", "CONSOLE.txt", Verdict::Allowed},
                    NameCase{"device_inside", "my.CON", Verdict::Allowed},
                    NameCase{"device_after_space", " CON", Verdict::Allowed},
                    NameCase{"device_after_letter", "xNUL.txt", Verdict::Allowed},
                    // Characters and endings Windows forbids.
                    NameCase{"empty", "", Verdict::NotAllowed},
                    NameCase{"less", "a<b", Verdict::NotAllowed},
                    NameCase{"greater", "a>b", Verdict::NotAllowed},
                    NameCase{"colon", "a:b", Verdict::NotAllowed},
                    NameCase{"quote", "a\"b", Verdict::NotAllowed},
                    NameCase{"slash", "a/b", Verdict::NotAllowed},
                    NameCase{"backslash", "a\\b", Verdict::NotAllowed},
                    NameCase{"pipe", "a|b", Verdict::NotAllowed},
                    NameCase{"question", "Q?.TXT", Verdict::NotAllowed},
                    NameCase{"star", "Star*.TXT", Verdict::NotAllowed},
                    NameCase{"byte_0x01",
                             "a\x01"
                             "b",
                             Verdict::NotAllowed},
                    NameCase{"tab", "Tab\t.TXT", Verdict::NotAllowed},
                    NameCase{"byte_0x1f", "a\x1F", Verdict::NotAllowed},
                    NameCase{"nul_byte", std::string("a\0b", 3), Verdict::NotAllowed},
                    NameCase{"ends_in_dot", "Dot.", Verdict::NotAllowed},
                    NameCase{"ends_in_space", "Space ", Verdict::NotAllowed},
                    NameCase{"ends_in_dot_space", "a. ", Verdict::NotAllowed},
                    NameCase{"dot", ".", Verdict::NotAllowed},
                    NameCase{"dot_dot", "..", Verdict::NotAllowed}),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.tag); });

// Compares the literal text, so a change of wording in the error category fails here even while
// the codes in the table still match.
TEST(WindowsNames, MessagesSayWhy) {
    EXPECT_EQ(windowsNameRefusal("CON.txt").message(), "reserved name");
    EXPECT_EQ(windowsNameRefusal("a?b").message(), "name not allowed on Windows");
}

} // namespace
} // namespace velmora::test
