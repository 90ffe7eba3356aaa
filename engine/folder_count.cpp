#include "engine/folder_count.h"

#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"

#include <limits>

namespace velmora::engine {

std::int32_t folderCount(std::string_view folderText, platform::FileSystem& fileSystem) {
    // An empty text would otherwise name the root folder.
    if (folderText.empty())
        return 0;
    const auto folder = fileSystem.openFolder(folderPrefix(folderText));
    if (!folder)
        return 0;

    std::int64_t files = 0;
    // A folder that cannot be read to its end counts like an unreadable one:
    // a short count would stop the next pass early.
    if (!listPlainFiles(*folder, [&](std::string_view) { ++files; }))
        return 0;

    // One file counts 0, like none.
    if (files < 2)
        return 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(files < kMax ? files : kMax);
}

} // namespace velmora::engine
