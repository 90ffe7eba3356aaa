// POSIX folders: listing with readdir, renames relative to one directory
// descriptor with renameat2(RENAME_NOREPLACE).
#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {
namespace {

std::uint32_t attributesOf(int dirFd, const dirent& entry) {
    std::uint32_t attributes = entry.d_name[0] == '.' ? std::uint32_t{kHidden} : 0u;
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return attributes | kArchive; // gone meanwhile; the rename will tell
        type = S_ISREG(st.st_mode)   ? DT_REG
               : S_ISDIR(st.st_mode) ? DT_DIR
               : S_ISLNK(st.st_mode) ? DT_LNK
                                     : DT_FIFO;
    }
    switch (type) {
    case DT_REG:
        return attributes | kArchive;
    case DT_DIR:
        return attributes | kDirectory;
    case DT_LNK: {
        // A link counts as a folder only when it resolves to one; a link to
        // a file or a dangling link is renamed itself, like a plain file.
        struct stat target {};
        if (fstatat(dirFd, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode))
            return attributes | kDirectory;
        return attributes | kArchive;
    }
    default:
        return attributes | kSystem; // FIFOs, sockets, device nodes
    }
}

class PosixFolder final : public Folder {
public:
    explicit PosixFolder(DIR* dir) : dir_(dir), fd_(dirfd(dir)) {}
    ~PosixFolder() override { closedir(dir_); }
    PosixFolder(const PosixFolder&) = delete;
    PosixFolder& operator=(const PosixFolder&) = delete;

    bool startListing() override {
        rewinddir(dir_);
        return true;
    }

    bool nextEntry(RawEntry& entry) override {
        errno = 0;
        const dirent* raw = readdir(dir_);
        if (raw == nullptr)
            return false;
        entry.name = raw->d_name;
        entry.attributes = attributesOf(fd_, *raw);
        return true;
    }

    RenameStatus renameNoReplace(const std::string& from, const std::string& to) override {
        if (renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0)
            return RenameStatus::Done;
        if (errno == EEXIST)
            return RenameStatus::TargetExists;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
            return RenameStatus::Failed;
        // The file system does not take the flag (FUSE answers EINVAL): look
        // first, then rename plainly. Only a file created in between the two
        // calls could still be replaced.
        struct stat st {};
        if (fstatat(fd_, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return RenameStatus::TargetExists;
        if (errno != ENOENT)
            return RenameStatus::Failed;
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0 ? RenameStatus::Done
                                                                 : RenameStatus::Failed;
    }

private:
    DIR* dir_;
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix) override {
        const int fd = open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            return nullptr;
        }
        return std::make_unique<PosixFolder>(dir);
    }
};

} // namespace

FileSystem& nativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace velmora::platform
