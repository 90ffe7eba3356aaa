// The check that the rows rest on: a listing after the renames, matched
// against the names the renamed files should have now.
#pragma once

#include "engine/internal/fence.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::engine {

// What the pass knows of each listed file, one byte each.
enum FileState : std::uint8_t {
    kRenamed = 1, // holds its new name, by the system's word
    kPresent = 2, // and a listing after the renames shows it
    kCalled = 4,  // a rename call gave it that name (it was not in case)
};

// The rows rest on one listing after all renames: each file whose state
// holds kRenamed gets kPresent where that listing shows `names[i]`, byte for
// byte; each listed name proves one file only. Where the listing stops part
// way it is read once more; where that stops too, only the names it showed
// count, since nothing proves the rest: a missing row is better than a row
// for a file the folder may not hold. Entries' types are not asked for:
// only plain files count, as the listing gives them, or with `anyEntry`
// every entry (a folder's rows, whose names no other entry can hold).
void checkPresent(platform::Folder& folder, const NameList& names, std::vector<std::uint8_t>& state,
                  bool anyEntry = false);

// A file the system called renamed that the check did not prove: by the
// spelling a fresh listing still shows for it, or by none where the folder
// shows it under no spelling at all.
struct Unapplied {
    std::size_t file; // its place in the name list, which holds its new name
    std::string listedAs;
};

// Every such file, from one more listing, taken only where there are any;
// nothing where that listing cannot be read to its end, as nothing then
// proves a file gone.
std::vector<Unapplied> findUnapplied(platform::Folder& folder, const NameList& names,
                                     const std::vector<std::uint8_t>& state);

} // namespace velmora::engine
