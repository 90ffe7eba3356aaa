// The floor for a pass over a tree: a bare find-and-rename loop in C's
// calls, as a program of its own. Each folder is read once, its plain files
// whose case changes are renamed, then its folders are entered (never a
// link). Usage: velmora_bare_tree DIR
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::uint64_t bareTree(int fd) {
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return 0;
    }
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> renames;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type == DT_DIR) {
            folders.emplace_back(e->d_name);
            continue;
        }
        if (e->d_type != DT_REG)
            continue;
        std::string to(e->d_name);
        bool changed = false;
        for (char& c : to) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c ^ 0x20);
                changed = true;
            }
        }
        if (changed)
            renames.emplace_back(e->d_name, std::move(to));
    }
    std::uint64_t renamed = 0;
    for (const auto& [from, to] : renames) {
        if (renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0)
            ++renamed;
    }
    renames = {};
    for (const std::string& name : folders) {
        const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (child >= 0)
            renamed += bareTree(child);
    }
    closedir(d);
    return renamed;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velmora_bare_tree DIR\n", stderr);
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    bareTree(fd);
    return 0;
}
