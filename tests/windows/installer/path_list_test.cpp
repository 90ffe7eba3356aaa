// Adding the installer's folder to a PATH value and taking it off again:
// every other entry stays as it was and where it was.
#include "tools/velmora-path/path_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#ifdef _WIN32
#include "tools/velmora-path/system_names.h"
#endif

namespace {

using velmora::path::withFolder;
using velmora::path::withoutFolder;

// Checks the editing of a semicolon-separated PATH value as plain text, without touching the real
// variable. Two tables of cases feed withFolder and withoutFolder, which get the value, this
// folder and the comparison to use for names. A further test chains the two and expects the
// starting value back. On Windows the system's own comparison is checked as well, apart from the
// tables.
constexpr const wchar_t* kFolder = L"C:\\Users\\me\\AppData\\Local\\Programs\\Velmora\\bin";

// ASCII letters only: enough for these tables, and the same on every host.
bool asciiEqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    // Also keeps b[i] in range below, as the loop runs over the length of a.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct Case {
    const char* name;
    std::wstring before;
    // None differs from an empty text: removing the only entry gives L"", a new value, while
    // removing from L"" gives none.
    std::optional<std::wstring> after; // none: nothing to change
};

// GoogleTest finds this by its name and argument type, and then shows the case's name in failures
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest accepts only letters, digits and underscores here, and no name twice within a suite,
// so the case names keep to that.
std::string caseName(const testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

// Returns a std::wstring so that the tables can join it to literals with +.
std::wstring folder(const wchar_t* suffix = L"") {
    return std::wstring(kFolder) + suffix;
}

class Adding : public testing::TestWithParam<Case> {};

TEST_P(Adding, KeepsEveryOtherEntry) {
    EXPECT_EQ(withFolder(GetParam().before, kFolder, asciiEqualIgnoringCase), GetParam().after);
}

// The new entry goes last and takes over the ending of the value: "C:\a" gains ";" and the folder,
// while "C:\a;" gains the folder and ";", so a trailing semicolon stays trailing. An entry counts
// as the folder despite other case, a closing backslash or quotes, but a longer name or the parent
// does not.
INSTANTIATE_TEST_SUITE_P(
    PathList, Adding,
    testing::Values(
        Case{"empty", L"", folder()},
        Case{"after_the_last", L"C:\\a;%USERPROFILE%\\x", L"C:\\a;%USERPROFILE%\\x;" + folder()},
        Case{"before_a_trailing_semicolon", L"C:\\a;C:\\b;", L"C:\\a;C:\\b;" + folder(L";")},
        Case{"semicolon_only", L";", L";" + folder(L";")},
        Case{"empty_entries_kept", L"C:\\a;;C:\\b", L"C:\\a;;C:\\b;" + folder()},
        Case{"spaces_kept", L" C:\\a ; C:\\b", L" C:\\a ; C:\\b;" + folder()},
        Case{"longer_name_is_another", folder(L"2"), folder(L"2;") + folder()},
        Case{"parent_is_another", L"C:\\Users\\me\\AppData\\Local\\Programs\\Velmora",
             L"C:\\Users\\me\\AppData\\Local\\Programs\\Velmora;" + folder()},
        Case{"already_there", L"C:\\a;" + folder() + L";C:\\b", std::nullopt},
        Case{"already_there_in_other_case",
             L"c:\\users\\ME\\appdata\\local\\programs\\VELMORA\\BIN", std::nullopt},
        Case{"already_there_with_a_backslash", folder(L"\\"), std::nullopt},
        Case{"already_there_quoted", L"\"" + folder(L"\""), std::nullopt}),
    caseName);

class Removing : public testing::TestWithParam<Case> {};

TEST_P(Removing, TakesOffOneEntryOnly) {
    EXPECT_EQ(withoutFolder(GetParam().before, kFolder, asciiEqualIgnoringCase), GetParam().after);
}

// One semicolon goes with the entry, so its neighbours stay parted by one: "C:\a;X;C:\b" becomes
// "C:\a;C:\b", and "C:\a;X;" keeps its trailing semicolon. Of two matching entries the last goes,
// which is the one that adding would have put there.
INSTANTIATE_TEST_SUITE_P(
    PathList, Removing,
    testing::Values(Case{"only_entry", folder(), L""}, Case{"first", folder(L";C:\\a"), L"C:\\a"},
                    Case{"middle", L"C:\\a;" + folder(L";C:\\b"), L"C:\\a;C:\\b"},
                    Case{"last", L"C:\\a;" + folder(), L"C:\\a"},
                    Case{"before_a_trailing_semicolon", L"C:\\a;" + folder(L";"), L"C:\\a;"},
                    Case{"in_other_case_with_a_backslash",
                         L"C:\\a;C:\\USERS\\me\\AppData\\Local\\Programs\\Velmora\\Bin\\",
                         L"C:\\a"},
                    Case{"the_last_of_two", folder(L";C:\\a;") + folder(), folder(L";C:\\a")},
                    Case{"empty_entries_kept", L";C:\\a;;" + folder(L";"), L";C:\\a;;"},
                    Case{"not_there", L"C:\\a;" + folder(L"2"), std::nullopt},
                    Case{"empty", L"", std::nullopt},
                    Case{"empty_entries_only", L";;", std::nullopt}),
    caseName);

// Whatever the value, taking off what was added gives it back exactly.
TEST(PathList, RemovingWhatWasAddedGivesTheValueBack) {
    // None of these holds the folder yet, or adding would return none. For ";" the steps are ";",
    // then ";X;", then ";" again.
    const std::wstring values[] = {
        L"",
        L";",
        L"C:\\a",
        L"C:\\a;",
        L";;C:\\a;;",
        L"%SystemRoot%\\system32;%USERPROFILE%\\x;C:\\Zo\u00eb\\bin;\u65e5\u672c\\tools;",
    };
    for (const auto& before : values) {
        const auto added = withFolder(before, kFolder, asciiEqualIgnoringCase);
        // Must be an ASSERT, as the next line dereferences the result.
        ASSERT_TRUE(added) << testing::PrintToString(before);
        EXPECT_EQ(withoutFolder(*added, kFolder, asciiEqualIgnoringCase), before);
    }
}

#ifdef _WIN32
// Windows' own comparison folds letters beyond ASCII one for one, and
// never one into two.
TEST(SystemNames, CompareIgnoringCaseAsTheFileSystemDoes) {
    using velmora::path::systemEqualIgnoringCase;
    EXPECT_TRUE(systemEqualIgnoringCase(L"C:\\Zo\u00cb\\BIN", L"c:\\zo\u00eb\\bin"));
    EXPECT_TRUE(systemEqualIgnoringCase(L"\u0394\u0399\u0391", L"\u03b4\u03b9\u03b1"));
    // The sharp s would have to become two letters to match: the texts have 6 and 7 characters.
    EXPECT_FALSE(systemEqualIgnoringCase(L"stra\u00dfe", L"STRASSE"));
    EXPECT_FALSE(systemEqualIgnoringCase(L"C:\\a", L"C:\\a2"));
}
#endif

} // namespace
