// A folder's listing reduced to the entries that take part in a count or a
// renaming pass: plain files. Folders (with "." and ".."), hidden entries,
// system entries and volume labels are skipped.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"

#include <cstdint>
#include <string_view>
#include <system_error>

namespace velmora::engine {

// True when an entry with these attributes takes part: every attribute
// class outside {archive} keeps it out.
inline bool passesEntryFilter(std::uint32_t attributes) {
    return (attributes & (platform::kHidden | platform::kSystem | platform::kVolumeLabel |
                          platform::kDirectory)) == 0;
}

// Whether a pass over a tree enters the folder: links to folders come too,
// and are refused on opening; hidden and system folders do not.
inline bool passesFolderFilter(std::string_view name, std::uint32_t attributes) {
    return (attributes & platform::kDirectory) != 0 &&
           (attributes & (platform::kHidden | platform::kSystem)) == 0 && !name.starts_with('.');
}

// Visits the name of every plain file, from a fresh read of the folder, in the
// file system's order. Returns false if the folder could not be read to its
// end, and then sets `error` where one is given. A visited name is valid
// during the visit only.
template <class Visit>
bool listPlainFiles(platform::Folder& folder, Visit&& visit, std::error_code* error = nullptr) {
    const std::error_code failed = folder.list([&visit](const platform::RawEntry& entry) {
        if (passesEntryFilter(entry.attributes))
            visit(entry.name);
    });
    if (error != nullptr)
        *error = failed;
    return !failed;
}

} // namespace velmora::engine
