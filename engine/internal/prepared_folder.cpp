#include "engine/internal/prepared_folder.h"

#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"
#include "engine/internal/record_recovery.h"
#include "engine/internal/recovery.h"
#include "engine/internal/temporary_name.h"

namespace velmora::engine {
namespace {

// Lists the plain files, and finishes or undoes first what a killed pass
// left under temporary names. Leftovers are rare: only then is the folder
// read a second time, so that recovered files are listed under the names
// recovery gave them. A leftover that recovery could not place is never
// taken for a plain file (where a leading dot hides nothing, the filter
// alone would pass it).
std::error_code listAfterRecovery(PreparedFolder& prepared, const SetAsideReport& report) {
    const bool numbered = prepared.folder->numbersFilesStably();
    std::vector<std::string> leftovers;
    std::vector<std::string> probes;
    const auto visit = [&](const platform::RawEntry& entry) {
        if ((entry.attributes & platform::kDirectory) != 0 &&
            entry.name.starts_with(platform::kProbeMark)) {
            probes.emplace_back(entry.name);
        } else if (isLeftover(entry)) {
            leftovers.emplace_back(entry.name);
        } else if (passesEntryFilter(entry.attributes)) {
            prepared.names.append(entry.name);
            if (numbered)
                prepared.numbers.push_back(entry.file);
        } else {
            prepared.others.append(entry.name);
            if (passesFolderFilter(entry.name, entry.attributes))
                prepared.folders.emplace_back(entry.name);
        }
    };
    const std::error_code listed = prepared.folder->list(visit);
    // The folder is locked: a probe's folder now is a killed pass's.
    for (const std::string& probe : probes)
        prepared.folder->removeProbeLeftover(probe);
    if (leftovers.empty())
        return listed;
    prepared.recovered = recoverLeftovers(*prepared.folder, leftovers, report);
    prepared.names.clear();
    prepared.numbers.clear();
    prepared.others.clear();
    prepared.folders.clear();
    leftovers.clear();
    probes.clear();
    return prepared.folder->list(visit);
}

} // namespace

SetAsideReport setAsideReportTo(RowSink& sink) {
    return [&sink](std::string_view oldName, std::string_view now, std::string_view reason) {
        sink.setAside(oldName, now, reason);
    };
}

StrandedReport strandedReportTo(RowSink& sink) {
    return [&sink](std::string_view oldName, std::string_view now, std::error_code error) {
        sink.stranded(oldName, now, error);
    };
}

bool prepareFolder(std::string_view folderText, RowSink& sink, platform::FileSystem& fileSystem,
                   PreparedFolder& prepared) {
    auto folder = openForPass(folderText, sink, fileSystem);
    if (!folder)
        return false;
    return prepareOpenFolder(std::move(folder), sink, fileSystem, prepared);
}

bool prepareOpenFolder(std::unique_ptr<platform::Folder> folder, RowSink& sink,
                       platform::FileSystem& fileSystem, PreparedFolder& prepared) {
    prepared = PreparedFolder{};
    prepared.folder = std::move(folder);
    prepared.folder->knowOwnNames(&isOwnName);
    // Where the file system offers no lock the pass runs without one (see
    // LockStatus); a lock that exists but cannot be had may mean another
    // pass is running, so this one does not start.
    if (const platform::LockResult lock = prepared.folder->lockForPass();
        lock.status == platform::LockStatus::Failed) {
        sink.folderFailed(lock.error);
        return false;
    }
    prepared.state = fileSystem.openStateFiles(prepared.stateError);
    if (prepared.state)
        settleInterruptedRecords(*prepared.folder, *prepared.state);
    if (const std::error_code unread = listAfterRecovery(prepared, setAsideReportTo(sink))) {
        sink.folderFailed(unread); // the folder cannot be searched
        return false;
    }
    return true;
}

} // namespace velmora::engine
