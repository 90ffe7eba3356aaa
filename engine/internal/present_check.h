// The check that the rows rest on: a listing after the renames, matched
// against the names the renamed files should have now.
#pragma once

#include "engine/name_list.h"
#include "engine/platform/file_system.h"

#include <cstdint>
#include <vector>

namespace velmora::engine {

// What the pass knows of each listed file, one byte each.
enum FileState : std::uint8_t {
    kRenamed = 1, // holds its new name, by the system's word
    kPresent = 2, // and a listing after the renames shows it
};

// The rows rest on one listing after all renames: each file whose state
// holds kRenamed gets kPresent where that listing shows `names[i]`, byte for
// byte; each listed name proves one file only. Where the listing stops part
// way it is read once more; where that stops too, only the names it showed
// count, since nothing proves the rest: a missing row is better than a row
// for a file the folder may not hold. Entries' types are not asked for.
void checkPresent(platform::Folder& folder, const NameList& names,
                  std::vector<std::uint8_t>& state);

} // namespace velmora::engine
