/*
 * Runs the renaming pass on real temporary folders and compares the names on disk, the file
 * contents and the reported events with what was expected. The table-driven test reads the
 * folder's order before the pass and derives from it which files are renamed and in what order
 * their rows come. Separate tests cover taken names, the folder path's own spelling, relative and
 * empty paths, and a folder that cannot be listed. Files mostly hold the name they were created
 * with, so a swapped or overwritten file shows in its content.
 */
#include "engine/internal/folder_text.h"
#include "engine/renaming_pass.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/no_folder_file_system.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/temp_folder.h"

#include "tests/engine/ascii_case.h"
#include "tests/engine/case_name.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace velmora::test {
namespace {

using engine::runRenamingPass;

// The folder's regular files not starting with a dot, in readdir's order.
std::vector<std::string> listingOrder(const std::string& path) {
    // The result predicts the pass's order only if nothing changes the folder in between. A folder
    // that cannot be opened gives an empty list.
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            // Relies on the file system filling in d_type; the folder, the fifo and the dot file
            // that the tests add are dropped here.
            if (entry->d_type == DT_REG && entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

// The list is shown once, before the first row, and not at all when there are no rows: {"a.txt"}
// gives "<show>", "a.txt", while {} gives {}.
std::vector<std::string> expectedEvents(const std::vector<std::string>& rows) {
    std::vector<std::string> events;
    if (!rows.empty())
        events.emplace_back("<show>");
    events.insert(events.end(), rows.begin(), rows.end());
    return events;
}

struct PassCase {
    const char* name;
    std::vector<std::string> files;
    bool lowerMode;
    // Passed to the pass as its cap. In the table 0 does not mean "none": the case "upper" passes
    // 0 and has 3 files renamed.
    std::int32_t foundCount;
    std::size_t renamed; // how many files, in listing order, the pass renames
};

class RenamingPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(RenamingPassTest, RenamesPlainFilesInListingOrderUpToTheCap) {
    const PassCase& c = GetParam();
    TempFolder dir;
    // These three entries must come through untouched: a folder, a hidden file and a fifo, each
    // with letters that the lower mode would change.
    dir.folder("Images");
    dir.file(".HTACCESS");
    dir.fifo("Pipe");
    for (const auto& name : c.files)
        dir.file(name);
    // Has to be read before the pass, because renaming replaces the names and may change the
    // order.
    const auto order = listingOrder(dir.path());

    RecordingSink sink;
    runRenamingPass(dir.path(), c.lowerMode, c.foundCount, sink);

    std::vector<std::string> rows;
    // Starts with the skipped entries and gains one name per plain file, so the final comparison
    // also catches stray temporary names.
    std::set<std::string> onDisk{"Images", ".HTACCESS", "Pipe"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const bool renamed = i < c.renamed;
        // Files past the expected number keep their old name. With order {"Index.HTML",
        // "logo.GIF"}, renamed 2 and lower mode, the rows are "index.html" and "logo.gif".
        const std::string now = renamed ? asciiCase(order[i], c.lowerMode) : order[i];
        if (renamed)
            rows.push_back(now);
        onDisk.insert(now);
        EXPECT_EQ(dir.read(now), order[i]) << "content follows the file";
    }
    EXPECT_EQ(sink.events, expectedEvents(rows));
    EXPECT_EQ(dir.names(), onDisk);
}

// A name already in the wanted case still gives a row. The longest name is 251 + 4 = 255 bytes,
// which leaves no room for a temporary name that carries it, so it has to be renamed without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenamingPassTest,
    testing::Values(PassCase{"web_folder_lower", {"Index.HTML", "logo.GIF"}, true, 2, 2},
                    PassCase{"upper", {"Index.HTML", "logo.gif", "Mixed.Css"}, false, 0, 3},
                    PassCase{
                        "already_in_case_still_listed", {"index.html", "logo.gif"}, true, 0, 2},
                    PassCase{"no_plain_files", {}, true, 0, 0},
                    PassCase{"non_utf8_name", {"Caf\xC9-\xFF.TXT", "\x80\x81Z"}, true, 0, 2},
                    PassCase{"longest_name", {std::string(251, 'N') + ".TXT"}, true, 0, 1},
                    PassCase{"backslash_is_a_name_byte", {"A\\B.TXT"}, true, 0, 1}),
    test::CaseName());

TEST(RenamingPass, NeverOverwritesAnEntryHoldingTheNewName) {
    // Lower mode has two collisions: README.TXT meets a file and Notes.TXT meets a folder. Upper
    // mode has one, readme.txt against README.TXT, while NOTES.TXT is free.
    for (const bool lowerMode : {true, false}) {
        TempFolder dir;
        dir.write("README.TXT", "upper content");
        dir.write("readme.txt", "lower content");
        dir.write("Notes.TXT", "notes");
        dir.folder("notes.txt"); // a folder holds the lower name
        const auto order = listingOrder(dir.path());

        RecordingSink sink;
        runRenamingPass(dir.path(), lowerMode, 0, sink);

        EXPECT_EQ(dir.read("README.TXT"), "upper content");
        EXPECT_EQ(dir.read("readme.txt"), "lower content");
        if (lowerMode) {
            EXPECT_EQ(dir.read("Notes.TXT"), "notes");
            // readme.txt is already in case and so still gets its row; the two blocked files get
            // none.
            EXPECT_EQ(sink.events, expectedEvents({"readme.txt"}));
            EXPECT_EQ(dir.names(), (std::set<std::string>{"README.TXT", "readme.txt", "Notes.TXT",
                                                          "notes.txt"}));
        } else {
            EXPECT_EQ(dir.read("NOTES.TXT"), "notes");
            // README.TXT is listed as already in case; rows follow the listing.
            std::vector<std::string> rows;
            for (const auto& name : order) {
                if (name == "README.TXT" || name == "Notes.TXT")
                    rows.push_back(asciiCase(name, false));
            }
            EXPECT_EQ(sink.events, expectedEvents(rows));
            EXPECT_EQ(dir.names(), (std::set<std::string>{"README.TXT", "readme.txt", "NOTES.TXT",
                                                          "notes.txt"}));
        }
    }
}

TEST(RenamingPass, KeepsTheFolderTextAsGiven) {
    // Mapping the whole path would land in the sibling "site".
    TempFolder dir;
    // Both spellings must be able to exist side by side, so the temporary folder has to be on a
    // case-sensitive file system.
    dir.folder("Site");
    dir.folder("site");
    dir.file("Site/A.TXT");
    RecordingSink sink;
    runRenamingPass(dir / "Site", true, 0, sink);
    EXPECT_EQ(sink.rows, std::vector<std::string>{"a.txt"});
    // The content is the name as it was given to file(), folder part included.
    EXPECT_EQ(dir.read("Site/a.txt"), "Site/A.TXT");
    EXPECT_TRUE(dir.names("site").empty());
}

TEST(RenamingPass, RelativeTextIsReadAgainstTheWorkingFolderAndEmptyTextRenamesNothing) {
    TempFolder dir;
    dir.folder("Web");
    dir.file("Web/A.TXT");
    dir.file("B.TXT");
    // The working folder belongs to the whole process, so it is saved here and put back before the
    // checks and before the temporary folder is removed.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());

    // An empty text opens no folder at all: were it to, the file system
    // below fails the test and refuses, so no real pass runs over the root.
    test::NoFolderFileSystem none;
    RecordingSink empty;
    runRenamingPass("", true, 0, empty, none);
    RecordingSink relative;
    runRenamingPass("Web", true, 0, relative);

    std::filesystem::current_path(previous);
    EXPECT_EQ(none.opened, std::vector<std::string>{});
    EXPECT_TRUE(empty.events.empty());
    EXPECT_TRUE(empty.folderErrors.empty());
    EXPECT_EQ(dir.read("B.TXT"), "B.TXT");
    EXPECT_EQ(relative.rows, std::vector<std::string>{"a.txt"});
}

TEST(RenamingPass, FolderWithoutReadPermissionRenamesNothing) {
    TempFolder dir;
    // mkdtemp makes the folder for its owner alone; without this the child, running as another
    // user, could not even reach Locked.
    chmod(dir.path().c_str(), 0755);
    dir.folder("Locked");
    dir.file("Locked/A.TXT");
    dir.file("Locked/B.TXT");
    chmod((dir / "Locked").c_str(), 0311); // may enter and write, may not list

    // Root reads every folder, so the pass runs as nobody in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to be given up first: once setuid has dropped root, setgid would no longer
        // be permitted.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        RecordingSink sink;
        runRenamingPass(dir / "Locked", true, 0, sink);
        // _exit skips destructors, so the child's copy of dir does not delete the folder the
        // parent still needs. Exit code 0 means no events, 1 means some, and 2 means the user
        // could not be changed.
        _exit(sink.events.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Listing has to be allowed again before names() looks, since it returns an empty set for a
    // folder it cannot open.
    chmod((dir / "Locked").c_str(), 0755);
    EXPECT_EQ(dir.names("Locked"), (std::set<std::string>{"A.TXT", "B.TXT"}));
}

} // namespace
} // namespace velmora::test
