#include "engine/internal/record_recovery.h"

#include "engine/internal/pass_record.h"
#include "engine/internal/tree_recovery.h"

#include <string>
#include <unordered_set>

namespace velmora::engine {
namespace {

using journal::sameFile;
using platform::FileIdentity;

// Whether `name` holds the recorded file now, and its identity then.
bool holds(platform::Folder& folder, const std::string& name, const FileIdentity& recorded,
           bool stableNumbers, FileIdentity& now) {
    return !folder.identify(name, now) && sameFile(recorded, now, stableNumbers);
}

void settle(platform::Folder& folder, const journal::Journal& record) {
    const bool stable = record.header.stableNumbers;
    // Identities recorded under other rules (a remount through another
    // driver) prove nothing now.
    if (stable != folder.numbersFilesStably())
        return;
    // Where the folder folds case, a look-up of the new name finds the file
    // under its old one: only names the listing shows, byte for byte, are
    // two entries.
    std::unordered_set<std::string> listed;
    if (folder.list([&listed](const platform::RawEntry& entry) { listed.emplace(entry.name); }))
        return;
    const auto bothListed = [&listed](const std::string& a, const std::string& b) {
        return a != b && listed.contains(a) && listed.contains(b);
    };
    for (const journal::Step& step : record.steps) {
        if (step.kind != journal::StepKind::Placeholder)
            continue;
        const journal::PlannedFile& file = record.files[step.file];
        FileIdentity now;
        if (step.name == file.newName && bothListed(file.oldName, step.name) &&
            holds(folder, file.oldName, file.identity, stable, now) &&
            !folder.identify(step.name, now) && now.size == 0 &&
            sameFile(step.identity, now, stable))
            (void)folder.removeIfSame(step.name, step.identity);
    }
    for (const journal::PlannedFile& file : record.files) {
        FileIdentity atOld;
        FileIdentity atNew;
        if (!bothListed(file.oldName, file.newName) ||
            !holds(folder, file.oldName, file.identity, stable, atOld) ||
            !holds(folder, file.newName, file.identity, stable, atNew))
            continue;
        // The file under both names: the link was made and the removal never
        // came. Where numbers tell files apart, one number with one name more
        // than at planning proves it. Elsewhere (sshfs numbers each name
        // apart and counts one link for each) the plan holds only files whose
        // new name nobody held, so a second name with the file's size and
        // time is the pass's own link.
        const bool ownLink = !stable || (atOld.file == atNew.file && file.identity.links != 0 &&
                                         atOld.links == file.identity.links + 1);
        if (ownLink)
            (void)folder.removeIfSame(file.oldName, file.identity);
    }
}

} // namespace

void settleInterruptedRecords(platform::Folder& folder, platform::StateFiles& state) {
    for (const StoredRecord& stored : recordsOf(state, folder.identity(), folder.path())) {
        if (stored.header.operation != journal::Operation::Pass &&
            stored.header.operation != journal::Operation::Undo)
            continue;
        if (recordEnd(state, stored.name))
            continue;
        // A tree record's files are settled by each folder's own record;
        // what it settles itself is what its folders' renames left.
        if (stored.header.tree) {
            settleInterruptedTree(folder, state, stored.name);
            continue;
        }
        auto record = readRecord(state, stored.name);
        if (!record || record->end)
            continue;
        settle(folder, *record);
        std::error_code error;
        if (const auto file = state.openToAppend(stored.name, error)) {
            std::string end;
            journal::appendEnd(end, {0, false});
            if (!file->append(end))
                (void)file->sync();
        }
    }
}

} // namespace velmora::engine
