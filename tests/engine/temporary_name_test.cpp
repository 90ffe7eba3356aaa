/*
 * Checks the names a file carries while it is moved aside. A temporary name is made from the old
 * name, the mode, a process number and an attempt, and the parser has to get the old name and mode
 * back from it. Fixed names from written_names.h pin the exact spelling in both directions, and
 * damaged or impossible names have to be refused. The last test covers the readable names for
 * files set aside, which the parser must not take for temporary ones.
 */
#include "engine/internal/temporary_name.h"
#include "tests/engine/written_names.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::parseTemporaryName;
using engine::setAsideName;
using engine::temporaryName;

TEST(TemporaryName, CarriesTheOldNameAndCaseAndStaysUnique) {
    // The last two carry dashes and tildes, and the very last looks like a temporary name itself,
    // so the parser has to take the carried name whole and not split it at a later separator.
    for (const std::string old :
         {"Index.HTML", "a", "with space.Txt", "Caf\xC9~-1-l-.TXT", ".~velmora-1-2-u-00000000~X"}) {
        for (const bool lowerMode : {true, false}) {
            const auto name = temporaryName(old, lowerMode, 4321, 7);
            ASSERT_TRUE(name);
            EXPECT_TRUE(name->starts_with(".~velmora-4321-7-"));
            const auto back = parseTemporaryName(*name);
            ASSERT_TRUE(back) << *name;
            EXPECT_EQ(back->oldName, old);
            EXPECT_EQ(back->lowerMode, lowerMode);
        }
    }
    // Changing just the attempt, or just the process, must be enough to give another name.
    EXPECT_NE(temporaryName("A", true, 1, 1), temporaryName("A", true, 1, 2));
    EXPECT_NE(temporaryName("A", true, 1, 1), temporaryName("A", true, 2, 1));
}

// The maker writes each name exactly as version 1.0.0.10 did, and the
// parser reads it back.
TEST(TemporaryName, NamesAreWrittenAndReadAsVersion1_0_0_10Did) {
    for (const WrittenName& c : written::kAll) {
        EXPECT_EQ(temporaryName(c.oldName, c.lowerMode, c.process, c.attempt), c.name);
        const auto back = parseTemporaryName(c.name);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->oldName, c.oldName);
        EXPECT_EQ(back->lowerMode, c.lowerMode);
    }
}

TEST(TemporaryName, OldNameTooLongToCarryGetsNone) {
    const std::string longest(255, 'N');
    // Both numbers are the largest 32-bit value, ten digits each, which leaves the least room for
    // the old name. A name of 255 bytes fills the limit before anything is added.
    EXPECT_FALSE(temporaryName(longest, true, 4294967295u, 4294967295u));
    // Ends as the largest size for which a name was made.
    std::size_t fits = 0;
    for (std::size_t size = 1; size <= 255; ++size) {
        if (const auto name =
                temporaryName(std::string(size, 'N'), true, 4294967295u, 4294967295u)) {
            EXPECT_LE(name->size(), 255u);
            fits = size;
        }
    }
    EXPECT_GE(fits, 200u) << "names of up to 200 bytes are carried with any process and attempt";
}

TEST(TemporaryName, OtherNamesAreNotTakenForOnes) {
    const std::string good(written::kKeep.name);
    std::string badCheck = good;
    // The search starts at 2 to pass the tilde in the leading ".~", so it finds the one that
    // closes the check. Flipping the lowest bit of the character before it spoils the check and
    // leaves the length as it was.
    badCheck[badCheck.find('~', 2) - 1] ^= 1;
    std::string otherOld = good;
    // Here the check stays and the carried name changes, so the parser must notice that the two no
    // longer belong together.
    otherOld.back() = 'x';
    for (const std::string& name :
         {std::string("~velmora0.tmp"), std::string(".~velmora-"), std::string(".~velmora-1-2-l-"),
          std::string(".~velmora-1-2-x-00000000~A"), std::string(".~velmora-a-2-l-00000000~A"),
          good.substr(0, good.size() - 8), badCheck, otherOld, std::string("Keep.TXT")})
        EXPECT_FALSE(parseTemporaryName(name)) << name;
}

// The explicit length of 8 keeps the zero byte inside that string; without it the name would end
// at "nul".
TEST(TemporaryName, CarriedNamesNoFileCanHaveAreRefused) {
    // Well-formed and with a matching check, so only the carried name decides.
    for (const std::string& old :
         {std::string("."), std::string(".."), std::string("a/b"), std::string("/"),
          std::string("nul\0byte", 8), std::string(256, 'N')}) {
        const std::string name = ".~velmora-1-2-l-" + std::string(8, '0') + "~" + old;
        EXPECT_FALSE(parseTemporaryName(name)) << name;
        // The maker may return nothing, as it must for 256 bytes. When it does return a name, the
        // check comes from the maker itself, so a refusal can only be due to the carried name.
        if (const auto made = temporaryName(old, true, 1, 2)) {
            EXPECT_FALSE(parseTemporaryName(*made)) << *made;
        }
    }
    // The same names as the pass's fixtures plant, typed out.
    EXPECT_EQ(temporaryName("..", true, 1, 1), written::kCarriesDotDot);
    EXPECT_EQ(temporaryName(".", false, 1, 2), written::kCarriesDot);
    EXPECT_EQ(temporaryName("a/b", true, 1, 3), written::kCarriesSlash);
    // Three dots make an ordinary file name, so the refusal of "." and ".." must not spread to it.
    EXPECT_TRUE(parseTemporaryName(*temporaryName("...", true, 1, 2)));
    EXPECT_TRUE(parseTemporaryName(*temporaryName(std::string(200, 'N'), true, 1, 2)));
}

TEST(TemporaryName, SetAsideNamesAreVisibleAndKeepTheExtension) {
    struct Case {
        std::string old;
        int copy;
        std::string expected;
    };
    // The added text " (velmora, name taken)" is 22 bytes and ".TXT" is 4, so 255 - 26 leaves 229
    // for the stem, and 240 letters are cut to 229. With 226 letters and two 2-byte characters the
    // stem is 230 bytes; a cut at 229 would split the second character, so it goes whole and 228
    // remain.
    const std::string stem240(240, 'N');
    const std::vector<Case> cases{
        {"ReadMe.TXT", 1, "ReadMe (velmora, name taken).TXT"},
        {"ReadMe.TXT", 2, "ReadMe (velmora, name taken 2).TXT"},
        {"archive.tar.GZ", 1, "archive.tar (velmora, name taken).GZ"},
        {"Makefile", 1, "Makefile (velmora, name taken)"},
        {".Profile", 1, "_.Profile (velmora, name taken)"},
        {"name.with-a-very-long-extension-part", 1,
         "name.with-a-very-long-extension-part (velmora, name taken)"},
        // Cut to fit, never inside a UTF-8 character.
        {stem240 + ".TXT", 1, std::string(229, 'N') + " (velmora, name taken).TXT"},
        {std::string(226, 'N') + "\xC3\x89\xC3\x89.TXT", 1,
         std::string(226, 'N') + "\xC3\x89 (velmora, name taken).TXT"},
    };
    for (const Case& c : cases) {
        const std::string made = setAsideName(c.old, "name taken", c.copy);
        EXPECT_EQ(made, c.expected) << c.old;
        EXPECT_LE(made.size(), 255u);
        // A set-aside file must not be taken for a leftover by a later pass and renamed back.
        EXPECT_FALSE(parseTemporaryName(made));
    }
}

} // namespace
} // namespace velmora::test
