// WTF-8: every UTF-16 name, lone surrogates included, and back unchanged.
#include "engine/platform/wtf8.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::platform::utf16FromWtf8;
using engine::platform::wtf8FromUtf16;
#ifdef _WIN32
using engine::platform::narrow;
using engine::platform::widen;
#endif

// One name in both encodings. The name becomes part of the test's own name, so it must be unique
// among the rows and hold only letters, digits and underscores.
struct Wtf8Case {
    const char* name;
    std::u16string utf16;
    std::string wtf8;
};

class Wtf8Test : public testing::TestWithParam<Wtf8Case> {};

// Each direction is compared with the written-out value, not with the other's result, so a mistake
// made alike in both converters still fails.
TEST_P(Wtf8Test, ConvertsBothWays) {
    const Wtf8Case& c = GetParam();
    EXPECT_EQ(wtf8FromUtf16<char16_t>(c.utf16), c.wtf8);
    EXPECT_EQ(utf16FromWtf8<char16_t>(c.wtf8), c.utf16);
}

// Byte sequences written out by hand from the Unicode tables.
INSTANTIATE_TEST_SUITE_P(
    Names, Wtf8Test,
    testing::Values(
        Wtf8Case{"Ascii", u"Index.HTML", "Index.HTML"}, Wtf8Case{"Empty", u"", ""},
        Wtf8Case{"Latin", u"\u00C4rger.txt", "\xC3\x84rger.txt"},
        Wtf8Case{"Katakana", u"\u30A2\u30A4\u30B9.TXT", "\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xB9.TXT"},
        Wtf8Case{"LastBmp", u"\uFFFF", "\xEF\xBF\xBF"},
        Wtf8Case{"Emoji", u"\U0001F642Smile.txt", "\xF0\x9F\x99\x82Smile.txt"},
        Wtf8Case{"LastPlane", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        Wtf8Case{"LoneLead", std::u16string{0xD83D, u'a'},
                 "\xED\xA0\xBD"
                 "a"},
        Wtf8Case{"LoneTrail", std::u16string{u'a', 0xDE42}, "a\xED\xB9\x82"},
        Wtf8Case{"LeadAtEnd", std::u16string{u'a', 0xD800}, "a\xED\xA0\x80"},
        Wtf8Case{"TrailThenLead", std::u16string{0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"}),
    [](const testing::TestParamInfo<Wtf8Case>& param) { return std::string(param.param.name); });

// Each byte here that belongs to no whole character gives one U+FFFD of its own: E3 82 before a z
// gives two, and F4 90 80 80 gives four. Reading goes on right after them, so the z is kept. There
// is no way back to check, as U+FFFD no longer tells which byte it stood for.
TEST(Wtf8, BrokenBytesGiveReplacementCharacters) {
    const struct {
        std::string bytes;
        std::u16string utf16;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                           // a lone continuation byte
        {"\xC3", u"\uFFFD"},                               // cut short at the end
        {"\xE3\x82z", u"\uFFFD\uFFFDz"},                   // cut short before another character
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // an overlong '/'
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(utf16FromWtf8<char16_t>(c.bytes), c.utf16);
    }
}

#ifdef _WIN32
TEST(Wtf8, WideHelpersMatch) {
    const std::wstring wide = {0x8868, L'\\', 0xD800, L'x'};
    // U+8868 takes three bytes, the backslash stays one byte, and the lone D800 becomes ED A0 80,
    // as in the table above.
    EXPECT_EQ(narrow(wide), "\xE8\xA1\xA8\\\xED\xA0\x80x");
    EXPECT_EQ(widen(narrow(wide)), wide);
}
#endif

} // namespace
} // namespace velmora::test
