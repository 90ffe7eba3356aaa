// What a renaming pass would do, decided without renaming anything.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine {

struct ListedEntry {
    std::string name;
    std::uint32_t attributes; // a set of platform::Attribute bits
};

struct PassPlan {
    // New names of the files the pass would rename, in listing order; a name
    // already in case counts, as the pass counts it.
    std::vector<std::string> rows;
    // Files that would keep their names because another entry holds the new
    // one: {old name, new name}.
    std::vector<std::pair<std::string, std::string>> kept;
};

// Decides from one listing of a folder, every entry included, which plain
// files a pass would rename and which it would keep, with the pass's cap.
// Where the file system ignores case, a name differing only in case from its
// own new name is no collision; another entry holding the new name in any
// spelling is.
PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  bool ignoresCase);

// Lists the folder once and reports its plan to the sink as a pass would
// report what it did: kept files first, then showList and the rows. Only
// collisions are foreseen; a refusal the system would give is not.
void runDryRun(std::string_view folderText, bool lowerMode, std::int32_t foundCount, RowSink& sink,
               platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
