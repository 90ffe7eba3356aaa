// Windows folders through the ANSI API: names stay 8-bit bytes in the active
// code page, exactly as the system hands them over. Renames name both sides
// by the folder prefix, so the folder is held open without delete sharing:
// while it is open nobody can move, rename or remove it, and the prefix keeps
// naming the same folder.
#include "engine/platform/file_system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

namespace velmora::engine::platform {
namespace {

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

constexpr DWORD kKnownAttributes = kHidden | kSystem | kVolumeLabel | kDirectory | kArchive;

// A directory search for "*.*" lists every entry of the folder, names
// without a dot included.
std::string searchPattern(const std::string& prefix) {
    return prefix + "*.*";
}

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Identifies a file by its volume and index, whatever spelling reached it.
bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

class Win32Folder final : public Folder {
public:
    Win32Folder(std::string prefix, HANDLE pin, std::string lockName)
        : prefix_(std::move(prefix)), pin_(pin), lockName_(std::move(lockName)) {}
    ~Win32Folder() override {
        if (lock_ != nullptr) {
            ReleaseMutex(lock_);
            CloseHandle(lock_);
        }
        CloseHandle(pin_);
    }
    Win32Folder(const Win32Folder&) = delete;
    Win32Folder& operator=(const Win32Folder&) = delete;

    std::error_code list(const EntryVisitor& visit) override {
        const std::string pattern = searchPattern(prefix_);
        WIN32_FIND_DATAA data{};
        const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            // A drive root has no "." or "..", so an empty one matches nothing.
            return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : lastError();
        }
        std::error_code complete;
        do
            visit(RawEntry{data.cFileName, data.dwFileAttributes & kKnownAttributes});
        while (FindNextFileA(search, &data));
        if (GetLastError() != ERROR_NO_MORE_FILES)
            complete = lastError();
        FindClose(search);
        return complete;
    }

    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        const std::string fromPath = prefix_ + from;
        const std::string toPath = prefix_ + to;
        // MoveFileA without flags never replaces an existing entry.
        if (!MoveFileA(fromPath.c_str(), toPath.c_str())) {
            const DWORD error = GetLastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                       ? RenameResult(RenameStatus::TargetExists)
                       : RenameResult(RenameStatus::Failed,
                                      {static_cast<int>(error), std::system_category()});
        }
        if (from == to || !sameIgnoringAsciiCase(from, to))
            return RenameStatus::Done;
        // Some file systems (Wine's among them) report success for a
        // case-only rename and keep the old spelling. Calling that a
        // collision with the file itself sends the caller through a
        // temporary name, which does change the spelling.
        WIN32_FIND_DATAA found{};
        const HANDLE lookup = FindFirstFileA(toPath.c_str(), &found);
        if (lookup == INVALID_HANDLE_VALUE)
            return RenameStatus::Done;
        FindClose(lookup);
        return from == found.cFileName ? RenameStatus::TargetExists : RenameStatus::Done;
    }

    bool refusesAtomically() override { return true; }

    SameFile sameFile(const std::string& a, const std::string& b) override {
        BY_HANDLE_FILE_INFORMATION first{};
        BY_HANDLE_FILE_INFORMATION second{};
        if (!fileIdentity(prefix_ + a, first) || !fileIdentity(prefix_ + b, second))
            return SameFile::Missing;
        return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
                       first.nFileIndexHigh == second.nFileIndexHigh &&
                       first.nFileIndexLow == second.nFileIndexLow
                   ? SameFile::Yes
                   : SameFile::No;
    }

    RenameResult respell(const std::string& from, const std::string& to) override {
        return renameNoReplace(from, to);
    }

    std::error_code lockForPass() override {
        // A named mutex per folder, known by its volume and index: released
        // when the folder is closed, or by the system if the process dies.
        lock_ = CreateMutexA(nullptr, FALSE, lockName_.c_str());
        if (lock_ == nullptr)
            return lastError();
        const DWORD waited = WaitForSingleObject(lock_, INFINITE);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
            return {};
        const std::error_code error = lastError();
        CloseHandle(lock_);
        lock_ = nullptr;
        return error;
    }

private:
    std::string prefix_;
    HANDLE pin_;
    std::string lockName_;
    HANDLE lock_ = nullptr;
};

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix, std::error_code& error) override {
        // Backup semantics open a folder; a missing folder, or a file, gives
        // null here. The listing itself may still be refused later.
        const HANDLE pin =
            CreateFileA(prefix.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (pin == INVALID_HANDLE_VALUE) {
            error = lastError();
            // A file named as a folder is not found with the separator
            // appended; say what it is instead.
            const DWORD attributes =
                GetFileAttributesA(prefix.substr(0, prefix.size() - 1).c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                error = {ERROR_DIRECTORY, std::system_category()};
            return nullptr;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(pin, &info)) {
            error = lastError();
            CloseHandle(pin);
            return nullptr;
        }
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            error = {ERROR_DIRECTORY, std::system_category()};
            CloseHandle(pin);
            return nullptr;
        }
        error.clear();
        char lockName[64];
        std::snprintf(lockName, sizeof lockName, "Local\\velmora-pass-%08lx-%08lx%08lx",
                      static_cast<unsigned long>(info.dwVolumeSerialNumber),
                      static_cast<unsigned long>(info.nFileIndexHigh),
                      static_cast<unsigned long>(info.nFileIndexLow));
        return std::make_unique<Win32Folder>(prefix, pin, lockName);
    }
};

} // namespace

FileSystem& nativeFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

std::uint32_t processId() {
    return static_cast<std::uint32_t>(GetCurrentProcessId());
}

} // namespace velmora::engine::platform
