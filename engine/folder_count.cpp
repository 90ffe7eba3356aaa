#include "engine/folder_count.h"

#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"
#include "engine/internal/recovery.h"

#include <limits>

namespace velmora::engine {

FolderCount folderCount(std::string_view folderText, platform::FileSystem& fileSystem) {
    // An empty text would otherwise name the root folder.
    if (folderText.empty())
        return {};
    std::error_code error;
    const auto folder = fileSystem.openFolder(folderPrefix(folderText), error);
    if (!folder)
        return {0, error};

    // A pass running now has files away under temporary names, which the
    // count would miss and its cap then lack: it waits for that pass to end.
    // Where the file system offers no lock, it counts at once.
    if (const platform::LockResult lock = folder->lockForPass();
        lock.status == platform::LockStatus::Failed)
        return {0, lock.error};
    std::int64_t files = 0;
    // A folder that cannot be read to its end counts like an unreadable one:
    // a short count would stop the next pass early. A temporary name is left
    // out on every platform (on Windows a dot hides nothing); the pass that
    // brings its file back raises its cap by one.
    error = folder->list([&](const platform::RawEntry& entry) {
        if (!isLeftover(entry) && passesEntryFilter(entry.attributes))
            ++files;
    });
    if (error)
        return {0, error};

    // One file counts 0, like none.
    if (files < 2)
        return {};
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return {static_cast<std::int32_t>(files < kMax ? files : kMax), {}};
}

} // namespace velmora::engine
