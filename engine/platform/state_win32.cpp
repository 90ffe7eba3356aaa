// The state folder on Windows, %LOCALAPPDATA%\Velmora, through the wide
// calls. Names cross as UTF-16 and live inside as WTF-8, as a folder's do.
// The folder is held open without delete sharing while in use, so its path
// keeps naming the same folder.
#include "engine/platform/state_files.h"
#include "engine/platform/win32_paths.h"
#include "engine/platform/wtf8.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>

namespace velmora::engine::platform {
namespace {

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// "C:\..." or "\\server\...": a relative text would put the records
// wherever the program happens to start.
bool absolute(const std::wstring& path) {
    const auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return (path.size() >= 3 && path[1] == L':' && slash(path[2])) ||
           (path.size() >= 2 && slash(path[0]) && slash(path[1]));
}

std::wstring environmentVariable(const wchar_t* name) {
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    value.resize(length);
    return value;
}

// %LOCALAPPDATA% where it is absolute, else the shell's own answer, which
// a process started with a bare environment still gets.
std::wstring localAppData() {
    std::wstring folder = environmentVariable(L"LOCALAPPDATA");
    if (absolute(folder))
        return folder;
    folder.clear();
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &known) == S_OK)
        folder = known;
    CoTaskMemFree(known);
    return absolute(folder) ? folder : std::wstring();
}

// The full form without a trailing separator, slashes turned around.
std::wstring fullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    return full;
}

// Makes each missing folder of a full path, from the first that exists.
std::error_code makeFolders(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return {};
    if (GetLastError() != ERROR_PATH_NOT_FOUND)
        return lastError();
    const std::size_t separator = path.find_last_of(L'\\');
    if (separator == std::wstring::npos || separator == 0)
        return {ERROR_PATH_NOT_FOUND, std::system_category()};
    if (const std::error_code error = makeFolders(path.substr(0, separator)))
        return error;
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return {};
    return lastError();
}

std::error_code writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data(), chunk, &wrote, nullptr))
            return lastError();
        if (wrote == 0)
            return {ERROR_WRITE_FAULT, std::system_category()};
        bytes.remove_prefix(wrote);
    }
    return {};
}

class Win32RecordFile final : public RecordFile {
public:
    explicit Win32RecordFile(HANDLE file) : file_(file) {}
    // A file being made, under `beside` until committed as `name`.
    Win32RecordFile(HANDLE file, std::wstring beside, std::wstring name)
        : file_(file), beside_(std::move(beside)), name_(std::move(name)) {}
    ~Win32RecordFile() override {
        CloseHandle(file_);
        if (!beside_.empty())
            DeleteFileW(beside_.c_str());
    }
    Win32RecordFile(const Win32RecordFile&) = delete;
    Win32RecordFile& operator=(const Win32RecordFile&) = delete;

    std::error_code append(std::string_view bytes) override { return writeAll(file_, bytes); }
    std::error_code sync() override {
        return FlushFileBuffers(file_) ? std::error_code() : lastError();
    }

    std::error_code commit() override {
        if (beside_.empty())
            return {};
        if (!FlushFileBuffers(file_))
            return lastError();
        // Without MOVEFILE_REPLACE_EXISTING an existing record is never
        // replaced; write-through returns once the move is on the disk,
        // which stands in for flushing the folder.
        if (!MoveFileExW(beside_.c_str(), name_.c_str(), MOVEFILE_WRITE_THROUGH))
            return lastError();
        beside_.clear();
        // The record itself need not hide. The handle still names it, and
        // appends go on through it; a record left hidden is still whole.
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(file_, FileBasicInfo, &basic, sizeof basic);
        return {};
    }

private:
    HANDLE file_;
    std::wstring beside_;
    std::wstring name_;
};

class Win32StateFiles final : public StateFiles {
public:
    Win32StateFiles(HANDLE pin, std::wstring full)
        : pin_(pin), folder_(narrow(full)), prefix_(full + L"\\"),
          verbatim_(verbatimPrefix(full) + L"\\") {}
    ~Win32StateFiles() override { CloseHandle(pin_); }
    Win32StateFiles(const Win32StateFiles&) = delete;
    Win32StateFiles& operator=(const Win32StateFiles&) = delete;

    std::string folder() const override { return folder_; }

    std::error_code names(std::vector<std::string>& names) override {
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileExW(pathOf(L"*").c_str(), FindExInfoBasic, &data,
                                               FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : lastError();
        do {
            // Files being made start with a dot, as "." and ".." do.
            if (data.cFileName[0] != L'.' &&
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(narrow(data.cFileName));
        } while (FindNextFileW(search, &data));
        std::error_code error;
        if (GetLastError() != ERROR_NO_MORE_FILES)
            error = lastError();
        FindClose(search);
        return error;
    }

    std::error_code read(const std::string& name, std::size_t limit, std::string& bytes) override {
        // Shared for writing and deleting: another pass may be appending to
        // its record, or removing an old one.
        const HANDLE file = CreateFileW(
            pathOf(widen(name)).c_str(), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        bytes.clear();
        char buffer[65536];
        std::error_code error;
        while (bytes.size() < limit) {
            DWORD got = 0;
            if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
                error = lastError();
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, got);
        }
        if (bytes.size() > limit)
            bytes.resize(limit);
        CloseHandle(file);
        return error;
    }

    std::unique_ptr<RecordFile> create(const std::string& name, std::error_code& error) override {
        std::wstring beside = pathOf(L"." + widen(name) + L".new");
        // Delete sharing lets commit() move it while it is open here.
        const HANDLE file =
            CreateFileW(beside.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<Win32RecordFile>(file, std::move(beside), pathOf(widen(name)));
    }

    std::unique_ptr<RecordFile> openToAppend(const std::string& name,
                                             std::error_code& error) override {
        // Append access alone: every write lands at the end, as O_APPEND's do.
        const HANDLE file =
            CreateFileW(pathOf(widen(name)).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            error = lastError();
            return nullptr;
        }
        error.clear();
        return std::make_unique<Win32RecordFile>(file);
    }

    std::error_code remove(const std::string& name) override {
        return DeleteFileW(pathOf(widen(name)).c_str()) ? std::error_code() : lastError();
    }

private:
    // The plain form while it fits MAX_PATH, else the verbatim one.
    std::wstring pathOf(const std::wstring& name) const {
        if (prefix_.size() + name.size() < MAX_PATH)
            return prefix_ + name;
        return verbatim_ + name;
    }

    HANDLE pin_;
    std::string folder_;
    std::wstring prefix_;
    std::wstring verbatim_;
};

} // namespace

std::unique_ptr<StateFiles> openStateFiles(std::error_code& error) {
    const std::wstring base = localAppData();
    const std::wstring full = base.empty() ? std::wstring() : fullPath(base + L"\\Velmora");
    if (full.empty()) {
        error = {ERROR_PATH_NOT_FOUND, std::system_category()};
        return nullptr;
    }
    const std::wstring path = full.size() < MAX_PATH ? full : verbatimPrefix(full);
    if ((error = makeFolders(path)))
        return nullptr;
    // Asking to add files when opening checks, before the pass rather than
    // at its first record, that records can be written here.
    const HANDLE pin = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_ADD_FILE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (pin == INVALID_HANDLE_VALUE) {
        error = lastError();
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(pin, &info))
        error = lastError();
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        error = {ERROR_DIRECTORY, std::system_category()}; // a file named Velmora
    if (error) {
        CloseHandle(pin);
        return nullptr;
    }
    error.clear();
    return std::make_unique<Win32StateFiles>(pin, full);
}

} // namespace velmora::engine::platform
