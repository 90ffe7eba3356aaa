// Windows folders through the wide API. Names cross the boundary as UTF-16
// and live inside as WTF-8 bytes, so no code page can change a name and the
// case map meets nothing but the name's own ASCII letters. Entries are named
// by the folder's full path in its verbatim form, so the folder is held open
// without delete sharing: while it is open nobody can move, rename or remove
// it, the path keeps naming the same folder, and no name is trimmed or taken
// for a device on the way.
#include "engine/platform/file_system.h"
#include "engine/platform/hex8.h"
#include "engine/platform/name_errors.h"
#include "engine/platform/win32_names.h"
#include "engine/platform/win32_paths.h"
#include "engine/platform/win32_twins.h"
#include "engine/platform/wtf8.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>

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

// The path the system reaches through the handle, as "\\?\C:\..." with each
// step in its own spelling and every link resolved; empty where it cannot
// tell.
std::wstring finalPath(HANDLE handle) {
    const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    if (needed == 0)
        return {};
    std::wstring path(needed, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, path.data(), needed, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= needed)
        return {};
    path.resize(length);
    return path;
}

// Renames the file open as `handle` to `path`, never replacing an entry:
// what was opened is what moves. The path must be absolute (a relative one
// is the working directory's under Wine). 0 or the system's error.
DWORD renameOpen(HANDLE handle, const std::wstring& path) {
    const std::size_t bytes = sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t);
    std::unique_ptr<std::uint64_t[]> buffer(new std::uint64_t[(bytes + 7) / 8]());
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    path.copy(info->FileName, path.size());
    return SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(bytes))
               ? 0
               : GetLastError();
}

// Earlier versions hid a file while it was away under a temporary name; one
// a killed pass left so is shown again once back under `path`. Asked of the
// handle, which shows only an attribute set (Wine also calls every name
// with a leading dot hidden, but not through a handle).
void showAgain(HANDLE handle, const std::wstring& path) {
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_HIDDEN) == 0)
        return;
    const DWORD shown = basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(path.c_str(), shown == 0 ? FILE_ATTRIBUTE_NORMAL : shown);
}

// The name of the lock that keeps other passes out of a folder.
std::wstring lockNameOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return widen("Local\\velmora-pass-" + hex8(info.dwVolumeSerialNumber) + "-" +
                 hex8(info.nFileIndexHigh) + hex8(info.nFileIndexLow));
}

std::unique_ptr<Folder> openChildFolder(HANDLE parent, const std::wstring& prefix,
                                        const std::wstring& name, std::error_code& error);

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

    std::unique_ptr<Folder> openChild(const std::string& name, std::error_code& error) override {
        return openChildFolder(pin_, prefix_, widen(name), error);
    }

    RenameResult renameFolder(const std::string& from, const std::string& to) override {
        // Without MOVEFILE_REPLACE_EXISTING the move refuses a name another
        // entry holds; a case-only change of the folder's own name goes
        // through.
        const std::wstring source = pathOf(widen(from));
        const std::wstring target = pathOf(widen(to));
        if (!MoveFileExW(source.c_str(), target.c_str(), 0)) {
            const DWORD failed = GetLastError();
            if (failed == ERROR_ALREADY_EXISTS || failed == ERROR_FILE_EXISTS)
                return RenameStatus::TargetExists;
            return {RenameStatus::Failed, {static_cast<int>(failed), std::system_category()}};
        }
        if (from == to || !sameIgnoringAsciiCase(from, to) || spelledAs(target, to))
            return RenameStatus::Done;
        // Wine calls a case-only move done and keeps the old spelling: the
        // folder goes by a name of its own and comes back under the new one.
        const std::string ownName = to + ".velmora-respell-" + hex8(processId());
        const std::wstring own = pathOf(widen(ownName));
        // Told first, so that a kill between the two moves leaves a folder
        // the record brings back.
        if (folderWatch_ != nullptr)
            folderWatch_->movingAside(from, ownName);
        if (!MoveFileExW(source.c_str(), own.c_str(), 0))
            return {RenameStatus::Failed, lastError()};
        if (MoveFileExW(own.c_str(), target.c_str(), 0))
            return RenameStatus::Done;
        const std::error_code error = lastError();
        (void)MoveFileExW(own.c_str(), source.c_str(), 0);
        return {RenameStatus::Failed, error};
    }

    void watchFolderRenames(FolderRenameWatch* watch) override { folderWatch_ = watch; }

    // Whether the entry at `path` is listed as spelled in `name`.
    static bool spelledAs(const std::wstring& path, const std::string& name) {
        WIN32_FIND_DATAW data{};
        const HANDLE found = FindFirstFileW(path.c_str(), &data);
        if (found == INVALID_HANDLE_VALUE)
            return false;
        FindClose(found);
        return narrow(data.cFileName) == name;
    }

    std::error_code list(const EntryVisitor& visit) override {
        // The entries come with their numbers, which a pass records where
        // they tell files apart.
        std::string name;
        return forEachEntry([&](const FILE_ID_BOTH_DIR_INFO& entry) {
            name = narrow({entry.FileName, entry.FileNameLength / sizeof(wchar_t)});
            visit(RawEntry{name, entry.FileAttributes & kKnownAttributes,
                           static_cast<std::uint64_t>(entry.FileId.QuadPart)});
        });
    }

    RenameResult renameNoReplace(const std::string& from, const std::string& to) override {
        // A temporary name is the pass's own, checked when the file went
        // there; any other is the user's, checked now.
        HANDLE file = INVALID_HANDLE_VALUE;
        const bool fromTemporary = isOwnName_(from);
        if (fromTemporary) {
            file = openEntry(pathOf(widen(from)), DELETE | FILE_READ_ATTRIBUTES);
            if (file == INVALID_HANDLE_VALUE)
                return {RenameStatus::Failed, lastError()};
        } else if (const std::error_code refused =
                       openToRename(from, to, DELETE | FILE_READ_ATTRIBUTES, file)) {
            return {RenameStatus::Failed, refused};
        }
        const RenameResult result = renameChecked(file, from, to);
        if (fromTemporary && result == RenameStatus::Done && !isOwnName_(to))
            showAgain(file, pathOf(widen(to)));
        CloseHandle(file);
        return result;
    }

    std::error_code refusal(const std::string& name, const std::string& newName) override {
        HANDLE file = INVALID_HANDLE_VALUE;
        const std::error_code refused = openToRename(name, newName, FILE_READ_ATTRIBUTES, file);
        if (!refused)
            CloseHandle(file);
        return refused;
    }

    // A look at a name that the folder does not hold as spelled reads the
    // whole folder under Wine, and a plain rename there keeps the old
    // spelling: a case-only change goes through a temporary name at once.
    bool respellsThroughOwnName() override { return true; }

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

    void knowOwnNames(OwnNameCheck isOwnName) override { isOwnName_ = isOwnName; }

    LockResult lockForPass() override {
        // A named mutex per folder, known by its volume and index: released
        // when the folder is closed, or by the system if the process dies.
        // Every volume offers one, so a failure means it could not be had
        // (another object holds the name).
        lock_ = CreateMutexW(nullptr, FALSE, lockName_.c_str());
        if (lock_ == nullptr)
            return {LockStatus::Failed, lastError()};
        const DWORD waited = WaitForSingleObject(lock_, INFINITE);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
            return {LockStatus::Held, {}};
        const std::error_code error = lastError();
        CloseHandle(lock_);
        lock_ = nullptr;
        return {LockStatus::Failed, error};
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
        std::wstring final = finalPath(pin_);
        if (final.empty())
            final = prefix_;
        if (final.starts_with(L"\\\\?\\UNC\\"))
            final = L"\\\\" + final.substr(8);
        else if (final.starts_with(L"\\\\?\\"))
            final = final.substr(4);
        // A drive root keeps its backslash, as "C:\" names it.
        if (final.size() > 3 && final.back() == L'\\')
            final.pop_back();
        // Wine's final path drops a last dot or space from the folder's name
        // ("td." comes back as "td"); the name it was opened by keeps them.
        const std::size_t start = prefix_.find_last_of(L'\\', prefix_.size() - 2) + 1;
        const std::wstring_view opened(prefix_.data() + start, prefix_.size() - 1 - start);
        if (!opened.empty() && (opened.back() == L'.' || opened.back() == L' ') &&
            !final.ends_with(opened))
            final = final.substr(0, final.find_last_of(L'\\') + 1) + std::wstring(opened);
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

    // An entry's path, always the verbatim form: the name as listed is the
    // name reached, never trimmed of a last dot or space, and never taken
    // for a device such as NUL.
    std::wstring pathOf(const std::wstring& name) const { return verbatim_ + name; }

    // Reads the folder afresh, with a handle of its own, and visits every
    // entry with its short name. The error if it could not be read to its
    // end.
    template <class Visit> std::error_code forEachEntry(Visit&& visit) {
        const HANDLE folder =
            CreateFileW(pathOf(L"").c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (folder == INVALID_HANDLE_VALUE)
            return lastError();
        FILE_INFO_BY_HANDLE_CLASS batch = FileIdBothDirectoryRestartInfo;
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
                visit(*entry);
                if (entry->NextEntryOffset == 0)
                    break;
                bytes += entry->NextEntryOffset;
            }
        }
        CloseHandle(folder);
        return complete;
    }

    // Opens the file `name` for a rename to `newName` with `access`, or
    // says why it keeps its name. The dry run asks the same through
    // refusal(), so both give one answer. In this order: another entry
    // answers to the name too (file_exists, which reads "held by another
    // entry", as the dry run's look at the listing says first); a name
    // Windows cannot hold; a name the system could not show; an entry that
    // is not itself a plain file of this folder.
    std::error_code openToRename(const std::string& name, const std::string& newName, DWORD access,
                                 HANDLE& file) {
        const std::wstring wide = widen(name);
        if (const std::error_code unread = learnTwins())
            return unread;
        if (twins_->shared(wide))
            return std::make_error_code(std::errc::file_exists);
        if (std::error_code refused = windowsNameRefusal(name))
            return refused;
        if (std::error_code refused = windowsNameRefusal(newName))
            return refused;
        // U+FFFD may stand for bytes the file system could not show in
        // UTF-16 (a share's or Wine's host name that is not UTF-8); a rename
        // would write the replacement character's own bytes in their place.
        if (name.find("\xEF\xBF\xBD") != std::string::npos)
            return {ERROR_NO_UNICODE_TRANSLATION, std::system_category()};
        file = openEntry(pathOf(wide), access);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        std::error_code refused;
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag))
            refused = lastError();
        else if (!isItselfHere(file, tag, wide))
            refused = NameError::NotPlainFile;
        if (refused) {
            CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
        return refused;
    }

    // Whether the open entry is a plain file listed here under `name`, not
    // a folder and not a link. Wine shows a Unix link as a plain file and
    // opens what it leads to, so the path the handle reaches must be this
    // folder's own and the name the listed one.
    bool isItselfHere(HANDLE file, const FILE_ATTRIBUTE_TAG_INFO& tag, const std::wstring& name) {
        if ((tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return false;
        // Links and junctions stand for another name; a cloud placeholder
        // or a deduplicated file is the file itself.
        if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
            IsReparseTagNameSurrogate(tag.ReparseTag))
            return false;
        if (!finalFolder_) {
            finalFolder_ = finalPath(pin_);
            if (!finalFolder_->empty() && finalFolder_->back() != L'\\')
                *finalFolder_ += L'\\';
        }
        // Where the system cannot tell the folder's own path, the attributes
        // are all there is.
        if (finalFolder_->empty())
            return true;
        return finalPath(file) == *finalFolder_ + name;
    }

    // Learned once per folder, from a listing of its own, at the first file
    // checked: the renames of a pass change no name but in case.
    std::error_code learnTwins() {
        if (twins_)
            return {};
        NameTwins twins;
        if (const std::error_code unread =
                forEachEntry([&twins](const FILE_ID_BOTH_DIR_INFO& entry) {
                    twins.add({entry.FileName, entry.FileNameLength / sizeof(wchar_t)},
                              {entry.ShortName, entry.ShortNameLength / sizeof(wchar_t)});
                }))
            return unread;
        twins.finish();
        twins_ = std::move(twins);
        return {};
    }

    // Renames the checked, open file `from` to `to`.
    RenameResult renameChecked(HANDLE file, const std::string& from, const std::string& to) {
        const std::wstring wideTo = widen(to);
        if (const DWORD error = renameOpen(file, pathOf(wideTo))) {
            return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                       ? RenameResult(RenameStatus::TargetExists)
                       : RenameResult(RenameStatus::Failed,
                                      {static_cast<int>(error), std::system_category()});
        }
        if (from == to || !sameIgnoringAsciiCase(from, to))
            return RenameStatus::Done;
        // Wine reports a case-only rename done and keeps the old spelling.
        // Calling that a collision with the file itself sends the caller
        // through a temporary name, which does change it. The handle tells,
        // with no look-up of the name.
        const std::wstring reached = finalPath(file);
        return reached.empty() || reached.ends_with(L'\\' + wideTo)
                   ? RenameResult(RenameStatus::Done)
                   : RenameResult(RenameStatus::TargetExists);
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
    FolderRenameWatch* folderWatch_ = nullptr;
    Learned stableNumbers_ = Learned::Unknown;
    std::optional<std::wstring> finalFolder_; // ends in a backslash; empty if unknown
    std::optional<NameTwins> twins_;
    // Every name is a user's until the engine says how to tell its own.
    OwnNameCheck isOwnName_ = [](std::string_view) { return false; };
};

// Opens a folder to be held for a pass: listed, and neither moved nor
// removed meanwhile. A missing folder, or a file, gives null.
HANDLE pinFolder(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A folder below, by its path: the handle is taken on the entry itself, so
// a junction or a link is seen as one and refused, never followed.
// Whether the folder open as `child` is reached from `parent` by `name`
// alone: a link that the system shows as a plain folder (Wine, for a Unix
// link seen through Z:) leads elsewhere. True where a path cannot be told.
bool reachedByName(HANDLE parent, HANDLE child, const std::wstring& name) {
    const std::wstring above = finalPath(parent);
    const std::wstring below = finalPath(child);
    if (above.empty() || below.empty())
        return true;
    const std::wstring expected = above + (above.ends_with(L'\\') ? L"" : L"\\") + name;
    return CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()), below.c_str(),
                                static_cast<int>(below.size()), TRUE) == CSTR_EQUAL;
}

std::unique_ptr<Folder> openChildFolder(HANDLE parent, const std::wstring& prefix,
                                        const std::wstring& name, std::error_code& error) {
    const std::wstring full = prefix + name + L"\\";
    const HANDLE pin = CreateFileW(
        verbatimPrefix(full).c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (pin == INVALID_HANDLE_VALUE) {
        error = lastError();
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(pin, &info))
        error = lastError();
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
             !reachedByName(parent, pin, name))
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        error = std::make_error_code(std::errc::not_a_directory);
    else
        error.clear();
    if (error) {
        CloseHandle(pin);
        return nullptr;
    }
    return std::make_unique<Win32Folder>(full, pin, lockNameOf(info));
}

class Win32FileSystem final : public FileSystem {
public:
    std::unique_ptr<Folder> openFolder(const std::string& prefix, std::error_code& error) override {
        const std::wstring typed = widen(prefix);
        // A last name ending in a dot or a space names that very folder
        // where one exists; the system's full path would name the folder
        // without them. Only where none exists does the usual meaning hold.
        std::wstring full = prefixKeepingLastName(typed);
        HANDLE pin = INVALID_HANDLE_VALUE;
        if (!full.empty()) {
            pin = pinFolder(verbatimPrefix(full));
            const DWORD failed = pin == INVALID_HANDLE_VALUE ? GetLastError() : 0;
            if (failed == ERROR_FILE_NOT_FOUND || failed == ERROR_PATH_NOT_FOUND)
                full.clear();
            else if (failed != 0)
                return refuse(verbatimPrefix(full), failed, error);
        }
        if (full.empty()) {
            full = fullPrefix(typed);
            if (full.empty()) {
                error = lastError();
                if (!error)
                    error = {ERROR_INVALID_NAME, std::system_category()};
                return nullptr;
            }
            const std::wstring path = full.size() < MAX_PATH ? full : verbatimPrefix(full);
            pin = pinFolder(path);
            if (pin == INVALID_HANDLE_VALUE)
                return refuse(path, GetLastError(), error);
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
        return std::make_unique<Win32Folder>(full, pin, lockNameOf(info));
    }

private:
    // Why the folder at `path` (ending in a backslash) did not open: the
    // system's error, or, for a file named as a folder, which is not found
    // with the separator appended, what it is.
    static std::unique_ptr<Folder> refuse(std::wstring path, DWORD failed, std::error_code& error) {
        error = {static_cast<int>(failed), std::system_category()};
        path.pop_back();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            error = {ERROR_DIRECTORY, std::system_category()};
        return nullptr;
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
