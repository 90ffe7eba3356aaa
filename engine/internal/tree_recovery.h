// Settles what a folder's rename in a killed pass or undo over a tree left
// under a name of its own, from the tree record that shows it as such.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/journal.h"
#include "engine/platform/file_system.h"
#include "engine/platform/state_files.h"

#include <string>

namespace velmora::engine {

// What to do with the entry an 'own' event of a tree record names.
enum class LeftBehind {
    Nothing, // gone, or not the entry the record shows
    Remove,  // the empty folder made to hold a name, still there
    MoveBack // the folder itself, still under the name of the pass's own
};

// Decides for one event, in the folder `parent` it names; the entry must be
// the one recorded, by its identity. Removal itself checks it is empty.
LeftBehind leftBehindStep(platform::Folder& parent, const journal::TreeEvent& own);

// Carries out that decision below `top`.
void settleLeftBehind(platform::Folder& top, const journal::TreeEvent& own);

// Settles the 'own' events of the tree record `name` (one with no end), the
// last first. The record gets no end: a pass or undo running now may still
// be writing it, and each step here checks the entry afresh, so doing it
// again changes nothing.
void settleInterruptedTree(platform::Folder& top, platform::StateFiles& state,
                           const std::string& name);

} // namespace velmora::engine
