/*
 * Turns a folder text into a prefix that a file name can be appended to, and opens the folder
 * behind it for a pass.
 */
#include "engine/internal/folder_text.h"

#include "engine/internal/temporary_name.h"

namespace velmora::engine {

std::string folderPrefix(std::string_view folderText) {
    std::string prefix(folderText);
    // See the header: in these encodings a separator byte is a whole
    // character.
    if (prefix.empty() || prefix.back() != platform::kSeparator)
        prefix += platform::kSeparator;
    return prefix;
}

std::unique_ptr<platform::Folder> openForPass(std::string_view folderText, RowSink& sink,
                                              platform::FileSystem& fileSystem) {
    if (folderText.empty())
        return nullptr;
    std::error_code error;
    auto folder = fileSystem.openFolder(folderPrefix(folderText), error);
    if (!folder) {
        sink.folderFailed(error);
        return nullptr;
    }
    // Done before the folder is handed out, so a caller starts with one that can already tell the
    // pass's own names.
    folder->knowOwnNames(&isOwnName);
    return folder;
}

} // namespace velmora::engine
