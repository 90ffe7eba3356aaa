/*
 * Moves files out of temporary names, trying one target after another until the folder takes one.
 * recoverLeftovers reads the targets from the temporary name itself and turns to setAside last,
 * which reports a file only once its rename is done.
 */
#include "engine/internal/recovery.h"

#include "engine/internal/case_map.h"
#include "engine/internal/temporary_name.h"

namespace velmora::engine {

using platform::RenameStatus;

bool setAside(platform::Folder& folder, const std::string& temporary, const std::string& oldName,
              const SetAsideReport& report) {
    constexpr std::string_view kReason = "name taken";
    constexpr int kCopies = 20;
    for (int copy = 1; copy <= kCopies; ++copy) {
        const std::string visible = setAsideName(oldName, kReason, copy);
        const RenameStatus status = folder.renameNoReplace(temporary, visible).status;
        if (status == RenameStatus::Done) {
            if (report)
                report(oldName, visible, kReason);
            return true;
        }
        // A failure ends the search at once; another status, such as TargetExists, goes on to the
        // next of the 20 copy numbers.
        if (status == RenameStatus::Failed)
            return false;
    }
    return false;
}

bool isLeftover(const platform::RawEntry& entry) {
    return (entry.attributes & (platform::kDirectory | platform::kSystem)) == 0 &&
           isOwnName(entry.name);
}

std::size_t recoverLeftovers(platform::Folder& folder, const std::vector<std::string>& leftovers,
                             const SetAsideReport& report) {
    std::size_t placed = 0;
    for (const std::string& temporary : leftovers) {
        const auto leftover = parseTemporaryName(temporary);
        // The file stays under its temporary name and is not counted.
        if (!leftover)
            continue;
        const std::string newName = caseFor(leftover->oldName, leftover->lowerMode);
        const RenameStatus status = folder.renameNoReplace(temporary, newName).status;
        // The order is the preference: the chain stops at the first success, so the old name is
        // tried only when the new one could not be had.
        if (status == RenameStatus::Done ||
            (status == RenameStatus::TargetExists &&
             folder.finishInterrupted(temporary, newName) == RenameStatus::Done) ||
            folder.renameNoReplace(temporary, leftover->oldName) == RenameStatus::Done ||
            setAside(folder, temporary, leftover->oldName, report))
            ++placed;
    }
    return placed;
}

} // namespace velmora::engine
