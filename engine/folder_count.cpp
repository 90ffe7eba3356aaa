#include "folder_count.h"

#include "entry_search.h"
#include "folder_text.h"

#include <limits>

namespace velmora::engine {

std::int32_t folderCount(std::string_view folderText, platform::FileSystem& fileSystem) {
    // An empty text would otherwise name the root folder.
    if (folderText.empty())
        return 0;
    const auto folder = fileSystem.openFolder(folderPrefix(folderText));
    if (!folder)
        return 0;

    EntrySearch search(*folder);
    std::string_view name;
    if (!search.open(name))
        return 0;
    std::int64_t further = 0;
    while (search.next(name))
        ++further;
    search.close();

    if (further == 0)
        return 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(further + 1 < kMax ? further + 1 : kMax);
}

} // namespace velmora::engine
