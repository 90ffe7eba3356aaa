// Benchmark helper: makes fixture folders, runs one subject on one folder and
// prints what it measured as one line of key=value pairs.
//
//   velmora_bench make DIR COUNT mixed|lower   fill DIR with COUNT empty files
//   velmora_bench check DIR                    count plain files, upper-case ones
//   velmora_bench run SUBJECT DIR              time one subject on DIR
//   velmora_bench peak PROGRAM ARG...          run a program, its output to
//                                              /dev/null; time and peak RSS
//
// Subjects: engine-pass, bare-pass, engine-count, bare-count (all lower-case).
#include "bench/bare_pass.h"
#include "bench/peak_rss.h"
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int fail(const char* what) {
    std::perror(what);
    return 2;
}

// Web-asset-like names; the running index keeps them unique after folding.
std::string fixtureName(std::uint64_t index) {
    static constexpr std::array<const char*, 12> kStems = {
        "Img_",        "Index-",        "Style.Min.", "Photo_",   "Logo-",       "Banner",
        "App.Bundle.", "Font-Regular-", "Thumb_",     "Icon@2x-", "Hero-Image_", "Main."};
    static constexpr std::array<const char*, 12> kExtensions = {".JPG", ".HTML", ".CSS",   ".Js",
                                                                ".PNG", ".SVG",  ".WOFF2", ".Json",
                                                                ".GIF", ".WebP", ".MAP",   ".Ico"};
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(index));
    std::string name = kStems[index % kStems.size()];
    name += digits;
    name += kExtensions[(index / kStems.size()) % kExtensions.size()];
    return name;
}

int makeFixture(const char* dir, std::uint64_t count, bool lower) {
    const int dirFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return fail(dir);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string name = fixtureName(i);
        if (lower) {
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // One call per file instead of open + close: fixtures of a million.
        if (mknodat(dirFd, name.c_str(), S_IFREG | 0644, 0) != 0)
            return fail(name.c_str());
    }
    close(dirFd);
    return 0;
}

int checkFixture(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr)
        return fail(dir);
    std::uint64_t files = 0;
    std::uint64_t withUpper = 0;
    while (const dirent* e = readdir(d)) {
        if (!velmora::bench::isPlainFile(d, e))
            continue;
        ++files;
        for (const char* p = e->d_name; *p != '\0'; ++p) {
            if (*p >= 'A' && *p <= 'Z') {
                ++withUpper;
                break;
            }
        }
    }
    closedir(d);
    std::printf("files=%llu upper=%llu\n", static_cast<unsigned long long>(files),
                static_cast<unsigned long long>(withUpper));
    return 0;
}

class CountingSink final : public velmora::engine::RowSink {
public:
    void appendRow(std::string_view) override { ++rows; }
    void showList() override {}
    std::uint64_t rows = 0;
};

std::uint64_t enginePass(const char* dir) {
    CountingSink sink;
    velmora::engine::runRenamingPass(dir, true, 0, sink);
    return sink.rows;
}

std::uint64_t engineCount(const char* dir) {
    return static_cast<std::uint64_t>(velmora::engine::folderCount(dir).count);
}

std::uint64_t bareCount(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr)
        return 0;
    std::uint64_t files = 0;
    while (const dirent* e = readdir(d))
        files += e->d_type == DT_REG;
    closedir(d);
    return files;
}

int runSubject(std::string_view subject, const char* dir) {
    std::uint64_t (*body)(const char*) = nullptr;
    if (subject == "engine-pass")
        body = enginePass;
    else if (subject == "bare-pass")
        body = velmora::bench::barePass;
    else if (subject == "engine-count")
        body = engineCount;
    else if (subject == "bare-count")
        body = bareCount;
    if (body == nullptr) {
        std::fprintf(stderr, "unknown subject: %.*s\n", static_cast<int>(subject.size()),
                     subject.data());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t result = body(dir);
    const auto stop = std::chrono::steady_clock::now();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
    std::printf("ns=%lld rss_kib=%ld result=%llu\n", static_cast<long long>(ns),
                velmora::bench::peakRssKib(), static_cast<unsigned long long>(result));
    return 0;
}

// Another program's peak RSS, from wait4. Forked from this small process, not
// started by the driver: a child's ru_maxrss starts from the peak of the
// memory image it exec'd from, and the driver's Python would hide a small one.
int runProgram(char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return fail("fork");
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0)
            _exit(126);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return fail("wait4");
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not exit cleanly (status %d)\n", argv[0], status);
        return 2;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
    std::printf("ns=%lld rss_kib=%ld result=0\n", static_cast<long long>(ns), usage.ru_maxrss);
    return 0;
}

int usage() {
    std::fputs("usage: velmora_bench make DIR COUNT mixed|lower\n"
               "       velmora_bench check DIR\n"
               "       velmora_bench run engine-pass|bare-pass|engine-count|bare-count DIR\n"
               "       velmora_bench peak PROGRAM ARG...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return usage();
    const std::string_view command = argv[1];
    if (command == "make" && argc == 5)
        return makeFixture(argv[2], std::strtoull(argv[3], nullptr, 10),
                           std::string_view(argv[4]) == "lower");
    if (command == "check" && argc == 3)
        return checkFixture(argv[2]);
    if (command == "run" && argc == 4)
        return runSubject(argv[2], argv[3]);
    if (command == "peak")
        return runProgram(argv + 2);
    return usage();
}
