// The engine's only door to the operating system: list one folder and rename
// entries inside it. Names are raw bytes in the system's own encoding; nothing
// here converts or validates them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::platform {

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
    std::string_view name;   // valid until the next call on the folder
    std::uint32_t attributes; // a set of Attribute bits
};

enum class RenameStatus {
    Done,
    // The new name resolves to an existing entry. On a case-insensitive file
    // system that entry may be the very file being renamed.
    TargetExists,
    Failed,
};

// One open folder. Every rename goes through the handle taken when the folder
// was opened, so a folder moved or swapped meanwhile cannot redirect it.
class Folder {
public:
    virtual ~Folder() = default;

    // Starts a listing from the beginning. Returns false if the folder
    // cannot be read. Entries come in the file system's order; the order is
    // not sorted and not guaranteed to be stable between listings.
    virtual bool startListing() = 0;

    // Yields the next entry of the listing, "." and ".." included, or false
    // at the end.
    virtual bool nextEntry(RawEntry& entry) = 0;

    // Renames the entry `from` to `to` inside this folder. Never replaces an
    // existing entry.
    virtual RenameStatus renameNoReplace(const std::string& from, const std::string& to) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens the folder named by a folder prefix (a folder text ending in the
    // separator). Returns null if it is missing, unreadable or not a folder.
    virtual std::unique_ptr<Folder> openFolder(const std::string& prefix) = 0;
};

// The operating system's own file system.
FileSystem& nativeFileSystem();

} // namespace velmora::platform
