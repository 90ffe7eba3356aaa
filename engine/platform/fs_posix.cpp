// POSIX folders: listing and renames relative to one directory descriptor,
// renames with renameat2(RENAME_NOREPLACE).
#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmora::platform {
namespace {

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

// Lists with getdents64 into a large buffer of its own: no lock and no call
// per entry, and few system calls for a large folder.
class PosixFolder final : public Folder {
public:
    explicit PosixFolder(int fd) : fd_(fd) {}
    ~PosixFolder() override { close(fd_); }
    PosixFolder(const PosixFolder&) = delete;
    PosixFolder& operator=(const PosixFolder&) = delete;

    bool startListing() override {
        filled_ = next_ = 0;
        ended_ = false;
        return lseek(fd_, 0, SEEK_SET) == 0;
    }

    bool nextEntry(RawEntry& entry) override {
        if (next_ >= filled_ && !refill())
            return false;
        const auto* raw = reinterpret_cast<const dirent64*>(buffer_.data() + next_);
        next_ += raw->d_reclen;
        entry.name = raw->d_name;
        entry.attributes = attributesOf(fd_, raw->d_name, raw->d_type);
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
    bool refill() {
        if (ended_)
            return false;
        if (buffer_.empty())
            buffer_.resize(kBufferSize);
        const ssize_t got = getdents64(fd_, buffer_.data(), buffer_.size());
        // A read error ends the listing like its end does.
        ended_ = got <= 0;
        filled_ = ended_ ? 0 : static_cast<std::size_t>(got);
        next_ = 0;
        return !ended_;
    }

    static constexpr std::size_t kBufferSize = 64 * 1024;
    int fd_;
    std::vector<char> buffer_;
    std::size_t filled_ = 0;
    std::size_t next_ = 0;
    bool ended_ = false;
};

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix) override {
        const int fd = open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        return std::make_unique<PosixFolder>(fd);
    }
};

} // namespace

FileSystem& nativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

} // namespace velmora::platform
