#include "engine/internal/case_map.h"
#include "engine/internal/folder_text.h"
#include "engine/renaming_pass.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/temp_folder.h"

#include "tests/engine/ascii_case.h"
#include "tests/engine/case_name.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::caseFor;
using engine::folderPrefix;
using engine::mapCase;
using engine::toLower;

struct PrefixCase {
    const char* text;
    const char* prefix;
};

class FolderPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(FolderPrefixTest, AppendsOneSeparatorUnlessLastByteIsOne) {
    EXPECT_EQ(folderPrefix(GetParam().text), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, FolderPrefixTest,
    testing::Values(PrefixCase{"/work/site", "/work/site/"},
                    PrefixCase{"/work/site/", "/work/site/"}, PrefixCase{"/", "/"},
                    PrefixCase{"site", "site/"}, PrefixCase{"./", "./"},
                    // Only the last byte counts, and a backslash is
                    // an ordinary byte of a name here.
                    PrefixCase{"/work//", "/work//"}, PrefixCase{"C:\\Work\\", "C:\\Work\\/"},
                    // Characters whose last byte, in an ANSI code
                    // page, is a backslash: in UTF-8 it is not.
                    PrefixCase{"/work/\xE8\xA1\xA8", "/work/\xE8\xA1\xA8/"},
                    PrefixCase{"/work/\x95\x5C", "/work/\x95\x5C/"}, PrefixCase{"", "/"}));

// A folder whose name ends in a character that is a backslash's byte in
// Shift-JIS (U+8868) names that folder: a file of its parent whose name
// starts with it stays as it is.
TEST(FolderText, NamesTheFolderNotItsParent) {
    for (const std::string folderName : {"\xE8\xA1\xA8", "\x95\x5C"}) {
        test::TempFolder parent;
        parent.folder(folderName);
        const std::string outside = folderName + folderName + "Ice.TXT";
        parent.file(outside);
        parent.file(folderName + "/Inside.TXT");
        test::RecordingSink sink;
        runRenamingPass(parent / folderName, true, 0, sink);
        EXPECT_EQ(sink.rows, std::vector<std::string>{"inside.txt"});
        EXPECT_EQ(parent.read(outside), outside);
        EXPECT_EQ(parent.read(folderName + "/inside.txt"), folderName + "/Inside.TXT");
    }
}

TEST(CaseMap, EveryByteValue) {
    for (int value = 0; value <= 0xFF; ++value) {
        const std::string byte(1, static_cast<char>(value));
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << value);
        EXPECT_EQ(toLower(byte), asciiCase(byte, true));
        EXPECT_EQ(caseFor(byte, false), asciiCase(byte, false));
    }
}

struct MapCase {
    const char* name;
    std::string text;
    std::string lower;
    std::string upper;
};

class CaseMapTest : public testing::TestWithParam<MapCase> {};

TEST_P(CaseMapTest, MapsLettersOnly) {
    const MapCase& c = GetParam();
    EXPECT_EQ(toLower(c.text), c.lower);
    EXPECT_EQ(caseFor(c.text, true), c.lower);
    EXPECT_EQ(caseFor(c.text, false), c.upper);
    for (const bool lowerMode : {true, false}) {
        std::string mapped = c.text;
        const std::string& expected = lowerMode ? c.lower : c.upper;
        // Whether a name is in case already is the in-place map's answer.
        EXPECT_EQ(mapCase(mapped.data(), mapped.size(), lowerMode), c.text != expected);
        EXPECT_EQ(mapped, expected);
    }
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CaseMapTest,
    testing::Values(
        MapCase{"path", "C:\\Web\\Index.HTML", "c:\\web\\index.html", "C:\\WEB\\INDEX.HTML"},
        // a-umlaut in code page 1252 stays as it is.
        MapCase{"latin1", "\xE4rger.txt", "\xE4rger.txt", "\xE4RGER.TXT"},
        MapCase{"utf8", "\xC3\x84rger.TXT", "\xC3\x84rger.txt", "\xC3\x84RGER.TXT"},
        MapCase{"edges", "@AZ[`az{\x7F\x80\xFF", "@az[`az{\x7F\x80\xFF", "@AZ[`AZ{\x7F\x80\xFF"},
        MapCase{"nul", "A\0b"s, "a\0b"s, "A\0B"s}, MapCase{"empty", "", "", ""},
        // One word and a byte: the last word overlaps the first.
        MapCase{"word_and_a_byte", "abcdEFGHi", "abcdefghi", "ABCDEFGHI"},
        MapCase{"one_word", "Z@[`az{A", "z@[`az{a", "Z@[`AZ{A"},
        MapCase{"in_case_past_a_word", "photo_0000042.jpg", "photo_0000042.jpg",
                "PHOTO_0000042.JPG"}),
    test::CaseName());

} // namespace
} // namespace velmora::test
