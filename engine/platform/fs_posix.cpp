// POSIX folders: listings and renames relative to one directory descriptor.
#include "engine/platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::engine::platform {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::uint32_t attributesOf(int dirFd, const char* name, unsigned char type) {
    std::uint32_t attributes = name[0] == '.' ? std::uint32_t{kHidden} : 0u;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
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
        if (fstatat(dirFd, name, &target, 0) == 0 && S_ISDIR(target.st_mode))
            return attributes | kDirectory;
        return attributes | kArchive;
    }
    default:
        return attributes | kSystem; // FIFOs, sockets, device nodes
    }
}

bool flagNotTaken(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

class PosixFolder final : public Folder {
public:
    explicit PosixFolder(int fd) : fd_(fd) {}
    ~PosixFolder() override { close(fd_); }
    PosixFolder(const PosixFolder&) = delete;
    PosixFolder& operator=(const PosixFolder&) = delete;

    std::error_code list(const EntryVisitor& visit) override {
        // A descriptor of its own each time: some drivers (smbnetfs) list
        // nothing after a rewind of a descriptor already read.
        const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            const std::error_code error = lastError();
            close(fd);
            return error;
        }
        std::error_code complete;
        for (;;) {
            errno = 0;
            const dirent* raw = readdir(dir);
            if (raw == nullptr) {
                if (errno != 0)
                    complete = lastError();
                break;
            }
            visit(RawEntry{raw->d_name, attributesOf(fd, raw->d_name, raw->d_type)});
        }
        closedir(dir);
        return complete;
    }

    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        // Without flag support (FUSE) the same call still serves as the
        // look: the kernel answers EEXIST when `to` resolves and EINVAL when
        // it does not. Unlike a stat, its lookup of `to` is always asked of
        // the driver afresh; a stat may meet a name cached from before a
        // rename.
        if (renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) {
            refusing_ = Support::Yes;
            return RenameStatus::Done;
        }
        if (errno == EEXIST) // told before the file system sees the flag
            return RenameStatus::TargetExists;
        if (refusing_ == Support::Yes || !flagNotTaken(errno))
            return {RenameStatus::Failed, lastError()};
        refusing_ = Support::No;
        // The gap: a file another program creates under `to` between the
        // look above and this plain rename would be replaced.
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    bool refusesAtomically() override { return refusing_ != Support::No; }

    SameFile sameFile(const std::string& a, const std::string& b) override {
        struct stat first {};
        struct stat second {};
        if (fstatat(fd_, a.c_str(), &first, AT_SYMLINK_NOFOLLOW) != 0 ||
            fstatat(fd_, b.c_str(), &second, AT_SYMLINK_NOFOLLOW) != 0)
            return SameFile::Missing;
        if (first.st_dev == second.st_dev && first.st_ino == second.st_ino)
            return SameFile::Yes;
        // The kernel's own file systems, which take the flag, number a file
        // once whatever the spelling; FUSE drivers, which do not, may keep a
        // node per spelling.
        return refusing_ == Support::Yes ? SameFile::No : SameFile::Unknown;
    }

    RenameResult respell(const std::string& from, const std::string& to) override {
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    std::error_code lockForPass() override {
        // The lock goes with the descriptor, so closing the folder (or the
        // process dying) releases it.
        int result = 0;
        do
            result = flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        return result == 0 ? std::error_code() : lastError();
    }

private:
    enum class Support { Unknown, Yes, No };
    int fd_;
    Support refusing_ = Support::Unknown;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix, std::error_code& error) override {
        const int fd = open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixFolder>(fd);
    }
};

} // namespace

FileSystem& nativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

std::uint32_t processId() {
    return static_cast<std::uint32_t>(getpid());
}

} // namespace velmora::engine::platform
