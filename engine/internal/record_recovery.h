// Settles, from their records, what killed passes and undos over a folder
// left halfway, before a new pass or undo starts there.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"
#include "engine/platform/state_files.h"

namespace velmora::engine {

// For each record of the folder that has no end: a placeholder the record
// shows as the pass's own, still empty and unchanged, goes while the file
// still has its old name; a file left under both its old and its new name
// by a kill between the link and the removal (one file, one more name than
// the record found) keeps only the new one. Nothing else is touched: files
// under temporary names are brought back from the listing, as always. Each
// record then gets its end, so it is settled once. A tree record over the
// folder with no end has what its folders' renames left settled
// (settleInterruptedTree), and keeps having no end.
void settleInterruptedRecords(platform::Folder& folder, platform::StateFiles& state);

} // namespace velmora::engine
