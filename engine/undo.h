// Takes back a renaming pass from its record, name for name.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <string_view>

namespace velmora::engine {

// Takes back the last pass over the folder that has not been taken back:
// run again, the one before. Each file gets back its recorded old name,
// byte for byte, never a name made by a case map, and only where the same
// file is still under the name the pass gave it and the old name is free
// (or held by that same file, where the folder ignores case). Otherwise it
// keeps its name and the sink's keptFile says why: Changed, or Taken.
//
// Reports to the sink as a pass does: kept files, then showList and the
// restored names as rows. With nothing to take back, nothingToUndo. An undo
// is recorded like a pass, so a killed undo is finished by the next pass or
// undo. `dryRun` reports what it would do and changes nothing.
void runUndo(std::string_view folderText, RowSink& sink, bool dryRun = false,
             platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
