// What a renaming pass would do, decided without renaming anything.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <cstdint>
#include <functional>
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
    // Files that would keep their names: {old name, new name, why}; an
    // empty error means another entry holds the new name.
    struct Kept {
        std::string name;
        std::string newName;
        std::error_code error;
    };
    std::vector<Kept> kept;
};

// Why the system would refuse renaming one file, or empty.
using RefusalCheck =
    std::function<std::error_code(const std::string& name, const std::string& newName)>;

// Decides from one listing of a folder, every entry included, which plain
// files a pass would rename and which it would keep, with the pass's cap.
// Where the file system ignores case, a name differing only in case from its
// own new name is no collision; another entry holding the new name in any
// spelling is. A file that `refused` (where given) gives a reason for keeps
// its name with that reason.
// A folder that cannot be written gives no row for a name already in case,
// as the pass gives none.
PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  bool ignoresCase, const RefusalCheck& refused = {}, bool writable = true);

// Lists the folder once and reports its plan to the sink as a pass would
// report what it did: kept files first, then showList and the rows. Foreseen
// are collisions and the refusals the folder can tell beforehand (names the
// system cannot hold, links).
void runDryRun(std::string_view folderText, bool lowerMode, std::int32_t foundCount, RowSink& sink,
               platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
