// One table of scenarios on every mounted file system, real processes for the
// races, and the tally of what each scenario found.
#include "engine/dry_run.h"
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"
#include "tests/engine/mounted.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/written_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {
namespace {

using engine::folderCount;
using engine::runDryRun;
using engine::runRenamingPass;

class MountedTest : public testing::TestWithParam<test::MountKind> {
protected:
    std::string kind() const { return GetParam().name; }
    bool ignoresCase() const { return GetParam().ignoresCase; }

    static void report(const std::string& what, const Tally& tally) {
        std::printf("TALLY %s %s %s\n", GetParam().name, what.c_str(), tally.text().c_str());
        EXPECT_TRUE(tally.clean()) << what << ": " << tally.text();
    }
};

std::vector<PlacedFile> makeFiles(const TempFolder& dir, const std::vector<std::string>& names) {
    std::vector<PlacedFile> files;
    for (const std::string& name : names) {
        files.push_back({name, "contents of " + name + " #" + std::to_string(files.size())});
        dir.write(name, files.back().contents);
    }
    return files;
}

std::vector<std::string> mixedNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back((i % 2 ? "File" : "pHoTo") + std::to_string(i) + (i % 3 ? ".TXT" : ".Jpg"));
    return names;
}

// Runs velmora-cli on the folder; returns its pid, already running.
pid_t startCli(const std::string& folder, bool lowerMode) {
    const char* cli = VELMORA_CLI;
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(cli, cli, folder.c_str(), lowerMode ? "lower" : "upper", nullptr);
        _exit(127);
    }
    return child;
}

// Runs velmora-cli on the folder under strace, with `inject` (an strace
// fault: a delay or a signal at a chosen call); returns its pid, running.
pid_t startCliUnderStrace(const std::string& folder, bool lowerMode, const std::string& calls,
                          const std::string& inject, const std::vector<std::string>& paths = {}) {
    const char* cli = VELMORA_CLI;
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // LeakSanitizer cannot run under a tracer; the sanitizer build's
        // program would fail at its exit.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) +
            "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        // -P: only the calls that name one of `paths` are traced, counted
        // and tampered with.
        std::vector<std::string> words{"strace", "-f", "-o", "/dev/null"};
        for (const std::string& path : paths) {
            words.push_back("-P");
            words.push_back(path);
        }
        words.insert(words.end(), {"-e", "trace=" + calls, "-e", "inject=" + inject, cli, folder,
                                   lowerMode ? "lower" : "upper"});
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp("strace", argv.data());
        _exit(127);
    }
    return child;
}

bool hasTemporary(const TempFolder& dir) {
    for (const std::string& name : dir.names()) {
        if (test::looksTemporary(name))
            return true;
    }
    return false;
}

int waitFor(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_P(MountedTest, LowerAndUpperKeepEveryFileAndListWhatIsOnDisk) {
    for (const bool lowerMode : {true, false}) {
        VELMORA_MOUNTED_FOLDER(dir, kind());
        const auto files = makeFiles(
            dir, {"Index.HTML", "logo.gif", "LOGO2.GIF", "Mixed Case.Css", "already", "ALREADY2"});
        dir.folder("Images");
        const auto before = test::namesByContents(dir);
        RecordingSink sink;
        runRenamingPass(dir.path(), lowerMode, 0, sink);

        Tally tally = checkFolder(dir, files, &sink.rows, lowerMode, &before);
        for (const PlacedFile& file : files) {
            if (dir.read(asciiCase(file.name, lowerMode)) != file.contents ||
                !dir.names().contains(asciiCase(file.name, lowerMode)))
                ++tally.foreign;
        }
        EXPECT_EQ(sink.rows.size(), files.size());
        EXPECT_TRUE(dir.names().contains("Images"));
        report(lowerMode ? "lower" : "upper", tally);
    }
}

TEST_P(MountedTest, CollisionKeepsBothFilesByteForByte) {
    VELMORA_MOUNTED_FOLDER(dir, kind());
    std::vector<PlacedFile> files;
    if (kind() == "smb") {
        // Only the server's side can hold two names that the share sees as
        // one; reached through the share, either may answer.
        const std::string store =
            test::sambaStore() + "/" + std::filesystem::path(dir.path()).filename().string();
        files = {{"README.TXT", "upper \x01\xff bytes"}, {"readme.txt", "lower \x02\xfe bytes"}};
        for (const auto& file : files)
            std::ofstream(store + "/" + file.name, std::ios::binary) << file.contents;
    } else if (ignoresCase()) {
        files = makeFiles(dir, {"README.TXT"});
        // The second spelling must not replace the first: made exclusively.
        const int fd = open((dir / "readme.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        EXPECT_LT(fd, 0) << "the file system should see one name";
        if (fd >= 0)
            close(fd);
    } else {
        files = {{"README.TXT", "upper \x01\xff bytes"}, {"readme.txt", "lower \x02\xfe bytes"}};
        for (const auto& file : files)
            dir.write(file.name, file.contents);
    }
    for (const bool lowerMode : {true, false}) {
        const auto before = test::namesByContents(dir);
        RecordingSink sink;
        runRenamingPass(dir.path(), lowerMode, 0, sink);
        report(std::string("collision ") + (lowerMode ? "lower" : "upper"),
               checkFolder(dir, files, &sink.rows, lowerMode, &before));
    }
}

TEST_P(MountedTest, UserFilesNamedLikeTemporaryNamesAreLeftAlone) {
    VELMORA_MOUNTED_FOLDER(dir, kind());
    // Hidden, and its check does not match what it carries.
    const std::string lookalike = ".~velmora-1-0-l-00000000~Keep.TXT";
    dir.write(lookalike, "lookalike");
    dir.write("~velmora0.tmp", "old style");
    const auto files = makeFiles(dir, {"A.TXT", "b.txt"});
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(dir.read(lookalike), "lookalike");
    EXPECT_EQ(dir.read("~velmora0.tmp"), "old style");
    EXPECT_EQ(dir.read("a.txt"), files[0].contents);
    EXPECT_EQ(dir.names().size(), 4u);
}

TEST_P(MountedTest, LeftoverOfAKilledPassIsFinishedOrUndone) {
    VELMORA_MOUNTED_FOLDER(dir, kind());
    // As a pass killed between its two steps leaves them: one whose new name
    // is free, and, where the old and new names are two, one whose new name
    // another file took meanwhile.
    std::vector<PlacedFile> files{{"Free.TXT", "free"}};
    dir.write(std::string(written::kFree.name), "free");
    if (!ignoresCase()) {
        files.push_back({"Taken.TXT", "taken"});
        files.push_back({"taken.txt", "the other file"});
        dir.write(std::string(written::kTakenSecond.name), "taken");
        dir.write("taken.txt", "the other file");
    }
    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);
    EXPECT_EQ(dir.read("free.txt"), "free");
    if (!ignoresCase()) {
        EXPECT_EQ(dir.read("Taken.TXT"), "taken");
        EXPECT_EQ(dir.read("taken.txt"), "the other file");
    }
    report("leftover", checkFolder(dir, files));
}

TEST_P(MountedTest, TwoPassesAtOnceLoseNothing) {
    constexpr int kRuns = 5;
    Tally total;
    for (int run = 0; run < kRuns; ++run) {
        VELMORA_MOUNTED_FOLDER(dir, kind());
        const auto files = makeFiles(dir, mixedNames(60));
        const pid_t lower = startCli(dir.path(), true);
        const pid_t upper = startCli(dir.path(), false);
        EXPECT_EQ(waitFor(lower), 0);
        EXPECT_EQ(waitFor(upper), 0);
        total.add(checkFolder(dir, files));
        // The later pass counted after the earlier one ended, so every file
        // is in one case: none kept its case for the cap.
        int lowered = 0;
        int raised = 0;
        for (const PlacedFile& file : files) {
            lowered += dir.names().contains(asciiCase(file.name, true));
            raised += dir.names().contains(asciiCase(file.name, false));
        }
        EXPECT_TRUE(lowered == static_cast<int>(files.size()) ||
                    raised == static_cast<int>(files.size()))
            << "run " << run << ": " << lowered << " lower, " << raised << " upper";
    }
    report("two at once", total);
}

TEST_P(MountedTest, KillAtRandomMomentsThenOneMorePassLosesNothing) {
    constexpr int kKills = 12;
    std::mt19937 random(12345);
    VELMORA_MOUNTED_FOLDER(dir, kind());
    const auto files = makeFiles(dir, mixedNames(80));
    Tally total;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = startCli(dir.path(), kill % 2 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        waitFor(child);
        Tally after = checkFolderAfterKill(dir, files);
        after.stranded = 0; // a kill may leave some, for the next pass
        total.add(after);
    }
    // With the count as its cap, as the console program and the window
    // give it: the files that recovery brings back must not fall outside.
    const auto before = test::namesByContents(dir);
    RecordingSink sink;
    runRenamingPass(dir.path(), true, folderCount(dir.path()).count, sink);
    total.add(checkFolder(dir, files, &sink.rows, true, &before));
    // Each file under its new name; or, where a kill left an empty
    // placeholder that no record shows as the pass's own (a kill between
    // making it and recording it), and which recovery therefore leaves
    // alone, under a visible name that says why.
    const auto now = test::namesByContents(dir);
    for (const PlacedFile& file : files) {
        const auto found = now.find(file.contents);
        ASSERT_NE(found, now.end()) << file.name;
        EXPECT_TRUE(found->second == asciiCase(file.name, true) ||
                    (setAsideFrom(found->second, file.name) &&
                     dir.read(asciiCase(file.name, true)).empty()))
            << file.name << " is " << found->second;
    }
    report("kills then a pass", total);
}

// Another program makes the new name, exclusively, while the pass is between
// its steps: strace holds the pass for 300 ms after the first call of each
// kind that names the file (the refusing rename, the link, the placeholder,
// the rename to a temporary name or over the placeholder), as a descheduled
// process would be held, and the other program tries as soon as the folder
// shows a change. Nothing is replaced, and ours ends under its old or new
// name or a visible set-aside name, never hidden.
TEST_P(MountedTest, AnotherProcessTakingTheNameWhileTheFileIsAwayReplacesNothing) {
    constexpr int kRuns = 3;
    Tally total;
    for (int run = 0; run < kRuns; ++run) {
        VELMORA_MOUNTED_FOLDER(dir, kind());
        dir.write("ReadMe.TXT", "ours #" + std::to_string(run));
        const std::set<std::string> start = dir.names();
        const pid_t child = startCliUnderStrace(
            dir.path(), true, "renameat,renameat2,linkat,openat",
            "renameat,renameat2,linkat,openat:delay_exit=300000:when=1",
            {dir / "ReadMe.TXT", dir / "readme.txt", "ReadMe.TXT", "readme.txt"});
        bool made = false;
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 5000 && !ended; ++wait) {
            if (dir.names() != start) {
                const int fd =
                    open((dir / "readme.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (fd >= 0) {
                    made = write(fd, "theirs", 6) == 6;
                    close(fd);
                }
                break;
            }
            ended = waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Where their file came first, ours kept its name or was set aside,
        // and the console program says so by its exit status.
        if (!ended)
            status = waitFor(child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), made ? 1 : 0);
        std::vector<PlacedFile> files{{"ReadMe.TXT", "ours #" + std::to_string(run)}};
        if (made)
            files.push_back({"readme.txt", "theirs"});
        Tally tally = checkFolder(dir, files);
        if (made) {
            EXPECT_EQ(dir.read("readme.txt"), "theirs") << "their file was replaced";
        }
        total.add(tally);
        // A set-aside file is an ordinary file to the next pass.
        RecordingSink next;
        runRenamingPass(dir.path(), true, 0, next);
        total.add(checkFolder(dir, files, &next.rows, true));
    }
    report("intruder while away (strace delay)", total);
}

// A kill between the link of the new name and the removal of the old one
// (strace sends SIGKILL as the removal of the old name starts): one file
// under both names, no temporary name; then one more pass leaves one name,
// the right one, with the right contents. Only where links serve as the
// refusing rename.
TEST_P(MountedTest, KillBetweenLinkAndRemovalThenOneMorePassLeavesOneName) {
    if (kind() != "sshfs" && kind() != "bindfs" && kind() != "ntfs")
        GTEST_SKIP() << "the rename refuses by itself or there are no links on " << kind();
    Tally total;
    for (const int at : {1, 2, 5}) {
        VELMORA_MOUNTED_FOLDER(dir, kind());
        const auto files = makeFiles(dir, mixedNames(6));
        std::vector<std::string> oldNames;
        for (const PlacedFile& file : files) {
            oldNames.push_back(file.name);
            oldNames.push_back(dir / file.name);
        }
        const pid_t child =
            startCliUnderStrace(dir.path(), true, "unlinkat",
                                "unlinkat:signal=SIGKILL:when=" + std::to_string(at), oldNames);
        waitFor(child);
        EXPECT_FALSE(hasTemporary(dir));
        EXPECT_EQ(dir.names().size(), files.size() + 1) << "the kill came between the two calls";
        total.add(checkFolderAfterKill(dir, files));
        RecordingSink sink;
        const auto before = test::namesByContents(dir);
        runRenamingPass(dir.path(), true, 0, sink);
        total.add(checkFolder(dir, files, &sink.rows, true, &before));
        EXPECT_EQ(dir.names().size(), files.size());
        for (const PlacedFile& file : files)
            EXPECT_EQ(dir.read(asciiCase(file.name, true)), file.contents);
    }
    report("kill between link and removal", total);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, MountedTest, testing::ValuesIn(test::mountTable()),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace velmora::test

namespace velmora::test {
namespace {

// A folder that cannot be written: nothing changes, and no row is given, not
// even for a name already in case, since renaming it to itself would fail.
class ReadOnlyTest : public testing::TestWithParam<const char*> {};

TEST_P(ReadOnlyTest, NothingChangesAndNoRowIsGiven) {
    const std::string root = test::mountedFolder(GetParam());
    if (root.empty()) {
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true")
            FAIL() << GetParam() << " is not mounted";
        GTEST_SKIP() << GetParam() << " is not mounted";
    }
    const std::string folder = root + "/case";
    const std::set<std::string> names{".",        "..",  ".Hidden",    "Index.HTML",
                                      "LOGO.GIF", "Sub", "already.txt"};
    for (const bool lowerMode : {true, false}) {
        RecordingSink planned;
        runDryRun(folder, lowerMode, 0, planned);
        RecordingSink sink;
        runRenamingPass(folder, lowerMode, 0, sink);
        EXPECT_TRUE(sink.events.empty()) << GetParam() << ": " << sink.events.size() << " events";
        // The dry run says what the pass does, and why.
        EXPECT_EQ(planned.events, sink.events) << GetParam();
        EXPECT_EQ(planned.kept, sink.kept) << GetParam();
        EXPECT_EQ(planned.keptErrors, sink.keptErrors) << GetParam();
        std::set<std::string> now;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            now.insert(entry.path().filename().string());
        now.insert(".");
        now.insert("..");
        EXPECT_EQ(now, names);
    }
    EXPECT_EQ(folderCount(folder).count, 3);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, ReadOnlyTest, testing::ValuesIn(test::readOnlyTable()),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
} // namespace velmora::test
