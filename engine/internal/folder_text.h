// How a folder text, as typed or chosen by the user, names a folder.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora::engine {

// The folder text with one separator appended unless its last character
// already is one, so the name that follows is joined to that folder and
// never to the end of its name. Texts are UTF-8 (WTF-8 on Windows), where no
// byte of a longer character equals a separator; on POSIX any bytes form a
// name, and a '/' byte ends one whatever the encoding. So the last byte tells
// the last character. Relative texts stay relative and are resolved against
// the working directory when the folder is opened.
std::string folderPrefix(std::string_view folderText);

// Opens the folder a folder text names, for a pass or a dry run over it, or
// tells the sink why it cannot. An empty text would otherwise name the root
// folder: it opens nothing and tells nothing.
std::unique_ptr<platform::Folder> openForPass(std::string_view folderText, RowSink& sink,
                                              platform::FileSystem& fileSystem);

} // namespace velmora::engine
