// What the pass tells its sink about files that keep their names and folders
// it cannot read: the reason, and the system's own error, reach the sink
// unchanged. The hooked file system answers with the exact errors.
#include "engine/renaming_pass.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::KeptReason;
using engine::runRenamingPass;

// One error that the hooked file system gives for a rename, and the reason the pass must make of
// it.
struct RefusalCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* label;
    std::errc error;
    KeptReason reason;
};

class RefusalReason : public ::testing::TestWithParam<RefusalCase> {};

// One file is refused and one is free, so the test also shows that a refusal does not stop the
// pass from renaming the rest, in whichever order the folder lists them.
TEST_P(RefusalReason, ReachesTheSinkWithTheSystemsError) {
    const RefusalCase& c = GetParam();
    TempFolder dir;
    dir.file("Index.HTML");
    dir.file("Logo.PNG");
    HookedFileSystem fs;
    // The refusal goes by the name renamed from, so Index.HTML still reaches the real file system.
    fs.refuseRenameFrom["Logo.PNG"] = std::make_error_code(c.error);
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);

    EXPECT_EQ(sink.rows, std::vector<std::string>{"index.html"});
    // Asserted rather than expected, because front() below must not be called on an empty vector.
    ASSERT_EQ(sink.kept, std::vector<std::string>{"Logo.PNG>logo.png"});
    EXPECT_EQ(sink.keptReasons.front(), c.reason);
    // Two error codes are equal only if value and category both match, so an error translated into
    // another category on its way to the sink would fail here.
    EXPECT_EQ(sink.keptErrors.front(), std::make_error_code(c.error));
    EXPECT_TRUE(sink.folderErrors.empty());
    // Checks the folder itself, in case the sink was told something that did not happen on disk.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"index.html", "Logo.PNG"}));
}

// Two different errors share the reason Permission, which is why the error is passed on beside the
// reason. The busy file is refused on every try here, so it ends as Error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalReason,
    ::testing::Values(
        RefusalCase{"access_denied", std::errc::permission_denied, KeptReason::Permission},
        RefusalCase{"not_permitted", std::errc::operation_not_permitted, KeptReason::Permission},
        RefusalCase{"read_only", std::errc::read_only_file_system, KeptReason::ReadOnly},
        RefusalCase{"io_error", std::errc::io_error, KeptReason::Error},
        RefusalCase{"busy", std::errc::device_or_resource_busy, KeptReason::Error},
        RefusalCase{"no_space", std::errc::no_space_on_device, KeptReason::Error}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A refusal that lasts only some tries, as a Samba share's EBUSY for a file
// another program has open for a moment: a busy file is tried up to seven
// times, and any other refusal once.
struct MomentCase {
    const char* label;
    std::errc error;
    int refusals; // tries refused before the file is free
    int tries;    // rename calls the pass makes for it
    bool renamed;
};

class MomentaryRefusal : public ::testing::TestWithParam<MomentCase> {};

// The file is freed from inside the hook, at a chosen try, which needs no second thread and no
// waiting for the right moment.
TEST_P(MomentaryRefusal, BusyFileIsTriedAgainAndNothingElseIs) {
    const MomentCase& c = GetParam();
    TempFolder dir;
    dir.file("Index.HTML");
    dir.file("Logo.PNG");
    HookedFileSystem fs;
    fs.refuseRenameFrom["Logo.PNG"] = std::make_error_code(c.error);
    int tries = 0;
    // The hook runs before the refusal is looked up, so clearing the map lets that same try
    // through. With one refusal, try 1 finds 1 > 1 false and is refused, and try 2 finds 2 > 1
    // true and succeeds. The name is tested first so that tries for Index.HTML are not counted.
    fs.beforeRename = [&](const std::string& from, const std::string&) {
        if (from == "Logo.PNG" && ++tries > c.refusals)
            fs.refuseRenameFrom.clear();
    };
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);

    EXPECT_EQ(tries, c.tries);
    if (c.renamed) {
        // Compared as sets, so the test does not depend on which of the two files is renamed
        // first.
        EXPECT_EQ(std::set<std::string>(sink.rows.begin(), sink.rows.end()),
                  (std::set<std::string>{"index.html", "logo.png"}));
        EXPECT_TRUE(sink.kept.empty());
        EXPECT_EQ(dir.names(), (std::set<std::string>{"index.html", "logo.png"}));
    } else {
        EXPECT_EQ(sink.rows, std::vector<std::string>{"index.html"});
        ASSERT_EQ(sink.kept, std::vector<std::string>{"Logo.PNG>logo.png"});
        EXPECT_EQ(sink.keptErrors.front(), std::make_error_code(c.error));
        EXPECT_EQ(dir.names(), (std::set<std::string>{"index.html", "Logo.PNG"}));
    }
}

// Six refusals leave the seventh try to succeed, while seven use up all the tries. The io_error
// case would succeed on a second try, so its count of 1 and the kept name show that none was made.
INSTANTIATE_TEST_SUITE_P(
    Cases, MomentaryRefusal,
    ::testing::Values(MomentCase{"busy_once", std::errc::device_or_resource_busy, 1, 2, true},
                      MomentCase{"busy_six_times", std::errc::device_or_resource_busy, 6, 7, true},
                      MomentCase{"busy_seven_times", std::errc::device_or_resource_busy, 7, 7,
                                 false},
                      MomentCase{"io_error_once", std::errc::io_error, 1, 1, false}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Two ways for a name to be held: by a twin that was renamed to it first, and by a folder that
// already has it. README.txt and readme.TXT must be two entries, as on a file system that tells
// case apart.
TEST(KeptReason, NameHeldByAnotherEntryIsTakenWithNoError) {
    TempFolder dir;
    dir.file("README.txt");
    dir.file("readme.TXT");
    dir.file("Notes.txt");
    dir.folder("notes.txt");
    // Which twin comes first, and so gets the name, depends on the listing.
    const auto listed = dir.listing();
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);

    // The listing was taken before the pass, which changes the names. The twin found earlier in it
    // gets readme.txt, and the other must be the one kept.
    const bool upperFirst = std::find(listed.begin(), listed.end(), "README.txt") <
                            std::find(listed.begin(), listed.end(), "readme.TXT");
    const std::set<std::string> kept(sink.kept.begin(), sink.kept.end());
    EXPECT_EQ(kept,
              (std::set<std::string>{upperFirst ? "readme.TXT>readme.txt" : "README.txt>readme.txt",
                                     "Notes.txt>notes.txt"}));
    EXPECT_EQ(sink.keptReasons, (std::vector<KeptReason>{KeptReason::Taken, KeptReason::Taken}));
    // A default error_code means no error: the name was taken, and no failure of the system lies
    // behind it.
    EXPECT_EQ(sink.keptErrors, (std::vector<std::error_code>{{}, {}}));
    EXPECT_EQ(sink.rows, std::vector<std::string>{"readme.txt"});
}

struct FolderCase {
    const char* label;
    // True sets the error for opening the folder, false the one for listing it.
    bool refuseOpen;
    std::errc error;
};

class FolderRefusal : public ::testing::TestWithParam<FolderCase> {};

// Both hooks answer before the real folder gives out an entry, so the pass has no file to work on.
// One error must arrive, and not a second one from carrying on after the first.
TEST_P(FolderRefusal, ReachesTheSinkAndRenamesNothing) {
    const FolderCase& c = GetParam();
    TempFolder dir;
    dir.file("Index.HTML");
    HookedFileSystem fs;
    (c.refuseOpen ? fs.refuseOpen : fs.refuseList) = std::make_error_code(c.error);
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink, fs);
    EXPECT_EQ(sink.folderErrors, std::vector<std::error_code>{std::make_error_code(c.error)});
    EXPECT_TRUE(sink.rows.empty());
    EXPECT_TRUE(sink.kept.empty());
    EXPECT_EQ(dir.names(), std::set<std::string>{"Index.HTML"});
}

// permission_denied comes up in both ways of failing, as the sink must get it alike from opening
// and from listing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRefusal,
    ::testing::Values(FolderCase{"open_denied", true, std::errc::permission_denied},
                      FolderCase{"open_not_a_folder", true, std::errc::not_a_directory},
                      FolderCase{"list_io_error", false, std::errc::io_error},
                      FolderCase{"list_denied", false, std::errc::permission_denied}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Runs on the native file system, so the errors come from the system and not from a hook. They
// must compare equal to codes of the generic category, which std::make_error_code gives for
// std::errc.
TEST(KeptReason, RealMissingFolderAndFileGiveTheSystemsError) {
    TempFolder dir;
    dir.file("Plain.TXT");
    struct {
        std::string text;
        std::errc error;
    } const cases[] = {
        {dir / "Gone", std::errc::no_such_file_or_directory},
        {dir / "Plain.TXT", std::errc::not_a_directory},
    };
    for (const auto& c : cases) {
        // A new sink for each case, or the second would still hold the first one's error.
        RecordingSink sink;
        runRenamingPass(c.text, true, 0, sink);
        EXPECT_EQ(sink.folderErrors, std::vector<std::error_code>{std::make_error_code(c.error)})
            << c.text;
    }
}

} // namespace
} // namespace velmora::test
