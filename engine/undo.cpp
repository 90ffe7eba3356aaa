#include "engine/undo.h"

#include "engine/internal/case_rename.h"
#include "engine/internal/folder_passes.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/prepared_folder.h"
#include "engine/internal/present_check.h"
#include "engine/internal/tree_walk.h"

#include <chrono>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::engine {
namespace {

// A file to give back its old name.
struct Restore {
    std::string now;  // the name the pass gave it
    std::string then; // the name it had
    platform::FileIdentity identity;
};

// What the undos of a folder took back whole: an undo takes its pass back
// once it has run to its end; one killed or stopped part way leaves the
// rest for the next undo.
std::set<std::string> takenBackOf(platform::StateFiles& state,
                                  const std::vector<StoredRecord>& records) {
    std::set<std::string> takenBack;
    for (const StoredRecord& record : records) {
        if (record.header.operation != journal::Operation::Undo)
            continue;
        const auto end = recordEnd(state, record.name);
        if (end && end->complete)
            takenBack.insert(record.header.undoes);
    }
    return takenBack;
}

// The newest pass over the folder that no undo has taken back. The folder's
// part of a pass over a tree is taken back with the tree, not alone.
std::optional<StoredRecord> lastPassNotTakenBack(platform::StateFiles& state,
                                                 platform::Folder& folder) {
    const std::vector<StoredRecord> records = recordsOf(state, folder.identity(), folder.path());
    const std::set<std::string> takenBack = takenBackOf(state, records);
    std::set<std::string> parts;
    for (const StoredRecord& record : records) {
        if (record.header.operation != journal::Operation::Pass || !record.header.tree)
            continue;
        std::string bytes;
        if (state.read(record.name, std::numeric_limits<std::size_t>::max(), bytes))
            continue;
        if (const auto tree = journal::decodeTree(bytes)) {
            for (const journal::TreeEvent& event : tree->events) {
                if (event.kind == journal::TreeEvent::Kind::Part)
                    parts.insert(event.record);
            }
        }
    }
    for (const StoredRecord& record : records) {
        if (record.header.operation == journal::Operation::Pass &&
            !takenBack.contains(record.name) && !parts.contains(record.name))
            return record;
    }
    return std::nullopt;
}

// Sorts the recorded files: those still under the name the pass gave them
// are to be restored; those under their old name again need nothing; for
// the rest the sink hears that they changed.
std::vector<Restore> filesToRestore(const journal::Journal& record, PreparedFolder& prepared,
                                    const std::unordered_set<std::string_view>& listed,
                                    RowSink& sink) {
    const bool stable = record.header.stableNumbers;
    const bool comparable = stable == prepared.folder->numbersFilesStably();
    std::vector<Restore> restores;
    for (const journal::PlannedFile& file : record.files) {
        // The listing tells the spelling, which a folder that folds case
        // would not in a lookup.
        platform::FileIdentity now;
        if (listed.contains(file.newName) && comparable &&
            !prepared.folder->identify(file.newName, now) &&
            journal::sameFile(file.identity, now, stable)) {
            restores.push_back({file.newName, file.oldName, now});
            continue;
        }
        if (listed.contains(file.oldName) && comparable &&
            !prepared.folder->identify(file.oldName, now) &&
            journal::sameFile(file.identity, now, stable))
            continue; // never renamed, or back already
        sink.keptFile(KeptFile{file.newName, file.oldName, KeptReason::Changed, {}});
    }
    return restores;
}

void reportRows(RowSink& sink, NameList&& rows) {
    if (rows.empty())
        return;
    sink.showList();
    sink.takeRows(std::move(rows));
}

// What the undo would do: rows for the files whose old name no other
// listed entry holds.
void reportPlan(const std::vector<Restore>& restores,
                const std::unordered_set<std::string_view>& listed, RowSink& sink) {
    NameList rows;
    for (const Restore& restore : restores) {
        if (listed.contains(restore.then))
            sink.keptFile(KeptFile{restore.now, restore.then, KeptReason::Taken, {}});
        else
            rows.append(restore.then);
    }
    reportRows(sink, std::move(rows));
}

} // namespace

bool takenBack(platform::StateFiles& state, const platform::FolderIdentity& folder,
               const std::string& path, const std::string& name) {
    return takenBackOf(state, recordsOf(state, folder, path)).contains(name);
}

void runUndo(std::string_view folderText, RowSink& sink, bool dryRun,
             platform::FileSystem& fileSystem) {
    PreparedFolder prepared;
    if (!prepareFolder(folderText, sink, fileSystem, prepared))
        return;
    if (!prepared.state) {
        sink.recordFailed({}, prepared.stateError);
        return;
    }
    const auto target = lastPassNotTakenBack(*prepared.state, *prepared.folder);
    if (target && target->header.tree) {
        undoTree(prepared, target->name, sink, dryRun, fileSystem);
        return;
    }
    if (!target || !undoRecordIn(prepared, target->name, sink, dryRun))
        sink.nothingToUndo();
}

bool undoRecordIn(PreparedFolder& prepared, const std::string& recordName, RowSink& sink,
                  bool dryRun) {
    platform::Folder& folder = *prepared.folder;
    const auto record = prepared.state ? readRecord(*prepared.state, recordName) : std::nullopt;
    if (!record)
        return false;
    std::unordered_set<std::string_view> listed;
    for (std::size_t i = 0; i < prepared.names.size(); ++i)
        listed.insert(prepared.names[i]);
    const std::vector<Restore> restores = filesToRestore(*record, prepared, listed, sink);
    if (dryRun) {
        reportPlan(restores, listed, sink);
        return true;
    }

    // An undo is recorded as a pass is, and names the pass it takes back.
    PassRecord undoRecord(prepared.state.get(), {});
    // Restores are found only where the pass's numbers compare with the
    // folder's now, so the header's rule is the pass's.
    journal::Header header =
        recordHeader(journal::Operation::Undo, record->header.lowerMode, folder);
    header.undoes = recordName;
    undoRecord.begin(header);
    for (const Restore& restore : restores)
        undoRecord.plan(restore.now, restore.then, restore.identity);
    if (undoRecord.commitPlan())
        sink.recorded();
    else
        sink.recordFailed(undoRecord.folder(), undoRecord.error());
    folder.watchPlaceholders(undoRecord.recording() ? &undoRecord : nullptr);

    CaseRenamer renamer(folder, record->header.lowerMode, prepared.names, setAsideReportTo(sink),
                        undoRecord.recording() ? &undoRecord : nullptr, strandedReportTo(sink));
    NameList rows;
    std::uint32_t renamed = 0;
    bool complete = true;
    for (std::uint32_t k = 0; k < restores.size(); ++k) {
        if (sink.stopRequested() || renamer.mustStop()) {
            complete = false;
            break;
        }
        const Restore& restore = restores[k];
        undoRecord.workingOn(k);
        const auto outcome = renamer.rename(restore.now, restore.then);
        if (outcome == CaseRenamer::Outcome::Failed)
            sink.keptFile(
                KeptFile{restore.now, restore.then, renamer.keptReason(), renamer.keptError()});
        if (outcome == CaseRenamer::Outcome::Renamed ||
            outcome == CaseRenamer::Outcome::Respelled) {
            rows.append(restore.then);
            ++renamed;
        }
    }
    folder.watchPlaceholders(nullptr);
    undoRecord.finish({renamed, complete});
    if (undoRecord.recording())
        keepNewest(*prepared.state, folder.identity(), folder.path());

    std::vector<std::uint8_t> state(rows.size(), kRenamed);
    if (!rows.empty())
        checkPresent(folder, rows, state);
    rows.keepIf([&state](std::size_t i) { return (state[i] & kPresent) != 0; });
    reportRows(sink, std::move(rows));
    return true;
}

} // namespace velmora::engine
