// Windows folders through the wide API. Names cross the boundary as UTF-16
// and live inside as WTF-8 bytes, so no code page can change a name and the
// case map meets nothing but the name's own ASCII letters. Renames name both
// sides by the folder's full path, so the folder is held open without delete
// sharing: while it is open nobody can move, rename or remove it, and the
// path keeps naming the same folder.
#include "engine/internal/temporary_name.h"
#include "engine/platform/file_system.h"
#include "engine/platform/wtf8.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::engine::platform {
namespace {

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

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

// The absolute form of a folder prefix, ending in a backslash; relative texts
// are resolved once, here, against the working directory.
std::wstring fullPrefix(const std::wstring& prefix) {
    const DWORD needed = GetFullPathNameW(prefix.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(prefix.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    if (full.back() != L'\\')
        full += L'\\';
    return full;
}

// The same path in the form that passes MAX_PATH: "\\?\C:\..." for a drive,
// "\\?\UNC\server\share\..." for a share. Such a path is taken verbatim, so
// it must already be absolute and hold only backslashes, as the system's
// full path does.
std::wstring verbatimPrefix(const std::wstring& full) {
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// Eight lower-case hexadecimal digits, as the lock names have always had.
std::wstring hex8(DWORD value) {
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = L"0123456789abcdef"[value & 0xF];
    return text;
}

// Identifies a file by its volume and index, whatever spelling reached it.
bool fileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

// A directory search without the short form of each entry, which nobody
// here reads, and in large batches. Systems before Windows 7 know neither.
HANDLE findFirst(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        search = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                  nullptr, 0);
    return search;
}

void setHidden(const std::wstring& path, bool hidden) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    DWORD wanted =
        hidden ? attributes | FILE_ATTRIBUTE_HIDDEN : attributes & ~FILE_ATTRIBUTE_HIDDEN;
    if (wanted == attributes)
        return;
    if (wanted == 0)
        wanted = FILE_ATTRIBUTE_NORMAL;
    SetFileAttributesW(path.c_str(), wanted);
}

class Win32Folder final : public Folder {
public:
    Win32Folder(std::wstring prefix, HANDLE pin, std::wstring lockName)
        : prefix_(std::move(prefix)), verbatim_(verbatimPrefix(prefix_)), pin_(pin),
          lockName_(std::move(lockName)) {}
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
        WIN32_FIND_DATAW data{};
        const HANDLE search = findFirst(pathOf(L"*"), data);
        if (search == INVALID_HANDLE_VALUE) {
            // A drive root has no "." or "..", so an empty one matches nothing.
            return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : lastError();
        }
        std::string name;
        do {
            name = narrow(data.cFileName);
            visit(RawEntry{name, data.dwFileAttributes & kKnownAttributes});
        } while (FindNextFileW(search, &data));
        std::error_code complete;
        if (GetLastError() != ERROR_NO_MORE_FILES)
            complete = lastError();
        FindClose(search);
        return complete;
    }

    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        const bool fromTemporary = parseTemporaryName(from).has_value();
        const bool toTemporary = parseTemporaryName(to).has_value();
        const std::wstring fromPath = pathOf(widen(from));
        const std::wstring toPath = pathOf(widen(to));
        // A name with U+FFFD may stand for bytes the file system could not
        // show in UTF-16 (a share's or Wine's host name that is not UTF-8);
        // a rename would write the replacement character's own bytes in
        // their place. Such a file keeps its name.
        if (!fromTemporary && from.find("\xEF\xBF\xBD") != std::string::npos)
            return RenameResult(RenameStatus::Failed,
                                {ERROR_NO_UNICODE_TRANSLATION, std::system_category()});
        // Never move a file to a name it cannot leave: where a twin answers
        // to the old name too, the way back would be taken.
        if (toTemporary && !fromTemporary && !answersAlone(from))
            return RenameResult(RenameStatus::Failed,
                                {ERROR_ALREADY_EXISTS, std::system_category()});
        // Without MOVEFILE_REPLACE_EXISTING an existing entry is never replaced.
        if (!MoveFileExW(fromPath.c_str(), toPath.c_str(), 0)) {
            const DWORD error = GetLastError();
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                       ? RenameResult(RenameStatus::TargetExists)
                       : RenameResult(RenameStatus::Failed,
                                      {static_cast<int>(error), std::system_category()});
        }
        // A leading dot hides nothing on Windows: the attribute keeps a file
        // under a temporary name out of every count and pass, and out of
        // sight, until it has its name back.
        if (toTemporary != fromTemporary)
            setHidden(toPath, toTemporary);
        if (from == to || !sameIgnoringAsciiCase(from, to))
            return RenameStatus::Done;
        // Some file systems (Wine's among them) report success for a
        // case-only rename and keep the old spelling. Calling that a
        // collision with the file itself sends the caller through a
        // temporary name, which does change the spelling.
        WIN32_FIND_DATAW found{};
        const HANDLE lookup = findFirst(toPath, found);
        if (lookup == INVALID_HANDLE_VALUE)
            return RenameStatus::Done;
        FindClose(lookup);
        return widen(from) == found.cFileName ? RenameStatus::TargetExists : RenameStatus::Done;
    }

    bool refusesAtomically() override { return true; }

    SameFile sameFile(const std::string& a, const std::string& b) override {
        BY_HANDLE_FILE_INFORMATION first{};
        BY_HANDLE_FILE_INFORMATION second{};
        if (!fileIdentity(pathOf(widen(a)), first) || !fileIdentity(pathOf(widen(b)), second))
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
        lock_ = CreateMutexW(nullptr, FALSE, lockName_.c_str());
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
    // An entry's path: the plain form while it fits MAX_PATH, as the system
    // then parses it; else the verbatim form. A name ending in a dot or a
    // space, which the plain form would trim, is always named verbatim.
    std::wstring pathOf(const std::wstring& name) const {
        const bool trimmed = !name.empty() && (name.back() == L'.' || name.back() == L' ');
        if (prefix_.size() + name.size() < MAX_PATH && !trimmed)
            return prefix_ + name;
        return verbatim_ + name;
    }

    // Whether no entry but one answers to this name, however the file system
    // folds case. A search for the exact name shows only one entry on some
    // file systems, so its last character is left open and the matches
    // are compared here.
    bool answersAlone(const std::string& name) const {
        std::wstring wide = widen(name);
        if (wide.empty())
            return false;
        std::wstring pattern = wide;
        pattern.back() = L'?';
        WIN32_FIND_DATAW data{};
        const HANDLE search = findFirst(pathOf(pattern), data);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        int answering = 0;
        do {
            if (CompareStringOrdinal(data.cFileName, -1, wide.c_str(), -1, TRUE) == CSTR_EQUAL)
                ++answering;
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return answering == 1;
    }

    std::wstring prefix_;
    std::wstring verbatim_;
    HANDLE pin_;
    std::wstring lockName_;
    HANDLE lock_ = nullptr;
};

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix, std::error_code& error) override {
        const std::wstring full = fullPrefix(widen(prefix));
        if (full.empty()) {
            error = lastError();
            if (!error)
                error = {ERROR_INVALID_NAME, std::system_category()};
            return nullptr;
        }
        const std::wstring path = full.size() < MAX_PATH ? full : verbatimPrefix(full);
        // Backup semantics open a folder; a missing folder, or a file, gives
        // null here. The listing itself may still be refused later.
        const HANDLE pin =
            CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (pin == INVALID_HANDLE_VALUE) {
            error = lastError();
            // A file named as a folder is not found with the separator
            // appended; say what it is instead.
            std::wstring asFile = path;
            asFile.pop_back();
            const DWORD attributes = GetFileAttributesW(asFile.c_str());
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
        const std::wstring lockName = L"Local\\velmora-pass-" + hex8(info.dwVolumeSerialNumber) +
                                      L"-" + hex8(info.nFileIndexHigh) + hex8(info.nFileIndexLow);
        return std::make_unique<Win32Folder>(full, pin, lockName);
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
