#include "engine/renaming_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/plain_files.h"
#include "engine/internal/prepared_folder.h"
#include "engine/internal/present_check.h"
#include "engine/platform/name_errors.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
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
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!inCase(names[i], lowerMode))
            return true;
    }
    return false;
}

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    PreparedFolder prepared;
    if (!prepareFolder(folderText, sink, fileSystem, prepared))
        return;
    platform::Folder& folder = *prepared.folder;
    NameList& names = prepared.names;
    const SetAsideReport report = setAsideReportTo(sink);

    // The count was taken without the files under temporary names; those
    // that recovery brought back are counted now, so none keeps its case
    // for the cap.
    std::int64_t cap = foundCount;
    if (cap > 0)
        cap = std::min<std::int64_t>(cap + static_cast<std::int64_t>(prepared.recovered),
                                     std::numeric_limits<std::int32_t>::max());
    // Renaming a name to itself needs the folder's write permission: on a
    // read-only folder a name already in case gets no row. Asked once.
    const bool writable = folder.writable();

    // The record goes to disk before the first rename, so that a kill at
    // any moment leaves what the next pass or an undo needs.
    PassRecord record(prepared.state.get(), prepared.stateError);
    std::vector<bool> planned;
    if (writable && anyToRename(names, lowerMode)) {
        planned = writePlan(record, prepared, lowerMode);
        if (record.recording())
            sink.recorded();
        else
            sink.recordFailed(record.folder(), record.error());
    }
    prepared.numbers = {};
    folder.watchPlaceholders(record.recording() ? &record : nullptr);

    // Each renamed file's new name replaces its old one in the list (the
    // case map keeps every length), so the list ends up holding the rows.
    // The renamer's look at the listing ignores case, which that keeps.
    const StrandedReport stranded = [&sink](std::string_view oldName, std::string_view now,
                                            std::error_code error) {
        sink.stranded(oldName, now, error);
    };
    CaseRenamer renamer(folder, lowerMode, names, report, record.recording() ? &record : nullptr,
                        stranded);
    std::vector<std::uint8_t> state(names.size(), 0);
    Respelled respelled;
    std::string from;
    std::string to;
    std::int64_t renamedCount = 0;
    std::uint32_t nextPlanned = 0; // the next planned file's place in the record
    bool calls = false;            // whether any rename reached the system
    bool complete = true;
    ProgressReport progress(sink, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        progress.at(i);
        if (sink.stopRequested() || renamer.mustStop()) {
            complete = false;
            break;
        }
        const std::string_view name = names[i];
        to.clear();
        to.append(name);
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists in a writable folder, and the listing
        // just taken shows it.
        if (!mapCase(to.data(), to.size(), lowerMode)) {
            if (!writable)
                continue;
        } else {
            from.clear();
            from.append(name);
            record.workingOn(i < planned.size() && planned[i] ? nextPlanned++ : kNotPlanned);
            calls = true;
            const auto outcome = renamer.rename(from, to);
            if (outcome == CaseRenamer::Outcome::Failed)
                sink.keptFile(KeptFile{from, to, renamer.keptReason(), renamer.keptError()});
            if (outcome != CaseRenamer::Outcome::Renamed &&
                outcome != CaseRenamer::Outcome::Respelled)
                continue;
            if (outcome == CaseRenamer::Outcome::Respelled) {
                respelled.files.push_back(static_cast<std::uint32_t>(i));
                respelled.oldNames.append(from);
            }
            names.overwrite(i, to);
            state[i] = kCalled;
        }
        state[i] |= kRenamed;
        ++renamedCount;
        // A count of 1 is stored as 0, so the first file never meets the cap.
        if (i > 0 && renamedCount == cap) {
            complete = i + 1 == names.size();
            break;
        }
    }
    record.finish(
        {static_cast<std::uint32_t>(std::min<std::int64_t>(renamedCount, UINT32_MAX)), complete});
    if (prepared.state && record.recording())
        keepNewest(*prepared.state, folder.identity(), folder.path());
    if (renamedCount == 0)
        return;

    if (calls) {
        checkPresent(folder, names, state);
        redoUntakenRespells(folder, renamer, names, respelled, state, sink);
        reportUnapplied(folder, names, state, sink);
    } else {
        // No rename reached the system: the listing the pass began with
        // shows every name, and nothing has changed them since.
        for (std::uint8_t& s : state)
            s = (s & kRenamed) ? static_cast<std::uint8_t>(kRenamed | kPresent) : s;
    }
    names.keepIf([&state](std::size_t i) { return (state[i] & kPresent) != 0; });
    if (names.empty())
        return;
    sink.showList();
    sink.takeRows(std::move(names));
}

} // namespace velmora::engine
