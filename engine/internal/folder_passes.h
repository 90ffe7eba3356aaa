// The pass, the dry run and the undo over one folder already open: what a
// pass over a tree does in each of its folders.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/prepared_folder.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine {

// runRenamingPass's work once the folder is prepared.
void renameInFolder(PreparedFolder& prepared, bool lowerMode, std::int32_t foundCount,
                    RowSink& sink);

// runDryRun's work once the folder is open. False where it cannot be read.
// Where given, `folders` gets the folders a pass over a tree enters.
bool dryRunInFolder(platform::Folder& folder, bool lowerMode, std::int32_t foundCount,
                    RowSink& sink, std::vector<std::string>* folders = nullptr);

// Takes back the record `recordName` of the prepared folder, as runUndo
// takes back the last one. False where the record cannot be read.
bool undoRecordIn(PreparedFolder& prepared, const std::string& recordName, RowSink& sink,
                  bool dryRun);

// Whether the record `name` was taken back whole by a finished undo.
bool takenBack(platform::StateFiles& state, const platform::FolderIdentity& folder,
               const std::string& path, const std::string& name);

} // namespace velmora::engine
