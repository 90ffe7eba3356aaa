#include "engine/internal/case_rename.h"

#include "engine/internal/case_map.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/temporary_name.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace velmora::engine {

using platform::RenameStatus;
using platform::SameFile;

namespace {

// Asked once: a process keeps its number for life.
std::uint32_t thisProcess() {
    static const std::uint32_t process = platform::processId();
    return process;
}

std::uint32_t nextAttempt() {
    static std::atomic<std::uint32_t> attempts{0};
    return attempts++;
}

// The first move of a user's file, tried again for about a quarter second
// while it fails with EBUSY: a Samba share refuses to rename a file that
// another program has open, and a reader, an indexer or a client's late
// close holds it only for a moment. A rename that failed changed nothing,
// so another try is safe; a file still busy after that keeps its name.
template <class Rename> platform::RenameResult retriedWhileBusy(Rename rename) {
    constexpr int kTries = 7;
    platform::RenameResult result = rename();
    for (int tries = 1; tries < kTries && result == RenameStatus::Failed &&
                        result.error == std::errc::device_or_resource_busy;
         ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2 << tries));
        result = rename();
    }
    return result;
}

} // namespace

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

CaseRenamer::Way CaseRenamer::wayFor(const std::string& from, const std::string& to) {
    // Where the folder folds case and a plain rename respells in one step,
    // no other entry can hold a name that folds to the file's own, unless
    // the store keeps both spellings, which the listing shows. One call, and
    // no name the server never saw.
    if (folder_.respellsInOneStep())
        return Way::Respell;
    // Where every look at the new name would read the whole folder, the
    // listing alone tells a twin, and the file goes through a name of the
    // pass's own at once.
    if (folder_.respellsThroughOwnName())
        return Way::ThroughTemporary;
    // Where the rename cannot refuse by itself it takes two or three calls;
    // a kill between them leaves two visible names of one file, or an empty
    // placeholder, which the pass's record lets the next pass settle.
    const platform::RenameResult status =
        retriedWhileBusy([&] { return folder_.renameNoReplace(from, to); });
    if (status == RenameStatus::Done)
        return Way::Done;
    if (status == RenameStatus::Failed) {
        keep(status);
        return Way::Kept;
    }
    // The new name resolves to an entry: asked now, is it the file itself?
    switch (folder_.sameFile(from, to)) {
    case SameFile::Yes:
        // A kernel with a refusing rename treats a rename onto the same file
        // as done without changing the spelling; a FUSE driver changes it in
        // one step, so no other program can take the name in between.
        return folder_.refusesAtomically() ? Way::ThroughTemporary : Way::Respell;
    case SameFile::Unknown:
        // FUSE drivers that number each spelling apart and failed the probe:
        // no cheap evidence but moving the file away and looking again.
        return Way::ThroughTemporary;
    case SameFile::No:
        keep(KeptReason::Taken);
        return Way::Kept;
    case SameFile::Missing:
        // One of the names went away between the two calls.
        keep(KeptReason::Error, std::make_error_code(std::errc::no_such_file_or_directory));
        return Way::Kept;
    }
    return Way::Kept;
}

CaseRenamer::Outcome CaseRenamer::rename(const std::string& from, const std::string& to) {
    const Way way = wayFor(from, to);
    if (way == Way::Done)
        return Outcome::Renamed;
    if (way == Way::Kept)
        return Outcome::Failed;
    // The new name is the file's own in another spelling. Listed in two
    // spellings, it shows a store that keeps both but looks names up
    // ignoring case (a share over a case-sensitive disk, a Windows view of
    // one): once away, the file could get neither name back, and a respell
    // could meet the other file. It keeps its name.
    if (listedTwice(to)) {
        keep(KeptReason::Taken);
        return Outcome::Failed;
    }
    if (way == Way::ThroughTemporary)
        return renameThroughTemporary(from, to);
    const platform::RenameResult respelled =
        retriedWhileBusy([&] { return folder_.respell(from, to); });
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

CaseRenamer::Outcome CaseRenamer::renameThroughTemporary(const std::string& from,
                                                         const std::string& to) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto temporary = temporaryName(from, lowerMode_, thisProcess(), nextAttempt());
        if (!temporary) {
            // Too long to carry its old name: keeps it.
            keep(KeptReason::Error, std::make_error_code(std::errc::filename_too_long));
            return Outcome::Failed;
        }
        if (record_ != nullptr) {
            platform::FileIdentity identity;
            (void)folder_.identify(from, identity);
            record_->temporary(*temporary, identity);
        }
        const platform::RenameResult first =
            retriedWhileBusy([&] { return folder_.renameToOwnName(from, *temporary); });
        if (first == RenameStatus::TargetExists)
            continue;
        if (first != RenameStatus::Done) {
            keep(first);
            return Outcome::Failed;
        }
        // With the file away, `to` resolves to nothing unless another entry
        // holds it.
        const platform::RenameResult second = folder_.renameNoReplace(*temporary, to);
        if (second == RenameStatus::Done)
            return Outcome::Renamed;
        keep(second);
        return stepBack(*temporary, from, to);
    }
    keep(KeptReason::Error, std::make_error_code(std::errc::file_exists));
    return Outcome::Failed;
}

CaseRenamer::Outcome CaseRenamer::stepBack(const std::string& temporary, const std::string& from,
                                           const std::string& to) {
    // A step back can fail for a moment (a busy share); it is retried, and
    // a new name that has come free meanwhile is taken instead. It uses the
    // refusing rename that just brought the file there, on this folder.
    constexpr int kTries = 5;
    platform::RenameResult last = RenameStatus::Failed;
    for (int tries = 0; tries < kTries; ++tries) {
        if (tries > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2 << tries));
        last = folder_.renameNoReplace(temporary, from);
        if (last == RenameStatus::Done)
            return Outcome::Failed;
        if (folder_.renameNoReplace(temporary, to) == RenameStatus::Done)
            return Outcome::Renamed;
    }
    // Both names taken (where case is ignored, one program's file takes
    // both): the file must not stay hidden.
    if (setAside(folder_, temporary, from, setAside_))
        return Outcome::SetAside;
    // No method brings it out: no more renames start, and the record keeps
    // the temporary name for the next pass or an undo.
    mustStop_ = true;
    if (stranded_)
        stranded_(from, temporary, last.error);
    return Outcome::Stranded;
}

} // namespace velmora::engine
