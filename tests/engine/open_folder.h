// A folder of the native file system opened by its folder text, as a pass
// opens it.
#pragma once

#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"

#include <memory>
#include <string>
#include <system_error>

namespace velmora::test {

// Null where the folder cannot be opened, with the system's error in
// `error` where one is given.
inline std::unique_ptr<engine::platform::Folder> openFolder(const std::string& folderText,
                                                            std::error_code* error = nullptr) {
    std::error_code failed;
    auto folder =
        engine::platform::nativeFileSystem().openFolder(engine::folderPrefix(folderText), failed);
    if (error != nullptr)
        *error = failed;
    return folder;
}

} // namespace velmora::test
