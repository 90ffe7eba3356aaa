#include "engine/internal/case_rename.h"

#include "engine/internal/case_map.h"
#include "engine/internal/temporary_name.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace velmora::engine {

using platform::RenameStatus;
using platform::SameFile;

namespace {

std::uint32_t nextAttempt() {
    static std::atomic<std::uint32_t> attempts{0};
    return attempts++;
}

} // namespace

KeptReason keptReasonOf(std::error_code error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return KeptReason::Permission;
    if (error == std::errc::read_only_file_system)
        return KeptReason::ReadOnly;
    return KeptReason::Error;
}

void CaseRenamer::keep(const platform::RenameResult& refused) {
    if (refused.status == RenameStatus::TargetExists)
        keep(KeptReason::Taken);
    else
        keep(keptReasonOf(refused.error), refused.error);
}

void CaseRenamer::keep(KeptReason reason, std::error_code error) {
    keptReason_ = reason;
    keptError_ = error;
}

CaseRenamer::Outcome CaseRenamer::rename(const std::string& from, const std::string& to) {
    const platform::RenameResult status = folder_.renameNoReplace(from, to);
    if (status == RenameStatus::Done)
        return Outcome::Renamed;
    if (status == RenameStatus::Failed) {
        keep(status);
        return Outcome::Failed;
    }
    // The new name resolves to an entry: asked now, is it the file itself?
    switch (folder_.sameFile(from, to)) {
    case SameFile::Yes:
        // A kernel with a refusing rename treats a rename onto the same file
        // as done without changing the spelling; a FUSE driver does change it.
        if (folder_.refusesAtomically()) {
            // Two spellings listed while both resolve to one file: a folder
            // that keeps both but looks names up ignoring case (a Windows
            // view of a case-sensitive disk). Once away, the file could get
            // neither name back, so it keeps its name.
            if (listedTwice(to)) {
                keep(KeptReason::Taken);
                return Outcome::Failed;
            }
            return renameThroughTemporary(from, to) ? Outcome::Renamed : Outcome::Failed;
        }
        break;
    case SameFile::Unknown:
        // FUSE drivers that number each spelling apart: no cheap evidence
        // but moving the file away and looking again. (A plain one-step
        // rename here could replace a second spelling on a store that keeps
        // both, and fusefat hangs after a one-step rename of a short name.)
        // A name listed in two spellings shows a store that keeps both (a
        // Samba share over a case-sensitive disk): there the file, once away,
        // could have neither name back, so it keeps its name.
        if (listedTwice(to)) {
            keep(KeptReason::Taken);
            return Outcome::Failed;
        }
        return renameThroughTemporary(from, to) ? Outcome::Renamed : Outcome::Failed;
    case SameFile::No:
        keep(KeptReason::Taken);
        return Outcome::Failed;
    case SameFile::Missing:
        // One of the names went away between the two calls.
        keep(KeptReason::Error, std::make_error_code(std::errc::no_such_file_or_directory));
        return Outcome::Failed;
    }
    // The same file under both spellings, on a FUSE driver: one step, so no
    // other program can take the name in between.
    const platform::RenameResult respelled = folder_.respell(from, to);
    if (respelled == RenameStatus::Done)
        return Outcome::Respelled;
    keep(respelled);
    return Outcome::Failed;
}

bool CaseRenamer::listedTwice(const std::string& name) {
    if (folded_.empty()) {
        for (std::size_t i = 0; i < listed_.size(); ++i)
            ++folded_[toLower(listed_[i])];
    }
    const auto found = folded_.find(toLower(name));
    return found != folded_.end() && found->second > 1;
}

bool CaseRenamer::renameThroughTemporary(const std::string& from, const std::string& to) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto temporary =
            temporaryName(from, lowerMode_, platform::processId(), nextAttempt());
        if (!temporary) {
            // Too long to carry its old name: keeps it.
            keep(KeptReason::Error, std::make_error_code(std::errc::filename_too_long));
            return false;
        }
        const platform::RenameResult first = folder_.renameNoReplace(from, *temporary);
        if (first == RenameStatus::TargetExists)
            continue;
        if (first != RenameStatus::Done) {
            keep(first);
            return false;
        }
        // With the file away, `to` resolves to nothing unless another entry
        // holds it.
        const platform::RenameResult second = folder_.renameNoReplace(*temporary, to);
        if (second == RenameStatus::Done)
            return true;
        keep(second);
        return stepBack(*temporary, from, to);
    }
    keep(KeptReason::Error, std::make_error_code(std::errc::file_exists));
    return false;
}

bool CaseRenamer::stepBack(const std::string& temporary, const std::string& from,
                           const std::string& to) {
    // A step back can fail for a moment (a busy share); it is retried, and
    // a new name that has come free meanwhile is taken instead.
    constexpr int kTries = 5;
    for (int tries = 0; tries < kTries; ++tries) {
        if (tries > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2 << tries));
        if (folder_.renameNoReplace(temporary, from) == RenameStatus::Done)
            return false;
        if (folder_.renameNoReplace(temporary, to) == RenameStatus::Done)
            return true;
    }
    return false;
}

bool isLeftover(const platform::RawEntry& entry) {
    return (entry.attributes & (platform::kDirectory | platform::kSystem)) == 0 &&
           parseTemporaryName(entry.name).has_value();
}

void recoverLeftovers(platform::Folder& folder, const std::vector<std::string>& leftovers) {
    for (const std::string& temporary : leftovers) {
        const auto leftover = parseTemporaryName(temporary);
        const std::string newName = caseFor(leftover->oldName, leftover->lowerMode);
        if (folder.renameNoReplace(temporary, newName) != RenameStatus::Done)
            folder.renameNoReplace(temporary, leftover->oldName);
    }
}

} // namespace velmora::engine
