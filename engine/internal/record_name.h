// A record's file name in the state folder:
//
//   YYYYMMDDTHHMMSS.NNNNNNNNNZ-PID.FFFFFFFF-PPPPPPPP.journal
//
// the time (UTC, to the nanosecond) and the process, so that names sort by
// age; then the keys of the folder the record is over: the CRC-32 of its
// identity (volume, then number, each a u64 little-endian) and of its path,
// in lower-case hexadecimal. A search for a folder's records reads only the
// records whose keys may be that folder's; a name without keys (written
// before they were) is read whatever it holds.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/journal.h"
#include "engine/platform/file_system.h"

#include <string>
#include <string_view>

namespace velmora::engine {

inline constexpr std::string_view kRecordSuffix = ".journal";

// A fresh name for a record that begins with `header`.
std::string newRecordName(const journal::Header& header);

// The name part that follows the time and the process: ".FFFFFFFF-PPPPPPPP".
std::string recordKeys(const platform::FolderIdentity& folder, std::string_view path);

// Whether the record called `name` may be over this folder, by its name
// alone: false only where its keys show that it is not.
bool mayBeRecordOf(std::string_view name, const platform::FolderIdentity& folder,
                   std::string_view path);

} // namespace velmora::engine
