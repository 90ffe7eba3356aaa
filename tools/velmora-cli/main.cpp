// Renames every plain file of a folder to lower or upper case from the
// command line, prints the renamed files as numbered rows, and tells on
// standard error which files kept their names, and why.
#include "engine/dry_run.h"
#include "engine/renaming_pass.h"
#include "engine/tree_pass.h"
#include "engine/undo.h"
#include "tools/velmora-cli/progress_line.h"
#include "tools/velmora-cli/quoting.h"
#include "tools/velmora-cli/version.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include "engine/platform/wtf8.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

using velmora::cli::needsQuoting;
using velmora::cli::quotedName;

constexpr const char* kProgram = "velmora-cli";

// Exit statuses. util-linux's rename also tells "all" from "some", with
// other numbers: 1 there when every rename failed, 2 when some did, 4 when
// nothing was renamed. Here 1 is any file kept, some or all.
constexpr int kAllRenamed = 0;
constexpr int kSomeKept = 1;
constexpr int kTrouble = 2; // a usage error, or the folder or output failed

constexpr const char* kUsage = R"(Usage: velmora-cli [OPTION]... FOLDER lower|upper
  or:  velmora-cli [OPTION]... --undo FOLDER
Rename every plain file in FOLDER to all lower case or all upper case, and
print the renamed files as numbered rows.

  -r, --recursive        rename the plain files of every folder below FOLDER
                           too; rows are paths relative to FOLDER
      --folders          with -r, rename the folders below FOLDER too, each
                           after its contents; FOLDER keeps its name
  -x, --one-file-system  with -r, stay on FOLDER's file system
  -n, --dry-run   list what would be renamed and kept; change nothing
  -u, --undo      take back the last pass over FOLDER not yet taken back
                    (run again, the one before), a whole tree pass
                    included, and print the restored names as numbered rows
  -0, --null      end each row with NUL, not newline, and write names as
                    they are
  -q, --quiet     show no progress line
  -h, --help      display this help and exit
      --version   output version information and exit

Folders, hidden files and the folder itself keep their names. With -r,
links to folders are never followed and hidden folders are not entered; a
folder below that cannot be read is named on standard error, with the reason,
and the rest goes on. A file whose
new name another entry already holds is never overwritten: it keeps its name,
and a line on standard error says so, as does any other refusal.
By default a name holding a control character is quoted as ls quotes it.
A pass that takes more than a second shows how far it is on one line of
standard error, when that is a terminal.

Before its first rename, every pass writes a record of each file's old and
new name to $XDG_STATE_HOME/velmora (by default ~/.local/state/velmora;
%LOCALAPPDATA%\Velmora on Windows); the last 20 records of each folder are
kept. An undo gives each file back its recorded name, byte for byte, but only
where the same file is still under the name the pass gave it and its old
name is free; any other file keeps its name, with a line saying why.

Example: velmora-cli -r --folders site lower
renames site/Index.HTML, site/IMG/Logo.PNG and site/IMG to index.html,
img/logo.png and img.

Exit status:
 0  every file that needed a new name got it
 1  some files (or, with -r, folders below FOLDER) kept their names
 2  usage error, the folder could not be opened or read, or output failed
)";

#ifdef _WIN32
// The arguments as the system holds them, in UTF-16, turned into WTF-8: the
// ANSI ones cannot hold every folder's name.
std::vector<std::string> wideArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(velmora::engine::platform::narrow(wide[i]));
        LocalFree(wide);
    }
    return arguments;
}

// A console shows UTF-16 whatever its code page; a pipe or a file gets the
// names' own bytes, UTF-8.
bool writeToConsole(std::FILE* stream, std::string_view text) {
    const HANDLE out = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode))
        return false;
    std::fflush(stream);
    const std::wstring wide = velmora::engine::platform::widen(text);
    DWORD written = 0;
    return WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}
#endif

void write(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    if (writeToConsole(stream, text))
        return;
#endif
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Standard error's width in columns when it is a terminal; nothing when it
// is a pipe or a file, which get no progress line.
std::optional<std::size_t> terminalWidth() {
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return std::nullopt;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
    if (!isatty(STDERR_FILENO))
        return std::nullopt;
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return std::size_t{0};
    return std::size_t{size.ws_col};
#endif
}

// One line on standard error, after the program's name.
void complain(std::string_view text) {
    write(stderr, std::string(kProgram) + ": " + std::string(text) + "\n");
}

int usageError(std::string_view text) {
    complain(text);
    write(stderr, std::string("Try '") + kProgram + " --help' for more information.\n");
    return kTrouble;
}

// The system's own words for an error, the same on every platform for the
// errors POSIX names (a Windows code maps onto its POSIX meaning first).
std::string reasonText(std::error_code error) {
    return error.default_error_condition().message();
}

class ConsoleSink final : public velmora::engine::TreeSink {
public:
    ConsoleSink(std::string_view folder, bool nulRows, velmora::cli::ProgressLine* progress)
        : folder_(folder), nulRows_(nulRows), rows_(new char[kBuffer]), progress_(progress) {}

    // Rows gather in one buffer and leave in large writes: one write call
    // per row would cost more than the rename itself.
    void appendRow(std::string_view name) override {
        char* at = rows_.get() + used_;
        at = std::to_chars(at, at + 24, ++row_).ptr;
        *at++ = ' ';
        used_ = static_cast<std::size_t>(at - rows_.get());
        // Raw bytes in the system's encoding: with -0, written unchanged.
        if (nulRows_ || !needsQuoting(name))
            put(name);
        else
            put(quotedName(name));
        rows_[used_++] = nulRows_ ? '\0' : '\n';
        if (used_ >= kFlushAt)
            flushRows();
    }
    void takeRows(velmora::engine::NameList&& rows) override {
        for (std::size_t i = 0; i < rows.size(); ++i)
            appendRow(rows[i]);
    }
    void flushRows() {
        if (used_ == 0)
            return;
        // Standard output may be the same terminal.
        clearProgress();
        write(stdout, std::string_view(rows_.get(), used_));
        used_ = 0;
    }
    void showList() override {}

    void progress(std::size_t done, std::size_t total) override {
        if (progress_ != nullptr)
            progress_->update(done, total, velmora::cli::ProgressLine::Clock::now());
    }
    void enteringFolder(std::string_view relative) override {
        if (progress_ != nullptr)
            progress_->showFolder(quotedName(std::string(folder_) +
                                             (folder_.ends_with('/') ? "" : "/") +
                                             std::string(relative)));
    }
    void clearProgress() {
        if (progress_ != nullptr)
            progress_->clear();
    }

    void keptFile(const velmora::engine::KeptFile& file) override {
        kept_ = true;
        const std::string reason = file.reason == velmora::engine::KeptReason::Taken
                                       ? quotedName(file.newName) + " is held by another entry"
                                   : file.reason == velmora::engine::KeptReason::Changed
                                       ? "not the file the pass renamed, or gone, since the pass"
                                   : file.reason == velmora::engine::KeptReason::Forgotten
                                       ? "its record is gone, dropped after later passes over "
                                         "this folder"
                                       : reasonText(file.error);
        say("kept " + quotedName(file.name) + ": " + reason);
    }

    // A file that could take neither its new name nor its old one, now
    // under a visible name that says so; it did not get the asked case.
    void setAside(std::string_view oldName, std::string_view now,
                  std::string_view reason) override {
        kept_ = true;
        say("set aside " + quotedName(oldName) + " as " + quotedName(now) + ": " +
            std::string(reason));
    }

    void recordFailed(std::string_view folder, std::error_code error) override {
        const std::string text =
            "cannot keep a record in " +
            (folder.empty() ? std::string("the state folder") : quotedName(folder)) + ": " +
            reasonText(error) + "; this pass cannot be taken back";
        // A pass over a tree meets the same trouble in every folder: once.
        if (recordTroubles_.insert(text).second)
            say(text);
    }

    void stranded(std::string_view oldName, std::string_view now, std::error_code error) override {
        kept_ = true;
        say("stopped: " + quotedName(oldName) + " is left as " + quotedName(now) + ": " +
            reasonText(error) + "; the next pass or an undo brings it back");
    }

    void nothingToUndo() override {
        failed_ = true;
        say(quotedName(folder_) + ": no pass over this folder to take back");
    }

    void folderFailed(std::error_code error) override {
        failed_ = true;
        say(quotedName(folder_) + ": " + reasonText(error));
    }

    bool kept() const { return kept_; }
    bool failed() const { return failed_; }

private:
    void say(std::string_view text) {
        clearProgress();
        complain(text);
    }

    // A row that does not fit before the flush goes out on its own.
    void put(std::string_view text) {
        if (used_ + text.size() + 1 > kBuffer) {
            flushRows();
            write(stdout, text);
            return;
        }
        std::memcpy(rows_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    static constexpr std::size_t kFlushAt = 64 * 1024;
    // Past the flush mark: room for a number, and a name up to 4 KiB.
    static constexpr std::size_t kBuffer = kFlushAt + 24 + 4096 + 1;

    std::string_view folder_;
    bool nulRows_;
    std::unique_ptr<char[]> rows_;
    velmora::cli::ProgressLine* progress_;
    std::size_t used_ = 0;
    std::uint32_t row_ = 0;
    bool kept_ = false;
    bool failed_ = false;
    std::set<std::string> recordTroubles_;
};

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const std::vector<std::string> arguments = wideArguments();
    std::vector<char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    if (!pointers.empty()) {
        argc = static_cast<int>(pointers.size());
        pointers.push_back(nullptr);
        argv = pointers.data();
    }
#endif
    enum { kVersion = 256, kFolders };
    static const option kOptions[] = {
        {"dry-run", no_argument, nullptr, 'n'},
        {"null", no_argument, nullptr, '0'},
        {"undo", no_argument, nullptr, 'u'},
        {"help", no_argument, nullptr, 'h'},
        {"quiet", no_argument, nullptr, 'q'},
        {"version", no_argument, nullptr, kVersion},
        {"recursive", no_argument, nullptr, 'r'},
        {"folders", no_argument, nullptr, kFolders},
        {"one-file-system", no_argument, nullptr, 'x'},
        {nullptr, no_argument, nullptr, 0},
    };
    bool dryRun = false;
    bool undo = false;
    bool nulRows = false;
    bool quiet = false;
    bool recursive = false;
    velmora::engine::TreeOptions tree;
    // getopt's own messages would name argv[0], which on Windows is a path.
    opterr = 0;
    for (;;) {
        const int option = getopt_long(argc, argv, "n0uqhrx", kOptions, nullptr);
        if (option == -1)
            break;
        switch (option) {
        case 'n':
            dryRun = true;
            break;
        case '0':
            nulRows = true;
            break;
        case 'u':
            undo = true;
            break;
        case 'q':
            quiet = true;
            break;
        case 'r':
            recursive = true;
            break;
        case kFolders:
            tree.folders = true;
            break;
        case 'x':
            tree.oneFileSystem = true;
            break;
        case 'h':
            write(stdout, kUsage);
            return std::fflush(stdout) == 0 ? kAllRenamed : kTrouble;
        case kVersion:
            write(stdout, std::string(kProgram) + " (Velmora) " + VELMORA_CLI_VERSION + "\n");
            return std::fflush(stdout) == 0 ? kAllRenamed : kTrouble;
        default:
            if (optopt != 0)
                return usageError(std::string("invalid option -- '") + static_cast<char>(optopt) +
                                  "'");
            return usageError(std::string("unrecognized option '") + argv[optind - 1] + "'");
        }
    }
    // An undo takes back whatever the pass was: a tree pass's record says so.
    if ((tree.folders || tree.oneFileSystem) && !recursive && !undo)
        return usageError(std::string(tree.folders ? "--folders" : "--one-file-system") +
                          " needs -r, --recursive");
    const int operands = argc - optind;
    if (undo) {
        if (operands < 1)
            return usageError("missing operand");
        if (operands > 1)
            return usageError("extra operand '" + quotedName(argv[optind + 1]) + "'");
    } else if (operands < 2)
        return usageError(operands == 0 ? "missing operand" : "missing mode: lower or upper");
    if (operands > 2)
        return usageError("extra operand '" + quotedName(argv[optind + 2]) + "'");
    const std::string_view folder = argv[optind];
    const std::string_view mode = undo ? "lower" : argv[optind + 1];
    if (mode != "lower" && mode != "upper")
        return usageError("invalid mode '" + quotedName(mode) + "'; use lower or upper");

    std::optional<velmora::cli::ProgressLine> progress;
    if (const auto width = terminalWidth(); width && !quiet)
        progress.emplace([](std::string_view text) { write(stderr, text); }, quotedName(folder),
                         *width, velmora::cli::ProgressLine::Clock::now());
    ConsoleSink sink(folder, nulRows, progress ? &*progress : nullptr);
    if (folder.empty()) {
        // The engine takes an empty text as no folder at all, which on the
        // command line is a folder that is not there.
        sink.folderFailed(std::make_error_code(std::errc::no_such_file_or_directory));
        return kTrouble;
    }
    // No count beforehand: the pass's own listing, taken after recovery,
    // is its cap, so the folder is read once for the renames.
    if (undo) {
        velmora::engine::runUndo(folder, sink, dryRun);
    } else if (recursive) {
        tree.lowerMode = mode == "lower";
        tree.dryRun = dryRun;
        velmora::engine::runTreePass(folder, tree, sink);
    } else if (dryRun)
        velmora::engine::runDryRun(folder, mode == "lower", velmora::engine::kUncapped, sink);
    else
        velmora::engine::runRenamingPass(folder, mode == "lower", velmora::engine::kUncapped, sink);
    sink.flushRows();
    sink.clearProgress();

    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        complain(std::string("write error: ") + std::strerror(errno));
        return kTrouble;
    }
    if (sink.failed())
        return kTrouble;
    return sink.kept() ? kSomeKept : kAllRenamed;
}
