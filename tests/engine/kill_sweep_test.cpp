// A real pass killed before each call of one kind in turn (strace sends
// SIGKILL as the call starts), then one more pass, or an undo, over what it
// left: every file's contents exactly once, under its old or its new name,
// nothing under a temporary name, and rows only for names on disk.
#include "tests/engine/ascii_case.h"
#include "tests/engine/mounted.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::test {
namespace {

// Literal names in mixed case, one already in lower case, each file with
// contents of its own.
const std::vector<PlacedFile>& sweepFiles() {
    static const std::vector<PlacedFile> files{
        {"Index.HTML", "<p>index</p>"},
        {"LOGO.GIF", "GIF89a logo"},
        {"Mixed Case.Txt", "mixed words"},
        {"README", "read me first"},
        {"notes.MD", "# notes"},
        {"Photo 01.JPG", "\xff\xd8\xff photo"},
        {"already.txt", "already in case"},
        {"Data.CSV", "a,b\n1,2\n"},
    };
    return files;
}

// The calls a kill comes before: the rename family, links, removals, and
// every open (the record's too: strace cannot pick O_CREAT alone).
const std::vector<const char*>& sweptCalls() {
    static const std::vector<const char*> calls{"renameat", "renameat2", "linkat", "unlinkat",
                                                "openat"};
    return calls;
}

// What the follow-up command left, added up over the runs.
struct SweepTally {
    int runs = 0;
    int lost = 0;        // a file's contents nowhere, twice, or under a name it never had
    int overwritten = 0; // a file's contents gone, another's under one of its names
    int hidden = 0;      // a name under the pass's temporary mark
    int strays = 0;      // a file no planted file's contents are in (an empty placeholder)
    int falseRows = 0;   // a row for a name the folder does not hold, or in the wrong case

    bool clean() const {
        return lost == 0 && overwritten == 0 && hidden == 0 && strays == 0 && falseRows == 0;
    }
    void add(const SweepTally& other) {
        runs += other.runs;
        lost += other.lost;
        overwritten += other.overwritten;
        hidden += other.hidden;
        strays += other.strays;
        falseRows += other.falseRows;
    }
    std::string text() const {
        return "runs=" + std::to_string(runs) + " lost=" + std::to_string(lost) +
               " overwritten=" + std::to_string(overwritten) + " hidden=" + std::to_string(hidden) +
               " strays=" + std::to_string(strays) + " falseRows=" + std::to_string(falseRows);
    }
};

struct CliRun {
    int status = 0;
    std::vector<std::string> rows; // the names of the numbered rows
};

bool killedBySignal(int status) {
    // strace ends itself with the signal that ended its tracee.
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) > 128);
}

// Runs velmora-cli with `arguments`, its records in `state`, its rows read
// back through `out`; under strace, killed before call `at` of `call`,
// when a call is given.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& state,
              const std::string& out, const std::string& call = {}, int at = 0) {
    std::vector<std::string> command;
    if (!call.empty())
        command = {"strace", "-f",
                   "-o",     "/dev/null",
                   "-e",     "trace=" + call,
                   "-e",     "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(at)};
    command.push_back(VELMORA_CLI);
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t child = fork();
    if (child == 0) {
        const int rows = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(rows, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        // LeakSanitizer cannot run under a tracer.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) +
            "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& word : command)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    waitpid(child, &run.status, 0);
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            run.rows.push_back(line.substr(space + 1));
    }
    return run;
}

// Checks the folder after the follow-up command: a pass's rows must be in
// lower case; an undo's give old names, in any case.
SweepTally checkAfter(const TempFolder& dir, const std::vector<std::string>& rows, bool pass) {
    SweepTally tally;
    tally.runs = 1;
    const std::set<std::string> onDisk = dir.names();
    std::map<std::string, std::vector<std::string>> namesOf; // contents -> names
    for (const std::string& name : onDisk) {
        if (looksTemporary(name))
            ++tally.hidden;
        if (std::filesystem::is_regular_file(dir / name))
            namesOf[dir.read(name)].push_back(name);
    }
    std::set<std::string> planted;
    for (const PlacedFile& file : sweepFiles()) {
        planted.insert(file.contents);
        const std::set<std::string> own{file.name, asciiCase(file.name, true)};
        const auto found = namesOf.find(file.contents);
        if (found == namesOf.end()) {
            bool nameReused = false;
            for (const std::string& name : own)
                nameReused = nameReused || onDisk.contains(name);
            ++(nameReused ? tally.overwritten : tally.lost);
        } else if (found->second.size() != 1 || !own.contains(found->second.front())) {
            ++tally.lost;
        }
    }
    for (const auto& [contents, names] : namesOf) {
        if (!planted.contains(contents))
            tally.strays += static_cast<int>(names.size());
    }
    std::set<std::string> seen;
    for (const std::string& row : rows) {
        if (!onDisk.contains(row) || !seen.insert(row).second ||
            (pass && asciiCase(row, true) != row))
            ++tally.falseRows;
    }
    return tally;
}

class KillSweepTest : public testing::TestWithParam<const char*> {};

TEST_P(KillSweepTest, KillBeforeAnyCallThenAPassOrAnUndoLosesNothing) {
    const std::string kind = GetParam();
    TempFolder scratch; // the runs' state folders and rows, off the mount
    SweepTally afterPass;
    SweepTally afterUndo;
    std::string kills;
    int run = 0;
    for (const std::string call : sweptCalls()) {
        int fired = 0;
        // Until the kill no longer fires: the pass made fewer such calls.
        for (int at = 1; at <= 200; ++at) {
            bool ended = false;
            for (const bool undo : {false, true}) {
                VELMORA_MOUNTED_FOLDER(dir, kind);
                for (const PlacedFile& file : sweepFiles())
                    dir.write(file.name, file.contents);
                const std::string state = scratch / ("state-" + std::to_string(++run));
                const std::string rows = scratch / "rows";
                const CliRun killed = runCli({dir.path(), "lower"}, state, rows, call, at);
                if (!killedBySignal(killed.status)) {
                    ended = true;
                    break;
                }
                const CliRun next = undo ? runCli({"--undo", dir.path()}, state, rows)
                                         : runCli({dir.path(), "lower"}, state, rows);
                const SweepTally tally = checkAfter(dir, next.rows, !undo);
                EXPECT_TRUE(tally.clean())
                    << kind << ": killed before " << call << " #" << at << ", then "
                    << (undo ? "an undo" : "a pass") << ": " << tally.text();
                (undo ? afterUndo : afterPass).add(tally);
            }
            if (ended)
                break;
            fired = at;
        }
        kills += " " + call + "=" + std::to_string(fired);
    }
    std::printf("TALLY %s kill-sweep pass-after-kill %s\n", kind.c_str(), afterPass.text().c_str());
    std::printf("TALLY %s kill-sweep undo-after-kill %s\n", kind.c_str(), afterUndo.text().c_str());
    std::printf("TALLY %s kill-sweep calls killed before:%s\n", kind.c_str(), kills.c_str());
    EXPECT_TRUE(afterPass.clean()) << afterPass.text();
    EXPECT_TRUE(afterUndo.clean()) << afterUndo.text();
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KillSweepTest,
                         testing::Values("ext4", "exfat", "sshfs", "rclone_off", "rclone_writes"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
} // namespace velmora::test
