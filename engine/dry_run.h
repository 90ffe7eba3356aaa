// What a renaming pass would do, decided without renaming anything.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <cstdint>
#include <string_view>

namespace velmora::engine {

// Lists the folder once and reports what a pass would do to the sink as the
// pass reports what it did: kept files first, then showList and the rows.
// The decisions are the pass's own (internal/pass_plan.h); foreseen besides
// are the refusals the folder can tell beforehand (a folder nobody may
// write, names the system cannot hold, links). Files a killed pass left
// under temporary names are not planned: the pass brings them back first.
void runDryRun(std::string_view folderText, bool lowerMode, std::int32_t foundCount, RowSink& sink,
               platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
