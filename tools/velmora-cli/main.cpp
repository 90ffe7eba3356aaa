// Renames every plain file of a folder to lower or upper case from the
// command line and prints the renamed files as numbered rows.
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"

#include <cstdio>
#include <string_view>

#ifdef _WIN32
#include "engine/platform/wtf8.h"

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>
#endif

namespace {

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
bool writeToConsole(std::string_view text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode))
        return false;
    const std::wstring wide = velmora::engine::platform::widen(text);
    DWORD written = 0;
    return WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}
#endif

class PrintingSink final : public velmora::engine::RowSink {
public:
    void appendRow(std::string_view name) override {
        ++row_;
#ifdef _WIN32
        if (writeToConsole(std::to_string(row_) + " " + std::string(name) + "\n"))
            return;
#endif
        // Names are raw bytes in the system's encoding: written unchanged.
        std::printf("%d ", row_);
        std::fwrite(name.data(), 1, name.size(), stdout);
        std::fputc('\n', stdout);
    }
    void showList() override {}

private:
    int row_ = 0;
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
        argv = pointers.data();
    }
#endif
    const std::string_view mode = argc == 3 ? argv[2] : "";
    if (mode != "lower" && mode != "upper") {
        std::fprintf(stderr, "usage: velmora-cli FOLDER lower|upper\n");
        return 2;
    }
    const std::string_view folder = argv[1];
    PrintingSink sink;
    velmora::engine::runRenamingPass(folder, mode == "lower", velmora::engine::folderCount(folder),
                                     sink);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
