// POSIX folders: listings and renames relative to one directory descriptor.
#include "engine/platform/file_system.h"
#include "engine/platform/rename_flag.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <thread>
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

FileIdentity identityOf(const struct stat& st) {
    FileIdentity identity;
    identity.file = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::uint64_t>(st.st_size);
    identity.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    identity.links = static_cast<std::uint32_t>(st.st_nlink);
    return identity;
}

// File systems that refuse RENAME_NOREPLACE as a rule: FUSE drivers and the
// kernel's NFS and SMB clients. Their first rename goes through a name of the
// pass's own, and the flag is still tried once.
bool flagUnlikely(const struct statfs& fs) {
    constexpr long kFuse = 0x65735546;
    constexpr long kNfs = 0x6969;
    constexpr long kSmb = 0x517B;
    constexpr long kCifs = 0xFF534D42;
    constexpr long kSmb2 = 0xFE534D42;
    const long type = static_cast<long>(fs.f_type);
    return type == kFuse || type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

// The type that the mount table gives the folder's file system, such as
// "ext4" or "fuse.exfat"; empty where it cannot tell.
std::string mountType(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return {};
    std::FILE* table = std::fopen("/proc/self/mountinfo", "re");
    if (table == nullptr)
        return {};
    const std::string device =
        " " + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev)) + " ";
    std::string type;
    char line[4096];
    while (std::fgets(line, sizeof line, table) != nullptr) {
        const std::string_view text(line);
        const std::size_t separator = text.find(" - ");
        if (text.find(device) == std::string_view::npos || separator == std::string_view::npos)
            continue;
        const std::string_view rest = text.substr(separator + 3);
        type = std::string(rest.substr(0, rest.find(' ')));
        break;
    }
    std::fclose(table);
    return type;
}

class PosixFolder final : public Folder {
public:
    explicit PosixFolder(int fd) : fd_(fd) {}
    ~PosixFolder() override { close(fd_); }
    PosixFolder(const PosixFolder&) = delete;
    PosixFolder& operator=(const PosixFolder&) = delete;

    std::error_code list(const EntryVisitor& visit) override { return readEntries(visit, true); }
    std::error_code listNames(const EntryVisitor& visit) override {
        return readEntries(visit, false);
    }

    std::error_code readEntries(const EntryVisitor& visit, bool types) {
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
            // Most entries are visible plain files: told without a call.
            const bool plain = (raw->d_type == DT_REG || (!types && raw->d_type == DT_UNKNOWN)) &&
                               raw->d_name[0] != '.';
            visit(RawEntry{raw->d_name,
                           plain ? std::uint32_t{kArchive}
                                 : attributesOf(fd, raw->d_name, raw->d_type),
                           static_cast<std::uint64_t>(raw->d_ino)});
        }
        closedir(dir);
        return complete;
    }

    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        learn();
        if (flag_.worthTrying()) {
            if (renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) {
                flag_.succeeded();
                return RenameStatus::Done;
            }
            // Refused or not, the kernel answers EEXIST when `to` resolves.
            if (errno == EEXIST)
                return RenameStatus::TargetExists;
            if (!flag_.refusedBy(errno))
                return {RenameStatus::Failed, lastError()};
        }
        return renameWithoutFlag(from, to);
    }

    bool refusesAtomically() override {
        // A kernel file system outside the list in flagUnlikely that refuses
        // the flag is found out at its first rename, which then links and
        // removes without a temporary name of the pass's own: a kill between
        // those two calls leaves that one file under both names.
        learn();
        return flag_.refusesAtomically();
    }

    RenameResult renameToOwnName(const std::string& from, const std::string& to) override {
        learn();
        if (flag_.refusesAtomically())
            return renameNoReplace(from, to);
        // Nobody else makes this name, so a plain rename replaces nothing.
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    RenameResult finishInterrupted(const std::string& temporary, const std::string& to) override {
        learn();
        // Only where the flag is missing can a killed pass leave either
        // state; elsewhere `to` is another file.
        if (flag_.refusesAtomically())
            return RenameStatus::Failed;
        struct stat ours {};
        struct stat kept {};
        if (fstatat(fd_, temporary.c_str(), &ours, AT_SYMLINK_NOFOLLOW) != 0 ||
            fstatat(fd_, to.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(kept.st_mode))
            return RenameStatus::Failed;
        // Killed between the link and the removal. One number for both
        // proves one file; FUSE drivers that number each path apart (sshfs)
        // cannot prove it, and there the same bytes under both names show
        // that dropping ours loses nothing.
        const bool oneFile = ours.st_dev == kept.st_dev && ours.st_ino == kept.st_ino;
        if (oneFile || (S_ISREG(ours.st_mode) && ours.st_size > 0 && ours.st_size == kept.st_size &&
                        sameBytes(temporary, to)))
            return unlinkat(fd_, temporary.c_str(), 0) == 0
                       ? RenameResult(RenameStatus::Done)
                       : RenameResult(RenameStatus::Failed, lastError());
        // An empty file at `to` may be another program's new file, still
        // being written: only a record of the pass's own may take it over.
        return RenameStatus::Failed;
    }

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
        return flag_.seenTaken() ? SameFile::No : SameFile::Unknown;
    }

    RenameResult respell(const std::string& from, const std::string& to) override {
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    LockResult lockForPass() override {
        // The lock goes with the descriptor, so closing the folder (or the
        // process dying) releases it.
        int result = 0;
        do
            result = flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        if (result == 0)
            return {LockStatus::Held, {}};
        // NFS takes a lock only on a file open for writing (EBADF, or ENOLCK
        // without its lock service); a file system with no locks at all
        // refuses the call itself.
        const int refused = errno;
        const bool notOffered =
            refused == EBADF || refused == ENOLCK || refused == EINVAL || refused == EOPNOTSUPP;
        return {notOffered ? LockStatus::NotOffered : LockStatus::Failed, lastError()};
    }

    bool writable() override { return !writeRefusal(); }

    // What a rename in a folder nobody may write here meets.
    std::error_code refusal(const std::string& /*name*/, const std::string& /*newName*/) override {
        return writeRefusal();
    }

    std::error_code identify(const std::string& name, FileIdentity& identity) override {
        struct stat st {};
        if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return lastError();
        if (!S_ISREG(st.st_mode))
            return std::make_error_code(std::errc::invalid_argument);
        identity = identityOf(st);
        return {};
    }

    bool numbersFilesStably() override {
        learn();
        return stableNumbers_;
    }

    FolderIdentity identity() override {
        struct stat st {};
        if (fstat(fd_, &st) != 0)
            return {};
        return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }

    std::string path() override {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd_);
        std::string target(4096, '\0');
        const ssize_t length = readlink(link, target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return {};
        target.resize(static_cast<std::size_t>(length));
        return target;
    }

    RenameResult removeIfSame(const std::string& name, const FileIdentity& expected) override {
        learn();
        struct stat st {};
        if (fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {RenameStatus::Failed, lastError()};
        const FileIdentity now = identityOf(st);
        const bool same = stableNumbers_
                              ? now.file == expected.file
                              : now.size == expected.size && now.modified == expected.modified;
        if (!S_ISREG(st.st_mode) || !same)
            return RenameStatus::Failed;
        return unlinkat(fd_, name.c_str(), 0) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    bool respellsInOneStep() override {
        learn();
        // Where the refusing rename works, the kernel's own rules hold.
        if (flag_.refusesAtomically())
            return false;
        // fusefat changes a spelling in one step too, but hung (the daemon
        // spinning, every caller stuck) when a name it had renamed once was
        // respelled again; it goes through a temporary name instead.
        if (respelling_ == Support::Unknown) {
            if (mountType(fd_) == "fuse.fusefat") {
                folds_ = Support::Yes;
                respelling_ = Support::No;
            } else {
                respelling_ = probeRespelling() ? Support::Yes : Support::No;
            }
        }
        return respelling_ == Support::Yes;
    }

    void watchPlaceholders(PlaceholderWatch* watch) override { watch_ = watch; }

    std::unique_ptr<Folder> openChild(const std::string& name, std::error_code& error) override {
        const int fd = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<PosixFolder>(fd);
    }

    RenameResult renameFolder(const std::string& from, const std::string& to) override {
        if (renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0)
            return RenameStatus::Done;
        if (errno == EEXIST)
            return RenameStatus::TargetExists;
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return {RenameStatus::Failed, lastError()};
        // A rename may replace an empty folder, and only an empty one: the
        // folder made here holds the name, and anything put in it meanwhile
        // makes the rename fail rather than be lost.
        if (mkdirat(fd_, to.c_str(), 0700) != 0)
            return errno == EEXIST ? RenameResult(RenameStatus::TargetExists)
                                   : RenameResult(RenameStatus::Failed, lastError());
        // Told at once, so that the next pass or undo removes it if a kill
        // comes before the rename. The microseconds between mkdirat and the
        // record's write remain: a kill there leaves an empty folder that
        // nothing shows as the pass's own, which stays as another program's
        // would, the folder keeping its old name beside it.
        if (folderWatch_ != nullptr) {
            struct stat made {};
            if (fstatat(fd_, to.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0)
                folderWatch_->madeFolder(to, {static_cast<std::uint64_t>(made.st_dev),
                                              static_cast<std::uint64_t>(made.st_ino)});
        }
        if (renameat(fd_, from.c_str(), fd_, to.c_str()) == 0)
            return RenameStatus::Done;
        const std::error_code error = lastError();
        unlinkat(fd_, to.c_str(), AT_REMOVEDIR);
        return {RenameStatus::Failed, error};
    }

    void watchFolderRenames(FolderRenameWatch* watch) override { folderWatch_ = watch; }

    RenameResult removeEmptyFolder(const std::string& name,
                                   const FolderIdentity& expected) override {
        std::error_code error;
        const auto folder = openChild(name, error);
        if (!folder)
            return {RenameStatus::Failed, error};
        if (folder->identity() != expected)
            return RenameStatus::Failed;
        bool empty = true;
        if (const std::error_code unread = folder->listNames([&empty](const RawEntry& entry) {
                if (entry.name != "." && entry.name != "..")
                    empty = false;
            }))
            return {RenameStatus::Failed, unread};
        if (!empty)
            return RenameStatus::Failed;
        // The system removes only an empty folder, whatever came meanwhile.
        return unlinkat(fd_, name.c_str(), AT_REMOVEDIR) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    void removeProbeLeftover(const std::string& name) override {
        const int dir = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (dir < 0)
            return;
        for (const char* file : {"Probe", "PROBE", "from", "to"})
            unlinkat(dir, file, 0);
        close(dir);
        unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
    }

private:
    enum class Support {
        Unknown, // not tried yet; assumed there
        Yes,
        No,
    };

    // One call per pass tells both the kind of file system and whether it is
    // mounted read-only.
    void learn() {
        if (learned_)
            return;
        learned_ = true;
        struct statfs fs {};
        if (fstatfs(fd_, &fs) != 0)
            return;
        readOnlyMount_ = (fs.f_flags & ST_RDONLY) != 0;
        flag_ = RenameFlag::expected(!flagUnlikely(fs));
        // FUSE drivers may number a file per spelling or per mount, and an
        // overlay's listing numbers need not be its files'.
        constexpr long kOverlay = 0x794C7630;
        stableNumbers_ = !flagUnlikely(fs) && static_cast<long>(fs.f_type) != kOverlay;
    }

    RenameResult renameWithoutFlag(const std::string& from, const std::string& to) {
        if (links_ != Support::No) {
            // linkat refuses an existing `to` atomically. A kill before the
            // removal leaves the file under both names, which the pass's
            // record lets the next pass settle.
            if (linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0) {
                links_ = Support::Yes;
                if (unlinkat(fd_, from.c_str(), 0) == 0)
                    return RenameStatus::Done;
                // The file keeps its old name: the new one goes again.
                const std::error_code kept = lastError();
                unlinkat(fd_, to.c_str(), 0);
                return {RenameStatus::Failed, kept};
            }
            if (errno == EEXIST)
                return RenameStatus::TargetExists;
            // Judged by what succeeds: a link refused with any other answer
            // (EIO from rclone, ENOENT from archivemount, EPERM, ENOTSUP)
            // means none for the rest of the pass, once none has worked.
            if (links_ == Support::Yes)
                return {RenameStatus::Failed, lastError()};
            links_ = Support::No;
        }
        // Neither the flag nor links (rclone, archivemount, fuse-zip, FAT).
        // A rename over a placeholder is no safe step there: archivemount
        // drops the renamed file instead of the placeholder, and rclone
        // without its cache lost files that way. Where the probe showed the
        // folder keeps case apart, a look-up tells whether the new name is
        // free, and a plain rename takes it. What remains: a program that
        // makes the new name in the moment between the two has its file
        // replaced. A rename before the pass has asked (a leftover brought
        // back first) learns it here, not by a placeholder.
        if (folds_ == Support::Unknown)
            (void)respellsInOneStep();
        if (folds_ == Support::No) {
            struct stat st {};
            if (fstatat(fd_, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                return RenameStatus::TargetExists;
            if (errno != ENOENT)
                return {RenameStatus::Failed, lastError()};
            return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                       ? RenameResult(RenameStatus::Done)
                       : RenameResult(RenameStatus::Failed, lastError());
        }
        // Where case folds (or it is not known), a look-up may meet another
        // spelling of the file that the kernel still remembers after the file
        // went to a temporary name (fusefat): the new name is taken
        // exclusively instead, which tells for certain that it is free, let
        // go again, and then taken by a plain rename. The record hears of
        // the placeholder while it exists.
        const int placeholder =
            openat(fd_, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (placeholder < 0)
            return errno == EEXIST ? RenameResult(RenameStatus::TargetExists)
                                   : RenameResult(RenameStatus::Failed, lastError());
        struct stat made {};
        const bool known = fstat(placeholder, &made) == 0;
        close(placeholder);
        if (watch_ != nullptr && known)
            watch_->made(to, identityOf(made));
        if (const std::error_code kept = removePlaceholder(to))
            return {RenameStatus::Failed, kept};
        return renameat(fd_, from.c_str(), fd_, to.c_str()) == 0
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::Failed, lastError());
    }

    // Removes an entry of the pass's own, trying again for a moment where
    // the file system still holds it: a Samba client that keeps a closed
    // file open for a later use answers EBUSY, and rclone applies some
    // removals late. `between` runs before each new try.
    template <class Between>
    std::error_code removeOwn(const std::string& name, int flags, int tries, Between between) {
        for (int tried = 1;; ++tried) {
            if (unlinkat(fd_, name.c_str(), flags) == 0 || errno == ENOENT)
                return {};
            if (tried == tries)
                return lastError();
            std::this_thread::sleep_for(std::chrono::milliseconds(2 << (tried - 1)));
            between();
        }
    }

    // The empty file a rename made to claim a name, removed again before
    // the name is left taken by it.
    std::error_code removePlaceholder(const std::string& name) {
        return removeOwn(name, 0, 7, [] {});
    }

    // Why nobody may write this folder, or empty. Root may write anywhere a
    // mount lets it; others need the folder's write permission.
    std::error_code writeRefusal() {
        learn();
        if (readOnlyMount_)
            return std::make_error_code(std::errc::read_only_file_system);
        if (faccessat(fd_, ".", W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS))
            return lastError();
        return {};
    }

    // Runs `probe` on a folder of the probe's own inside this one, made
    // and removed here; false where no such folder can be made.
    template <class Probe> bool inProbeFolder(Probe probe) {
        const std::string name = std::string(kProbeMark) + std::to_string(getpid());
        if (mkdirat(fd_, name.c_str(), 0700) != 0)
            return false;
        bool answer = false;
        const int dir = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            answer = probe(dir, name);
            close(dir);
        }
        // A driver may still list a file just removed in it (rclone, slower
        // still on a busy machine): the folder goes after a wait of up to
        // half a second, else at the next pass.
        (void)removeOwn(name, AT_REMOVEDIR, 9, [&] { removeProbeLeftover(name); });
        return answer;
    }

    static bool makeFile(int dir, const char* name, std::string_view contents) {
        const int file =
            openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (file < 0)
            return false;
        const bool written = contents.empty() || write(file, contents.data(), contents.size()) ==
                                                     static_cast<ssize_t>(contents.size());
        return close(file) == 0 && written;
    }

    // Whether the folder folds case and a plain rename changes a spelling
    // in one step. The folding shows in the probe's own folder, looked up
    // under another spelling, so no file is made where case is kept apart:
    // there a driver may write a file out after its close returned, and put
    // it back after its removal (rclone without its cache).
    bool probeRespelling() {
        return inProbeFolder([this](int dir, const std::string& name) {
            std::string other = name;
            for (char& c : other)
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            struct stat st {};
            const bool folds =
                fstatat(fd_, other.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
            folds_ = folds ? Support::Yes : Support::No;
            if (!folds || !makeFile(dir, "Probe", {}))
                return false;
            const bool oneStep =
                renameat(dir, "Probe", dir, "PROBE") == 0 && onlyEntryIs(dir, "PROBE");
            // Whichever spelling it has now: where case folds, either finds it.
            if (unlinkat(dir, "PROBE", 0) != 0)
                unlinkat(dir, "Probe", 0);
            return oneStep;
        });
    }

    static bool onlyEntryIs(int dirFd, const char* name) {
        const int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            return false;
        }
        int found = 0;
        bool other = false;
        while (const dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (std::strcmp(entry->d_name, name) == 0)
                ++found;
            else
                other = true;
        }
        closedir(dir);
        return found == 1 && !other;
    }

    bool sameBytes(const std::string& a, const std::string& b) const {
        const int first = openat(fd_, a.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        const int second = openat(fd_, b.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        bool same = first >= 0 && second >= 0;
        char one[16384];
        char two[16384];
        while (same) {
            const ssize_t got = read(first, one, sizeof one);
            if (got < 0 || readFully(second, two, static_cast<std::size_t>(got)) != got) {
                same = false;
                break;
            }
            if (got == 0) {
                same = read(second, two, 1) == 0;
                break;
            }
            same = std::memcmp(one, two, static_cast<std::size_t>(got)) == 0;
        }
        if (first >= 0)
            close(first);
        if (second >= 0)
            close(second);
        return same;
    }

    static ssize_t readFully(int fd, char* buffer, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = read(fd, buffer + done, size - done);
            if (got <= 0)
                return got < 0 ? -1 : static_cast<ssize_t>(done);
            done += static_cast<std::size_t>(got);
        }
        return static_cast<ssize_t>(done);
    }

    int fd_;
    bool learned_ = false;
    bool readOnlyMount_ = false;
    RenameFlag flag_ = RenameFlag::expected(true);
    Support links_ = Support::Unknown;
    Support respelling_ = Support::Unknown;
    Support folds_ = Support::Unknown; // whether the folder folds case
    PlaceholderWatch* watch_ = nullptr;
    FolderRenameWatch* folderWatch_ = nullptr;
    bool stableNumbers_ = false;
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
