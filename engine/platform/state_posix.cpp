// The state folder on POSIX: every call relative to one directory descriptor.
#include "engine/platform/state_files.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::engine::platform {
namespace {

// Reads errno, so it must run before close or another call that could change it; read, for one,
// keeps the error before it closes the file.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int fd, std::string_view bytes) {
    // A write may take only part: of 10 bytes with 6 written, the next turn starts at the seventh.
    // A failure midway leaves the earlier part in the file.
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return {};
}

// Owns fd_ but only borrows the folder's descriptor, so a file from create must not outlive the
// PosixStateFiles that made it. beside_ holds the state: not empty until commit has put the file
// under its name, and empty from the start for one opened to append.
class PosixRecordFile final : public RecordFile {
public:
    explicit PosixRecordFile(int fd) : fd_(fd) {}
    // A file being made: `folder` holds it as `beside` until committed.
    PosixRecordFile(int fd, int folder, std::string beside, std::string name)
        : fd_(fd), folder_(folder), beside_(std::move(beside)), name_(std::move(name)) {}
    ~PosixRecordFile() override {
        if (!beside_.empty())
            unlinkat(folder_, beside_.c_str(), 0);
        close(fd_);
    }
    PosixRecordFile(const PosixRecordFile&) = delete;
    PosixRecordFile& operator=(const PosixRecordFile&) = delete;

    std::error_code append(std::string_view bytes) override { return writeAll(fd_, bytes); }
    std::error_code sync() override {
        return fdatasync(fd_) == 0 ? std::error_code() : lastError();
    }

    std::error_code commit() override {
        if (beside_.empty())
            return {};
        // The bytes must reach the disk before the name appears; otherwise a crash could leave the
        // name on an empty or partial file.
        if (fdatasync(fd_) != 0)
            return lastError();
        // A link refuses an existing name, where a rename would replace it;
        // where there are no links, the name (a time and a process) is the
        // pass's own anyway.
        if (linkat(folder_, beside_.c_str(), folder_, name_.c_str(), 0) == 0)
            unlinkat(folder_, beside_.c_str(), 0);
        else if (errno == EEXIST || renameat(folder_, beside_.c_str(), folder_, name_.c_str()) != 0)
            return lastError();
        // The name is in place now, so the destructor has nothing left to remove, even if the
        // folder flush below fails.
        beside_.clear();
        return fsync(folder_) == 0 ? std::error_code() : lastError();
    }

private:
    int fd_;
    int folder_ = -1;
    std::string beside_;
    std::string name_;
};

class PosixStateFiles final : public StateFiles {
public:
    PosixStateFiles(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}
    ~PosixStateFiles() override { close(fd_); }
    PosixStateFiles(const PosixStateFiles&) = delete;
    PosixStateFiles& operator=(const PosixStateFiles&) = delete;

    std::string folder() const override { return folder_; }

    std::error_code names(std::vector<std::string>& names) override {
        // fdopendir takes over the descriptor it gets and closedir closes it, so fd_ itself cannot
        // be lent. Opening "." anew also starts each listing at the first entry, where a dup would
        // share its position with the last one.
        const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            const std::error_code error = lastError();
            close(fd);
            return error;
        }
        std::error_code error;
        for (;;) {
            // readdir returns null both at the end and on failure; only an errno set to zero
            // beforehand tells them apart.
            errno = 0;
            const dirent* entry = readdir(dir);
            if (entry == nullptr) {
                if (errno != 0)
                    error = lastError();
                break;
            }
            // Leaves out "." and "..", and the files of create that are not committed yet.
            if (entry->d_name[0] != '.')
                names.emplace_back(entry->d_name);
        }
        closedir(dir);
        return error;
    }

    std::error_code read(const std::string& name, std::size_t limit, std::string& bytes) override {
        const int fd = openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return lastError();
        bytes.clear();
        char buffer[65536];
        std::error_code error;
        while (bytes.size() < limit) {
            // With a limit of 100000 the first call asks for 65536 bytes and the next, if that one
            // was filled, for 34464.
            const std::size_t want =
                limit - bytes.size() < sizeof buffer ? limit - bytes.size() : sizeof buffer;
            const ssize_t got = ::read(fd, buffer, want);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = lastError();
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        if (bytes.size() > limit)
            bytes.resize(limit);
        close(fd);
        return error;
    }

    std::error_code readEnd(const std::string& name, std::size_t size,
                            std::string& bytes) override {
        const int fd = openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return lastError();
        struct stat st {};
        std::error_code error;
        if (fstat(fd, &st) != 0) {
            error = lastError();
        } else {
            const auto length = static_cast<std::size_t>(st.st_size);
            // A file of 1000 bytes and a size of 300 give 300 wanted bytes at offset 700; a file
            // shorter than size is read from 0.
            const std::size_t wanted = length < size ? length : size;
            bytes.assign(wanted, '\0');
            const ssize_t got =
                pread(fd, bytes.data(), wanted, static_cast<off_t>(length - wanted));
            if (got < 0)
                error = lastError();
            // The file may have shrunk since fstat: the cut drops the zero bytes that no read has
            // filled.
            bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        }
        close(fd);
        return error;
    }

    std::unique_ptr<RecordFile> create(const std::string& name, std::error_code& error) override {
        std::string beside = "." + name + ".new";
        // The name "a" is made as ".a.new". O_EXCL fails with EEXIST where that file is already
        // there, so two makers cannot write into one.
        const int fd =
            openat(fd_, beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixRecordFile>(fd, fd_, std::move(beside), name);
    }

    std::unique_ptr<RecordFile> openToAppend(const std::string& name,
                                             std::error_code& error) override {
        // Without O_CREAT a missing file is an error. O_APPEND puts each write at the current end,
        // even after another process has added to the file.
        const int fd = openat(fd_, name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixRecordFile>(fd);
    }

    std::error_code remove(const std::string& name) override {
        return unlinkat(fd_, name.c_str(), 0) == 0 ? std::error_code() : lastError();
    }

private:
    int fd_;
    std::string folder_;
};

// Makes each missing folder of an absolute path, private to the user.
std::error_code makeFolders(const std::string& path) {
    // The search starts at 1 to pass over the root slash: "/a/b" makes "/a" on the first turn,
    // then no slash is found, so substr takes the whole path and the loop ends.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return lastError();
        if (slash == std::string::npos)
            return {};
    }
}

} // namespace

std::unique_ptr<StateFiles> openStateFiles(std::error_code& error) {
    std::string folder;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A value that is empty or relative counts as unset, so HOME is tried next.
    if (state != nullptr && state[0] == '/')
        folder = std::string(state) + "/velmora";
    else if (home != nullptr && home[0] == '/')
        folder = std::string(home) + "/.local/state/velmora";
    else {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return nullptr;
    }
    if ((error = makeFolders(folder)))
        return nullptr;
    // The calls on records go through this descriptor, so they reach the same folder even if its
    // path is renamed meanwhile.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError();
        return nullptr;
    }
    // A folder that cannot be written gives no record; say so now, before
    // the pass, rather than at its first record.
    if (faccessat(fd, ".", W_OK, AT_EACCESS) != 0) {
        error = lastError();
        close(fd);
        return nullptr;
    }
    error.clear();
    return std::make_unique<PosixStateFiles>(fd, folder);
}

} // namespace velmora::engine::platform
