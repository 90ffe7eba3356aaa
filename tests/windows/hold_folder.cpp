// Holds a folder as a renaming pass over it does, until its standard input
// ends or the process is ended: a pass started meanwhile waits, however fast
// the machine, while a test looks at its window. Prints "held" once it holds
// the folder.
//
//   velmora_hold_folder FOLDER
#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"

#include <cstdio>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_hold_folder FOLDER\n");
        return 2;
    }
    std::error_code error;
    const auto folder = velmora::engine::platform::nativeFileSystem().openFolder(
        velmora::engine::folderPrefix(argv[1]), error);
    if (!folder) {
        std::fprintf(stderr, "velmora_hold_folder: %s\n", error.message().c_str());
        return 1;
    }
    const velmora::engine::platform::LockResult locked = folder->lockForPass();
    if (locked.status != velmora::engine::platform::LockStatus::Held) {
        std::fprintf(stderr, "velmora_hold_folder: %s\n",
                     locked.error ? locked.error.message().c_str() : "no lock offered");
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
