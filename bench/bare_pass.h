// The floor every renaming subject is measured against: one read of the
// folder, then one rename per name whose case changes.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora::bench {

// sshfs tells no types in its listing: there a plain file costs a look.
inline bool isPlainFile(DIR* d, const dirent* e) {
    if (e->d_type != DT_UNKNOWN)
        return e->d_type == DT_REG;
    struct stat st {};
    return fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Names sit in one buffer as "old\0new\0" pairs; a name already in case
// costs no call and no second read. Where the refusing rename is refused
// (EINVAL from a FUSE driver) or the new name counts as taken by the old one
// (EEXIST on a case-blind file system), the floor is the plain rename from
// then on: the fixtures never hold two names that fold alike.
inline std::uint64_t barePass(const char* dir) {
    const int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR* d = fdopendir(fd);
    if (d == nullptr) {
        close(fd);
        return 0;
    }
    std::string pairs;
    std::vector<std::size_t> starts;
    while (const dirent* e = readdir(d)) {
        if (!isPlainFile(d, e))
            continue;
        const std::size_t length = std::strlen(e->d_name);
        const std::size_t start = pairs.size();
        pairs.append(e->d_name, length + 1);
        pairs.append(e->d_name, length + 1);
        bool changed = false;
        for (char* c = pairs.data() + start + length + 1; *c != '\0'; ++c) {
            if (*c >= 'A' && *c <= 'Z') {
                *c = static_cast<char>(*c ^ 0x20);
                changed = true;
            }
        }
        if (changed)
            starts.push_back(start);
        else
            pairs.resize(start);
    }
    std::uint64_t renamed = 0;
    bool noReplace = true;
    for (const std::size_t start : starts) {
        const char* from = pairs.data() + start;
        const char* to = from + std::strlen(from) + 1;
        if (noReplace) {
            if (renameat2(fd, from, fd, to, RENAME_NOREPLACE) == 0) {
                ++renamed;
                continue;
            }
            if (errno != EINVAL && errno != EEXIST)
                continue;
            noReplace = false;
        }
        if (renameat(fd, from, fd, to) == 0)
            ++renamed;
    }
    closedir(d);
    return renamed;
}

} // namespace velmora::bench
