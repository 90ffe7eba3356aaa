// The engine's only door to the operating system: list one folder and rename
// entries inside it. Names are raw bytes: the system's own on POSIX, and on
// Windows the UTF-16 names in WTF-8, converted only inside the Win32 layer.
#pragma once

#include "engine/platform/state_files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace velmora::engine::platform {

// The path separator that a folder prefix ends in.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Attribute classes of an entry, with the bit values of the Windows file
// attributes so that one filter serves every platform.
enum Attribute : std::uint32_t {
    kHidden = 0x02,
    kSystem = 0x04,
    kVolumeLabel = 0x08,
    kDirectory = 0x10,
    kArchive = 0x20,
};

struct RawEntry {
    std::string_view name;    // valid during the visit only
    std::uint32_t attributes; // a set of Attribute bits
    std::uint64_t file = 0;   // the number the listing gives, 0 where none
};

// What a listing calls once per entry: a callable borrowed for the length of
// one list() call, never stored. Unlike std::function it neither allocates
// nor copies, and a call costs one indirect jump, which a listing of a
// million names pays twice per pass.
class EntryVisitor {
public:
    template <class Visit>
    requires(!std::is_same_v<std::remove_cvref_t<Visit>, EntryVisitor> &&
             std::is_invocable_v<Visit&, const RawEntry&>)
        EntryVisitor(Visit&& visit) // implicit, as std::function's is
        : visit_(const_cast<void*>(static_cast<const void*>(std::addressof(visit)))),
          call_([](void* borrowed, const RawEntry& entry) {
              (*static_cast<std::remove_reference_t<Visit>*>(borrowed))(entry);
          }) {}

    void operator()(const RawEntry& entry) const { call_(visit_, entry); }

private:
    void* visit_;
    void (*call_)(void*, const RawEntry&);
};

enum class RenameStatus {
    Done,
    // The new name resolves to an existing entry. On a case-insensitive file
    // system that entry may be the very file being renamed.
    TargetExists,
    Failed,
};

// A rename's outcome, with the system's error when it failed.
struct [[nodiscard]] RenameResult {
    RenameStatus status;
    std::error_code error;

    // Implicit, so that a bare status is a result.
    RenameResult(RenameStatus s, std::error_code e = {}) : status(s), error(e) {}
    friend bool operator==(const RenameResult& result, RenameStatus s) {
        return result.status == s;
    }
};

// What tells one file from another across renames, as a pass records it and
// an undo or a recovery checks it.
struct FileIdentity {
    std::uint64_t file = 0;    // inode or file ID
    std::uint64_t size = 0;    // in bytes
    std::int64_t modified = 0; // nanoseconds since 1970
    std::uint32_t links = 0;   // names the file has
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A folder's device (or volume serial) and number (or file ID).
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// Told of each placeholder a rename makes, right after it exists and before
// it goes again, so that a record shows it as the pass's own.
class PlaceholderWatch {
public:
    virtual ~PlaceholderWatch() = default;
    virtual void made(const std::string& name, const FileIdentity& identity) = 0;
};

// Told what a folder's rename puts under a name of its own while it runs,
// so that a record shows it as the pass's own and a later pass can settle
// what a kill left there.
class FolderRenameWatch {
public:
    virtual ~FolderRenameWatch() = default;
    // The empty folder `name`, made to hold a new name for a rename over
    // it: told right after it exists, before the rename.
    virtual void madeFolder(const std::string& name, const FolderIdentity& identity) = 0;
    // The folder `from` is about to go by `own`, a name of the layer's own,
    // on its way to its new name.
    virtual void movingAside(const std::string& from, const std::string& own) = 0;
};

// What taking a folder's lock for a pass came to.
enum class LockStatus {
    Held,
    // The file system has no lock to give on a folder (an NFS client takes
    // one only on a file open for writing): the pass runs unlocked, as it
    // always has there. It loses nothing, as its temporary names and
    // records are its own, but two passes at once may settle each other's
    // work early.
    NotOffered,
    // A lock exists but could not be had, in `error`: the pass must not run,
    // as another may be running.
    Failed,
};

struct [[nodiscard]] LockResult {
    LockStatus status;
    std::error_code error;
};

// Whether a name is one that only a pass makes.
using OwnNameCheck = bool (*)(std::string_view name);

// Whether two names of a folder resolve to one file, as far as the file
// system tells at this moment.
enum class SameFile {
    Yes,
    No,
    // Both resolve, but the file system numbers each spelling apart (FUSE
    // drivers that keep a node per path), so it cannot tell.
    Unknown,
    // One of the two names resolves to nothing.
    Missing,
};

// One open folder. A folder moved or swapped meanwhile cannot redirect the
// calls: on POSIX every call goes through the descriptor taken when the
// folder was opened; on Win32 calls name entries by the folder prefix, and
// the folder is held open without delete sharing, so nobody can move,
// rename or remove it while it is open.
class Folder {
public:
    virtual ~Folder() = default;

    // Reads the folder from its beginning, each time afresh, and visits every
    // entry, "." and ".." included, in the file system's order. Returns the
    // error if the folder could not be read to its end (so a value that tests
    // true means failure); the entries visited before the error were real.
    [[nodiscard]] virtual std::error_code list(const EntryVisitor& visit) = 0;

    // The same, but an entry whose type the listing leaves out (sshfs gives
    // none) is not looked at: it comes as a plain file, hidden where its
    // name begins with a dot. For a check of names the pass just gave.
    [[nodiscard]] virtual std::error_code listNames(const EntryVisitor& visit) {
        return list(visit);
    }

    // Renames `from` to `to`, never replacing another entry. Where the file
    // system has no refusing rename, it links `to` and removes `from`; where
    // it has no links either, it creates `to` exclusively as a placeholder
    // and renames over it (see fs_posix.cpp for the gap that remains).
    [[nodiscard]] virtual RenameResult renameNoReplace(const std::string& from,
                                                       const std::string& to) = 0;

    // Whether renameNoReplace is carried out by one refusing call. False
    // means two or three calls: a pass killed between them may leave a file
    // under two names, or a placeholder, so the engine goes through its own
    // temporary name there.
    virtual bool refusesAtomically() = 0;

    [[nodiscard]] virtual SameFile sameFile(const std::string& a, const std::string& b) = 0;

    // Renames `from` to `to`, which the caller has just found to resolve to
    // `from` itself: a case-only change of spelling in one step.
    [[nodiscard]] virtual RenameResult respell(const std::string& from, const std::string& to) = 0;

    // Waits until no other renaming pass over this folder runs, and keeps
    // them out until the folder is closed (see LockResult).
    [[nodiscard]] virtual LockResult lockForPass() = 0;

    // What the file system offers, learned once per pass. The defaults suit
    // a system with a refusing rename and a writable folder.

    // Whether entries can be renamed in this folder at all; false on a
    // read-only mount or a folder the user may not write.
    virtual bool writable() { return true; }

    // Renames `from` to a name that only this pass makes (a temporary name),
    // so no other program can hold it: where the rename cannot refuse, one
    // plain call does.
    [[nodiscard]] virtual RenameResult renameToOwnName(const std::string& from,
                                                       const std::string& to) {
        return renameNoReplace(from, to);
    }

    // Finishes a rename that a killed pass left halfway at `to`, from
    // `temporary`, a name only a pass makes: drops `temporary` where `to` is
    // proven a second name of the same file, or holds the same bytes; takes
    // `to` where it is an empty placeholder that only such a pass leaves.
    // Failed leaves both as they are.
    [[nodiscard]] virtual RenameResult finishInterrupted(const std::string& /*temporary*/,
                                                         const std::string& /*to*/) {
        return RenameStatus::Failed;
    }

    // The identity of the plain file `name` (a link is not followed), or the
    // error.
    [[nodiscard]] virtual std::error_code identify(const std::string& /*name*/,
                                                   FileIdentity& /*identity*/) {
        return std::make_error_code(std::errc::not_supported);
    }

    // Why renaming the plain file `name` to `newName` would be refused
    // whatever else the folder holds: a name the system cannot hold, or an
    // entry that is not a plain file of this folder (NameError codes, or
    // the system's). Empty where nothing is known beforehand. The dry run
    // asks it; a pass meets the same refusal from the rename itself.
    [[nodiscard]] virtual std::error_code refusal(const std::string& /*name*/,
                                                  const std::string& /*newName*/) {
        return {};
    }

    // Whether file numbers alone tell files apart here. FUSE drivers may
    // number each spelling, or each mount, afresh.
    virtual bool numbersFilesStably() { return false; }

    virtual FolderIdentity identity() { return {}; }

    // The folder's absolute path as the system names it now; empty where it
    // cannot tell.
    virtual std::string path() { return {}; }

    // Removes `name` only if it is still the plain file `expected` names
    // (its number where numbersFilesStably, its size and time always).
    [[nodiscard]] virtual RenameResult removeIfSame(const std::string& /*name*/,
                                                    const FileIdentity& /*expected*/) {
        return RenameStatus::Failed;
    }

    // Whether this folder looks names up ignoring case and a plain rename
    // changes a spelling there in one step, as a probe of the pass's own
    // showed. There no other entry can hold a name that folds to a file's
    // own, so a case-only change needs no guard but the listing's.
    virtual bool respellsInOneStep() { return false; }

    // Whether a case-only change goes through a temporary name at once,
    // with no look at the new name first: where a look at a name the folder
    // does not hold as spelled reads the whole folder (Wine), and a plain
    // rename may keep the old spelling. Twins are then known from the
    // listing, and the layer refuses a file whose name another entry it
    // alone sees (a short name) answers to, with std::errc::file_exists.
    virtual bool respellsThroughOwnName() { return false; }

    // Where the next placeholders are told; null for nowhere.
    virtual void watchPlaceholders(PlaceholderWatch* /*watch*/) {}

    // How the engine tells a name of the pass's own (a temporary name) from
    // a user's: a layer that checks a user's file before renaming it, or
    // shows a file again once back from such a name, asks it. Until told,
    // every name is a user's.
    virtual void knowOwnNames(OwnNameCheck /*isOwnName*/) {}

    // Opens the folder `name` inside this one, never through a link (a
    // symlink, a junction): a link gives std::errc::too_many_symbolic_link_levels
    // or std::errc::not_a_directory, and what it leads to is not touched.
    [[nodiscard]] virtual std::unique_ptr<Folder> openChild(const std::string& /*name*/,
                                                            std::error_code& error) {
        error = std::make_error_code(std::errc::not_supported);
        return nullptr;
    }

    // Renames the folder `from` to `to` in one step that never replaces
    // another entry. Where the system has no refusing rename, an empty
    // folder made exclusively under `to` is renamed over (a kill between the
    // two leaves that empty folder, and nothing else; a watch hears of it,
    // see watchFolderRenames).
    [[nodiscard]] virtual RenameResult renameFolder(const std::string& /*from*/,
                                                    const std::string& /*to*/) {
        return {RenameStatus::Failed, std::make_error_code(std::errc::not_supported)};
    }

    // Where what the next folder renames leave under names of their own is
    // told; null for nowhere.
    virtual void watchFolderRenames(FolderRenameWatch* /*watch*/) {}

    // Removes the folder `name` only if it is still the folder `expected`
    // names and empty; a folder with anything in it stays.
    [[nodiscard]] virtual RenameResult removeEmptyFolder(const std::string& /*name*/,
                                                         const FolderIdentity& /*expected*/) {
        return {RenameStatus::Failed, std::make_error_code(std::errc::not_supported)};
    }

    // Removes a folder that a probe of a killed pass left, named `name`
    // (see isProbeLeftover), with the probe's own files in it; anything
    // else in it stays, and so does the folder then.
    virtual void removeProbeLeftover(const std::string& /*name*/) {}
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens the folder named by a folder prefix (a folder text ending in the
    // separator). Returns null, and sets `error`, if it is missing,
    // unreadable or not a folder.
    [[nodiscard]] virtual std::unique_ptr<Folder> openFolder(const std::string& prefix,
                                                             std::error_code& error) = 0;

    // Where the records of passes live (state_files.h).
    [[nodiscard]] virtual std::unique_ptr<StateFiles> openStateFiles(std::error_code& error) {
        return platform::openStateFiles(error);
    }
};

// How the folders of a probe are named: this, then the process's number.
inline constexpr std::string_view kProbeMark = ".~velmora-probe-";

// The operating system's own file system.
FileSystem& nativeFileSystem();

// This process's number, to tell its temporary names from other processes'.
std::uint32_t processId();

} // namespace velmora::engine::platform
