#include "engine/renaming_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/folder_passes.h"
#include "engine/internal/pass_plan.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/plain_files.h"
#include "engine/internal/prepared_folder.h"
#include "engine/internal/present_check.h"
#include "engine/platform/name_errors.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::engine {
namespace {

// Files changed in one step, which some drivers only claim: their old names,
// kept for the redo. Empty where the rename refuses (tmpfs, ext4).
struct Respelled {
    std::vector<std::uint32_t> files; // positions in the listing
    NameList oldNames;
};

// A one-step rename that some driver reported done while the folder still
// lists the old spelling is done again through a temporary name, and the
// rows are then taken from a listing after the redo, not from its word.
void redoUntakenRespells(platform::Folder& folder, CaseRenamer& renamer, const NameList& names,
                         const Respelled& respelled, std::vector<std::uint8_t>& state,
                         RowSink& sink) {
    std::unordered_set<std::string_view> suspects;
    for (std::size_t k = 0; k < respelled.files.size(); ++k) {
        if (!(state[respelled.files[k]] & kPresent))
            suspects.insert(respelled.oldNames[k]);
    }
    if (suspects.empty())
        return;
    std::unordered_set<std::string> stillOld;
    listPlainFiles(folder, [&](std::string_view name) {
        if (suspects.contains(name))
            stillOld.emplace(name);
    });
    bool redone = false;
    for (std::size_t k = 0; k < respelled.files.size(); ++k) {
        const std::uint32_t file = respelled.files[k];
        const std::string oldName(respelled.oldNames[k]);
        if (!(state[file] & kPresent) && stillOld.contains(oldName)) {
            const std::string newName(names[file]);
            const auto outcome = renamer.renameThroughTemporary(oldName, newName);
            if (outcome != CaseRenamer::Outcome::Renamed) {
                // Told for the redo's own reason (set aside and stranded
                // files are told as they happen), not as a rename unapplied.
                if (outcome == CaseRenamer::Outcome::Failed)
                    sink.keptFile(
                        KeptFile{oldName, newName, renamer.keptReason(), renamer.keptError()});
                state[file] = 0;
            }
            redone = true;
        }
    }
    if (redone)
        checkPresent(folder, names, state);
}

// No file goes unmentioned: one the system called renamed but no listing
// shows under its new name is a kept file, by the spelling still listed.
void reportUnapplied(platform::Folder& folder, const NameList& names,
                     const std::vector<std::uint8_t>& state, RowSink& sink) {
    for (const Unapplied& file : findUnapplied(folder, names, state)) {
        const std::string_view newName = names[file.file];
        if (file.listedAs.empty())
            sink.keptFile(KeptFile{newName, newName, KeptReason::Error,
                                   std::make_error_code(std::errc::no_such_file_or_directory)});
        else
            sink.keptFile(KeptFile{file.listedAs, newName, KeptReason::Error,
                                   platform::NameError::NotApplied});
    }
}

// Tells the sink how far the renames are, at most once per interval: the
// clock is read only every few files, and the sink hears at the start.
class ProgressReport {
public:
    ProgressReport(RowSink& sink, std::size_t total) : sink_(sink), total_(total) {
        sink_.progress(0, total_);
        last_ = Clock::now();
    }
    void at(std::size_t done) {
        if (done % kStride != 0)
            return;
        const auto now = Clock::now();
        if (now - last_ < kInterval)
            return;
        last_ = now;
        sink_.progress(done, total_);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kStride = 64;
    static constexpr auto kInterval = std::chrono::milliseconds(250);

    RowSink& sink_;
    std::size_t total_;
    Clock::time_point last_;
};

// Writes the plan of the pass to its record before the first rename: every
// file that needs a new name, with its identity. Where the folder numbers
// files stably the number the listing gave is the identity, at no cost; a
// look at each file would add a third to the pass's time on a local disk.
// Elsewhere each file is looked at once.
//
// Where numbers do not tell files apart, a file whose new name the listing
// already shows is left out of the plan: it keeps its name anyway, and so a
// second name that a kill leaves is always the pass's own link. Returns
// which files were planned.
std::vector<bool> writePlan(PassRecord& record, PreparedFolder& prepared, bool lowerMode) {
    platform::Folder& folder = *prepared.folder;
    const journal::Header header = recordHeader(journal::Operation::Pass, lowerMode, folder);
    record.begin(header);
    std::unordered_set<std::string_view> listed;
    if (!header.stableNumbers) {
        for (std::size_t i = 0; i < prepared.names.size(); ++i)
            listed.insert(prepared.names[i]);
    }
    std::vector<bool> planned(prepared.names.size(), false);
    std::string to;
    for (std::size_t i = 0; i < prepared.names.size(); ++i) {
        const std::string_view name = prepared.names[i];
        to.assign(name);
        if (!mapCase(to.data(), to.size(), lowerMode) || listed.contains(to))
            continue;
        planned[i] = true;
        platform::FileIdentity identity;
        if (header.stableNumbers && prepared.numbers[i] != 0)
            identity.file = prepared.numbers[i];
        else
            (void)folder.identify(std::string(name), identity);
        record.plan(name, to, identity);
    }
    record.commitPlan();
    return planned;
}

// Whether any listed name needs a new one.
bool anyToRename(const NameList& names, bool lowerMode) {
    std::string name;
    for (std::size_t i = 0; i < names.size(); ++i) {
        name.assign(names[i]);
        if (mapCase(name.data(), name.size(), lowerMode))
            return true;
    }
    return false;
}

// Plan: what the folder allows, and every entry that may hold a new name.
PassPlanner planRenames(PreparedFolder& prepared, bool lowerMode, std::int32_t foundCount) {
    FolderRules rules;
    rules.writable = prepared.folder->writable(); // asked once
    PassPlanner planner(lowerMode, Cap(foundCount, prepared.recovered), std::move(rules),
                        prepared.names, prepared.others);
    prepared.others.clear();
    planner.learnCaseRules(*prepared.folder, prepared.names);
    return planner;
}

// The record goes to disk before the first rename, so that a kill at any
// moment leaves what the next pass or an undo needs. Returns which files
// it holds.
std::vector<bool> recordPlan(PassRecord& record, PreparedFolder& prepared, bool writable,
                             bool lowerMode, RowSink& sink) {
    std::vector<bool> planned;
    if (writable && anyToRename(prepared.names, lowerMode)) {
        planned = writePlan(record, prepared, lowerMode);
        if (record.recording()) {
            sink.recorded();
            sink.recordedAs(record.name());
        } else
            sink.recordFailed(record.folder(), record.error());
    }
    prepared.numbers = {};
    prepared.folder->watchPlaceholders(record.recording() ? &record : nullptr);
    return planned;
}

// What the renames did, file by file, for the check and the report.
struct Renames {
    explicit Renames(std::size_t files) : state(files, 0) {}
    std::vector<std::uint8_t> state; // kCalled, kRenamed, kPresent
    Respelled respelled;
    std::int64_t count = 0; // files renamed, or listed in case
    bool calls = false;     // whether any rename reached the system
    bool complete = true;   // whether every file was visited
};

// Carries out one file's decision. Each renamed file's new name replaces
// its old one in the list (the case map keeps every length), so the list
// ends up holding the rows. True where the file takes part.
class Executor {
public:
    Executor(NameList& names, CaseRenamer& renamer, PassRecord& record, Renames& renames,
             RowSink& sink)
        : names_(names), renamer_(renamer), record_(record), renames_(renames), sink_(sink) {}

    bool carryOut(std::size_t i, const std::string& from, const Decision& decision,
                  std::uint32_t recordPlace) {
        switch (decision.step) {
        case Step::Skipped:
            return false;
        case Step::Listed:
            // Renaming it to itself would succeed, and the listing shows it.
            renames_.state[i] = kRenamed;
            return true;
        case Step::Taken:
        case Step::Refused:
            sink_.keptFile(
                KeptFile{from, decision.newName,
                         decision.refusal ? keptReasonOf(decision.refusal) : KeptReason::Taken,
                         decision.refusal});
            return false;
        case Step::Rename:
            break;
        }
        record_.workingOn(recordPlace);
        renames_.calls = true;
        const auto outcome = renamer_.rename(from, decision.newName);
        if (outcome == CaseRenamer::Outcome::Failed)
            sink_.keptFile(
                KeptFile{from, decision.newName, renamer_.keptReason(), renamer_.keptError()});
        if (outcome != CaseRenamer::Outcome::Renamed && outcome != CaseRenamer::Outcome::Respelled)
            return false;
        if (outcome == CaseRenamer::Outcome::Respelled) {
            renames_.respelled.files.push_back(static_cast<std::uint32_t>(i));
            renames_.respelled.oldNames.append(from);
        }
        // The case map keeps every length; were it ever not to, the file
        // would go unchecked, and so without a row.
        if (!names_.overwrite(i, decision.newName))
            return false;
        renames_.state[i] = kCalled | kRenamed;
        return true;
    }

private:
    NameList& names_;
    CaseRenamer& renamer_;
    PassRecord& record_;
    Renames& renames_;
    RowSink& sink_;
};

// Rename: each file as planned, until the cap, a stop, or a stranded file.
Renames renameFiles(NameList& names, PassPlanner& planner, CaseRenamer& renamer, PassRecord& record,
                    const std::vector<bool>& planned, RowSink& sink) {
    Renames renames(names.size());
    Executor executor(names, renamer, record, renames, sink);
    std::uint32_t nextPlanned = 0; // the next recorded file's place in the record
    std::string from;
    Decision decision;
    ProgressReport progress(sink, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        progress.at(i);
        if (sink.stopRequested() || renamer.mustStop()) {
            renames.complete = false;
            break;
        }
        const std::uint32_t place = i < planned.size() && planned[i] ? nextPlanned++ : kNotPlanned;
        from.assign(names[i]);
        planner.decide(from, decision);
        if (!executor.carryOut(i, from, decision, place))
            continue;
        ++renames.count;
        if (planner.done(i, from, decision.newName)) {
            renames.complete = i + 1 == names.size();
            break;
        }
    }
    return renames;
}

// Check: a row only for a file that a listing after the renames shows
// under its new name.
void checkRenames(platform::Folder& folder, CaseRenamer& renamer, const NameList& names,
                  Renames& renames, RowSink& sink) {
    if (!renames.calls) {
        // No rename reached the system: the listing the pass began with
        // shows every name, and nothing has changed them since.
        for (std::uint8_t& s : renames.state)
            s = (s & kRenamed) ? static_cast<std::uint8_t>(kRenamed | kPresent) : s;
        return;
    }
    checkPresent(folder, names, renames.state);
    redoUntakenRespells(folder, renamer, names, renames.respelled, renames.state, sink);
    reportUnapplied(folder, names, renames.state, sink);
}

// Report: the rows, in listing order, in one hand-over.
void reportRows(NameList& names, const std::vector<std::uint8_t>& state, RowSink& sink) {
    names.keepIf([&state](std::size_t i) { return (state[i] & kPresent) != 0; });
    if (names.empty())
        return;
    sink.showList();
    sink.takeRows(std::move(names));
}

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    PreparedFolder prepared; // opened, locked, recovered and listed
    if (!prepareFolder(folderText, sink, fileSystem, prepared))
        return;
    renameInFolder(prepared, lowerMode, foundCount, sink);
}

void renameInFolder(PreparedFolder& prepared, bool lowerMode, std::int32_t foundCount,
                    RowSink& sink) {
    platform::Folder& folder = *prepared.folder;
    PassPlanner planner = planRenames(prepared, lowerMode, foundCount);
    PassRecord record(prepared.state.get(), prepared.stateError);
    const std::vector<bool> planned =
        recordPlan(record, prepared, planner.rules().writable, lowerMode, sink);
    PassRecord* const recording = record.recording() ? &record : nullptr;
    // The renamer's look at the listing ignores case, so the new names the
    // renames write over the old ones in the list do not change it.
    CaseRenamer renamer(folder, lowerMode, prepared.names, setAsideReportTo(sink), recording,
                        strandedReportTo(sink));
    Renames renames = renameFiles(prepared.names, planner, renamer, record, planned, sink);
    record.finish({static_cast<std::uint32_t>(std::min<std::int64_t>(renames.count, UINT32_MAX)),
                   renames.complete});
    if (prepared.state && record.recording())
        keepNewest(*prepared.state, folder.identity(), folder.path());
    if (renames.count == 0)
        return;
    checkRenames(folder, renamer, prepared.names, renames, sink);
    reportRows(prepared.names, renames.state, sink);
}

} // namespace velmora::engine
