// A folder's listing reduced to the entries that take part in a count or a
// renaming pass: plain files. Folders (with "." and ".."), hidden entries,
// system entries and volume labels are skipped.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <functional>
#include <string_view>

namespace velmora::engine {

// True when an entry with these attributes takes part.
bool passesEntryFilter(std::uint32_t attributes);

// Visits the name of every plain file, from a fresh read of the folder, in the
// file system's order. Returns false if the folder could not be read to its
// end, and then sets `error` where one is given. A visited name is valid
// during the visit only.
bool listPlainFiles(platform::Folder& folder, const std::function<void(std::string_view)>& visit,
                    std::error_code* error = nullptr);

// Opens the folder a folder text names, for a pass or a dry run over it, or
// tells the sink why it cannot. An empty text would otherwise name the root
// folder: it opens nothing and tells nothing.
std::unique_ptr<platform::Folder> openForPass(std::string_view folderText, RowSink& sink,
                                              platform::FileSystem& fileSystem);

} // namespace velmora::engine
