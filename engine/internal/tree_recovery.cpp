/*
 * Puts back what an interrupted folder rename left, by walking a tree record's events from last to
 * first. leftBehindStep() decides by looking at the folder as it is now, and settleLeftBehind()
 * acts on that. Refusals and failed reads are passed over in silence, leaving the entry as it is.
 */
#include "engine/internal/tree_recovery.h"

#include "engine/internal/tree_walk.h"

#include <limits>

namespace velmora::engine {

LeftBehind leftBehindStep(platform::Folder& parent, const journal::TreeEvent& own) {
    if (own.kind != journal::TreeEvent::Kind::Own || own.newName.empty() ||
        own.folder == platform::FolderIdentity{})
        return LeftBehind::Nothing;
    std::error_code error;
    const auto held = parent.openChild(own.newName, error);
    // The name alone proves nothing, as another folder may have taken it since; only a matching
    // identity lets the entry be touched.
    if (!held || held->identity() != own.folder)
        return LeftBehind::Nothing;
    return own.oldName.empty() ? LeftBehind::Remove : LeftBehind::MoveBack;
}

void settleLeftBehind(platform::Folder& top, const journal::TreeEvent& own) {
    std::error_code error;
    const auto below = openBelow(top, own.path, error);
    // openBelow() returns null for an empty path as well as for a failure, so the path tells the
    // two apart.
    platform::Folder* parent = own.path.empty() ? &top : below.get();
    if (parent == nullptr)
        return;
    switch (leftBehindStep(*parent, own)) {
    case LeftBehind::Remove:
        (void)parent->removeEmptyFolder(own.newName, own.folder);
        break;
    case LeftBehind::MoveBack:
        // Refused where another entry holds the name meanwhile: the folder
        // then stays under the name of the pass's own, and nothing is lost.
        (void)parent->renameFolder(own.newName, own.oldName);
        break;
    case LeftBehind::Nothing:
        break;
    }
}

void settleInterruptedTree(platform::Folder& top, platform::StateFiles& state,
                           const std::string& name) {
    std::string bytes;
    if (state.read(name, std::numeric_limits<std::size_t>::max(), bytes))
        return;
    const auto tree = journal::decodeTree(bytes);
    if (!tree || tree->end)
        return;
    for (auto event = tree->events.rbegin(); event != tree->events.rend(); ++event) {
        if (event->kind == journal::TreeEvent::Kind::Own)
            settleLeftBehind(top, *event);
    }
}

} // namespace velmora::engine
