/*
 * Opens the folder a pass works on: an empty text gives null in silence, a failed open gives null
 * after the sink is told.
 */
#include "engine/internal/plain_files.h"

#include "engine/internal/folder_text.h"

namespace velmora::engine {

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
