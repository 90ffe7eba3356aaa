#include "engine/internal/plain_files.h"

#include "engine/internal/folder_text.h"

namespace velmora::engine {

namespace {
// Attribute classes that keep an entry out, i.e. every class outside {archive}.
constexpr std::uint32_t kExcluded =
    platform::kHidden | platform::kSystem | platform::kVolumeLabel | platform::kDirectory;
} // namespace

bool passesEntryFilter(std::uint32_t attributes) {
    return (attributes & kExcluded) == 0;
}

bool listPlainFiles(platform::Folder& folder, const std::function<void(std::string_view)>& visit,
                    std::error_code* error) {
    const std::error_code failed = folder.list([&](const platform::RawEntry& entry) {
        if (passesEntryFilter(entry.attributes))
            visit(entry.name);
    });
    if (error != nullptr)
        *error = failed;
    return !failed;
}

std::unique_ptr<platform::Folder> openForPass(std::string_view folderText, RowSink& sink,
                                              platform::FileSystem& fileSystem) {
    if (folderText.empty())
        return nullptr;
    std::error_code error;
    auto folder = fileSystem.openFolder(folderPrefix(folderText), error);
    if (!folder)
        sink.folderFailed(error);
    return folder;
}

} // namespace velmora::engine
