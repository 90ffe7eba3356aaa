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

// Nanoseconds since 1970 from a file time (100 ns since 1601).
std::int64_t nanosecondsSince1970(const FILETIME& time) {
    constexpr std::int64_t kFrom1601 = 116444736000000000; // in 100 ns
    const std::int64_t ticks =
        static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
    return (ticks - kFrom1601) * 100;
}

std::uint64_t fileIndex(const BY_HANDLE_FILE_INFORMATION& info) {
    return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    FileIdentity identity;
    identity.file = fileIndex(info);
    identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    identity.modified = nanosecondsSince1970(info.ftLastWriteTime);
    identity.links = info.nNumberOfLinks;
    return identity;
}

// Folders and reparse points (links, junctions, cloud placeholders) are not
// the plain files a pass renames.
bool plainFile(const BY_HANDLE_FILE_INFORMATION& info) {
    return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// Opens the entry itself, never what a reparse point leads to, and shares
// everything, so nobody's work is in the way.
HANDLE openEntry(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
        // A handle of its own each time, so the listing starts afresh, and
        // opened as the folder was, through any link. The entries come with
        // their numbers, which a pass records where they tell files apart.
        const HANDLE folder =
            CreateFileW(pathOf(L"").c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE)
            return lastError();
        FILE_INFO_BY_HANDLE_CLASS batch = FileIdBothDirectoryRestartInfo;
        std::string name;
        std::error_code complete;
        for (;;) {
            if (!GetFileInformationByHandleEx(folder, batch, batch_.get(), kBatchBytes)) {
                // A drive root has no "." or "..", so an empty one holds
                // nothing to list at all.
                const DWORD error = GetLastError();
                if (error != ERROR_NO_MORE_FILES && error != ERROR_FILE_NOT_FOUND)
                    complete = {static_cast<int>(error), std::system_category()};
                break;
            }
            batch = FileIdBothDirectoryInfo;
            const auto* bytes = reinterpret_cast<const unsigned char*>(batch_.get());
            for (;;) {
                const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
                name = narrow({entry->FileName, entry->FileNameLength / sizeof(wchar_t)});
                visit(RawEntry{name, entry->FileAttributes & kKnownAttributes,
                               static_cast<std::uint64_t>(entry->FileId.QuadPart)});
                if (entry->NextEntryOffset == 0)
                    break;
                bytes += entry->NextEntryOffset;
            }
        }
        CloseHandle(folder);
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

    std::error_code identify(const std::string& name, FileIdentity& identity) override {
        const HANDLE file = openEntry(pathOf(widen(name)), FILE_READ_ATTRIBUTES);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        BY_HANDLE_FILE_INFORMATION info{};
        std::error_code error;
        if (!GetFileInformationByHandle(file, &info))
            error = lastError();
        else if (!plainFile(info))
            error = std::make_error_code(std::errc::invalid_argument);
        else
            identity = identityOf(info);
        CloseHandle(file);
        return error;
    }

    bool numbersFilesStably() override {
        if (stableNumbers_ == Learned::Unknown) {
            // NTFS keeps a file's number for life, whatever its name. FAT
            // and exFAT make it from where the entry sits in its folder, so
            // a rename may change it; ReFS numbers need 128 bits. Wine
            // calls every Unix volume NTFS, and its number is the inode:
            // measured under Wine 8 on ext4 through Z:, a file kept its
            // number across a case-only rename (through a temporary name),
            // in a later process and after the Wine server restarted.
            wchar_t system[MAX_PATH + 1] = {};
            const bool ntfs = GetVolumeInformationByHandleW(pin_, nullptr, 0, nullptr, nullptr,
                                                            nullptr, system, MAX_PATH + 1) &&
                              std::wstring_view(system) == L"NTFS";
            stableNumbers_ = ntfs ? Learned::Yes : Learned::No;
        }
        return stableNumbers_ == Learned::Yes;
    }

    FolderIdentity identity() override {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(pin_, &info))
            return {};
        return {info.dwVolumeSerialNumber, fileIndex(info)};
    }

    std::string path() override {
        // The system's own spelling of every step, whatever case the user
        // typed, so that a record finds its folder by path too.
        const DWORD needed = GetFinalPathNameByHandleW(pin_, nullptr, 0, FILE_NAME_NORMALIZED);
        std::wstring final(needed, L'\0');
        const DWORD length = needed == 0 ? 0
                                         : GetFinalPathNameByHandleW(pin_, final.data(), needed,
                                                                     FILE_NAME_NORMALIZED);
        if (length == 0 || length >= needed) {
            final = prefix_;
        } else {
            final.resize(length);
            if (final.starts_with(L"\\\\?\\UNC\\"))
                final = L"\\\\" + final.substr(8);
            else if (final.starts_with(L"\\\\?\\"))
                final = final.substr(4);
        }
        // A drive root keeps its backslash, as "C:\" names it.
        if (final.size() > 3 && final.back() == L'\\')
            final.pop_back();
        return narrow(final);
    }

    RenameResult removeIfSame(const std::string& name, const FileIdentity& expected) override {
        // What is checked is what goes: the file is removed through the very
        // handle it was checked by.
        const HANDLE file = openEntry(pathOf(widen(name)), FILE_READ_ATTRIBUTES | DELETE);
        if (file == INVALID_HANDLE_VALUE)
            return {RenameStatus::Failed, lastError()};
        BY_HANDLE_FILE_INFORMATION info{};
        RenameResult result = RenameStatus::Failed;
        if (!GetFileInformationByHandle(file, &info)) {
            result = {RenameStatus::Failed, lastError()};
        } else {
            // A number alone would not show a placeholder written into
            // since it was recorded.
            const FileIdentity now = identityOf(info);
            const bool same = (!numbersFilesStably() || now.file == expected.file) &&
                              now.size == expected.size && now.modified == expected.modified;
            if (plainFile(info) && same) {
                FILE_DISPOSITION_INFO disposition{};
                disposition.DeleteFile = TRUE;
                result = SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                                    sizeof disposition)
                             ? RenameResult(RenameStatus::Done)
                             : RenameResult(RenameStatus::Failed, lastError());
            }
        }
        CloseHandle(file);
        return result;
    }

private:
    enum class Learned { Unknown, Yes, No };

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
    // One listing's batch of entries, as large as a large fetch's, and
    // aligned as the entries must be.
    static constexpr std::size_t kBatchBytes = 64 * 1024;
    std::unique_ptr<std::uint64_t[]> batch_{new std::uint64_t[kBatchBytes / 8]};
    HANDLE pin_;
    std::wstring lockName_;
    HANDLE lock_ = nullptr;
    Learned stableNumbers_ = Learned::Unknown;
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
