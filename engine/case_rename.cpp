/*
 * Tries the refusing rename first and reads the folder's names only once a target is reported
 * taken. An exact, case-sensitive lookup among them tells a different entry from the file's own
 * other spelling, and just the latter goes through a temporary name. The names are kept between
 * calls, so each successful rename has to update them.
 */
#include "case_rename.h"

namespace velmora::engine {

using platform::RenameStatus;

bool CaseRenamer::rename(const std::string& from, const std::string& to) {
    RenameStatus status = folder_.renameNoReplace(from, to);
    // The lookup also fills names_, which renameThroughTemporary uses unchecked, so it has to run
    // first.
    if (status == RenameStatus::TargetExists && !heldByAnotherEntry(to))
        return renameThroughTemporary(from, to);
    if (status != RenameStatus::Done)
        return false;
    if (names_) {
        names_->erase(from);
        names_->insert(to);
    }
    return true;
}

bool CaseRenamer::heldByAnotherEntry(const std::string& name) {
    if (!names_) {
        names_.emplace();
        platform::RawEntry entry{};
        if (folder_.startListing()) {
            while (folder_.nextEntry(entry))
                names_->emplace(entry.name);
        }
    }
    return names_->contains(name);
}

bool CaseRenamer::renameThroughTemporary(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string temporary = "~velmora" + std::to_string(attempt) + ".tmp";
        if (names_->contains(temporary))
            continue;
        const RenameStatus first = folder_.renameNoReplace(from, temporary);
        // Taken although the names did not show it: the next number is tried, up to
        // ~velmora99.tmp.
        if (first == RenameStatus::TargetExists)
            continue;
        if (first != RenameStatus::Done)
            return false;
        if (folder_.renameNoReplace(temporary, to) == RenameStatus::Done) {
            names_->erase(from);
            names_->insert(to);
            return true;
        }
        // Someone took the new name meanwhile: give the file its name back.
        folder_.renameNoReplace(temporary, from);
        return false;
    }
    return false;
}

} // namespace velmora::engine
