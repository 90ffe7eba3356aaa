#pragma once

#include "engine/platform/file_system.h"

#include <cstdint>
#include <string_view>
#include <system_error>

namespace velmora::engine {

// The number of plain files in the folder, used as the cap of a later
// renaming pass, where 0 means no cap. A folder with a single plain file
// counts 0, like an empty one, so that a count of 1 never arises. A missing
// or unreadable folder, or an empty folder text, counts 0. Files under a
// temporary name are not counted. While a renaming pass runs over the folder,
// the count waits for it to end.
struct FolderCount {
    std::int32_t count = 0;
    // Why the folder could not be opened, locked or read to its end; the
    // count is then 0. Empty for an empty folder text.
    std::error_code error;
};

[[nodiscard]] FolderCount
folderCount(std::string_view folderText,
            platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
