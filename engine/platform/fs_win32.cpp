// Windows folders through the ANSI API: names stay 8-bit bytes in the active
// code page, exactly as the system hands them over. Renames name both sides
// by the folder prefix, so the folder is held open without delete sharing:
// while it is open nobody can move, rename or remove it, and the prefix keeps
// naming the same folder.
#include "platform/file_system.h"

#include "folder_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::platform {
namespace {

constexpr DWORD kKnownAttributes = kHidden | kSystem | kVolumeLabel | kDirectory | kArchive;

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

class Win32Folder final : public Folder {
public:
    Win32Folder(std::string prefix, HANDLE pin) : prefix_(std::move(prefix)), pin_(pin) {}
    ~Win32Folder() override {
        endListing();
        CloseHandle(pin_);
    }
    Win32Folder(const Win32Folder&) = delete;
    Win32Folder& operator=(const Win32Folder&) = delete;

    bool startListing() override {
        endListing();
        const std::string pattern = engine::searchPattern(prefix_);
        search_ = FindFirstFileA(pattern.c_str(), &data_);
        if (search_ == INVALID_HANDLE_VALUE) {
            // A drive root has no "." or "..", so an empty one matches nothing.
            return GetLastError() == ERROR_FILE_NOT_FOUND;
        }
        pending_ = true;
        return true;
    }

    bool nextEntry(RawEntry& entry) override {
        if (search_ == INVALID_HANDLE_VALUE)
            return false;
        if (!pending_ && !FindNextFileA(search_, &data_)) {
            endListing();
            return false;
        }
        pending_ = false;
        entry.name = data_.cFileName;
        entry.attributes = data_.dwFileAttributes & kKnownAttributes;
        return true;
    }

    RenameStatus renameNoReplace(const std::string& from, const std::string& to) override {
        const std::string fromPath = prefix_ + from;
        const std::string toPath = prefix_ + to;
        // MoveFileA without flags never replaces an existing entry.
        if (!MoveFileA(fromPath.c_str(), toPath.c_str())) {
            const DWORD error = GetLastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                       ? RenameStatus::TargetExists
                       : RenameStatus::Failed;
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

private:
    void endListing() {
        if (search_ != INVALID_HANDLE_VALUE)
            FindClose(search_);
        search_ = INVALID_HANDLE_VALUE;
        pending_ = false;
    }

    std::string prefix_;
    HANDLE pin_;
    HANDLE search_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA data_{};
    bool pending_ = false; // data_ holds an entry from FindFirstFileA not yet yielded
};

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix) override {
        // Backup semantics open a folder; a missing folder, or a file, gives
        // null here. The listing itself may still be refused later.
        const HANDLE pin = CreateFileA(prefix.c_str(), FILE_LIST_DIRECTORY,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (pin == INVALID_HANDLE_VALUE)
            return nullptr;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(pin, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            CloseHandle(pin);
            return nullptr;
        }
        return std::make_unique<Win32Folder>(prefix, pin);
    }
};

} // namespace

FileSystem& nativeFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

} // namespace velmora::platform
