#include "engine/renaming_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/name_list.h"
#include "engine/internal/plain_files.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmora::engine {
namespace {

struct Renamed {
    std::size_t file;    // position in the listing
    bool respelled;      // changed in one step, which a driver may only claim
    bool present = true; // held under its new name after the pass
};

// Lists the plain files, and finishes or undoes first what a killed pass
// left. Leftovers are rare: only then is the folder read a second time, so
// that recovered files are listed under the names recovery gave them. A
// leftover that recovery could not place is never taken for a plain file
// (where a leading dot hides nothing, the filter alone would pass it).
// `recovered` tells how many files came back.
std::error_code listAfterRecovery(platform::Folder& folder, NameList& files,
                                  const SetAsideReport& report, std::size_t& recovered) {
    std::vector<std::string> leftovers;
    const auto visit = [&](const platform::RawEntry& entry) {
        if (isLeftover(entry))
            leftovers.emplace_back(entry.name);
        else if (passesEntryFilter(entry.attributes))
            files.add(entry.name);
    };
    const std::error_code listed = folder.list(visit);
    if (leftovers.empty())
        return listed;
    recovered = recoverLeftovers(folder, leftovers, report);
    files.clear();
    leftovers.clear();
    return folder.list(visit);
}

// Marks which of the renamed files a fresh listing shows under their new
// names, byte for byte; each listed name proves one file only. Where nothing
// else disturbed the folder, the listing meets the names in the order they
// were renamed, or in reverse (a file system that lists the newest entry
// first), so each is first matched against the next one expected either way,
// and the index is built only when both fail. Returns false if the listing
// stopped part way; what it showed before that still counts.
bool markPresent(platform::Folder& folder, const NameList& newNames,
                 std::vector<Renamed>& renamed) {
    std::unordered_multimap<std::string_view, std::size_t> wanted;
    for (Renamed& r : renamed)
        r.present = false;
    std::size_t forward = 0;
    std::size_t backward = renamed.size();
    return listPlainFiles(folder, [&](std::string_view name) {
        while (forward < backward && renamed[forward].present)
            ++forward;
        while (backward > forward && renamed[backward - 1].present)
            --backward;
        if (forward < backward && newNames[renamed[forward].file] == name) {
            renamed[forward++].present = true;
            return;
        }
        if (backward > forward && newNames[renamed[backward - 1].file] == name) {
            renamed[--backward].present = true;
            return;
        }
        if (wanted.empty()) {
            wanted.reserve(renamed.size());
            for (std::size_t k = 0; k < renamed.size(); ++k)
                wanted.emplace(newNames[renamed[k].file], k);
        }
        const auto [begin, end] = wanted.equal_range(name);
        for (auto it = begin; it != end; ++it) {
            if (!renamed[it->second].present) {
                renamed[it->second].present = true;
                return;
            }
        }
    });
}

// The rows rest on one listing after all renames. Where it stops part way
// it is read once more; where that stops too, only the names it showed get
// rows and the rest none, since nothing proves them: a missing row is
// better than a row for a file the folder may not hold.
void checkPresent(platform::Folder& folder, const NameList& newNames,
                  std::vector<Renamed>& renamed) {
    if (!markPresent(folder, newNames, renamed))
        markPresent(folder, newNames, renamed);
}

// A one-step rename that some driver reported done while the folder still
// lists the old spelling is done again through a temporary name, and the
// rows are then taken from a listing after the redo, not from its word.
void redoUntakenRespells(platform::Folder& folder, CaseRenamer& renamer, const NameList& oldNames,
                         const NameList& newNames, std::vector<Renamed>& renamed) {
    std::unordered_set<std::string_view> suspects;
    for (const Renamed& r : renamed) {
        if (r.respelled && !r.present)
            suspects.insert(oldNames[r.file]);
    }
    if (suspects.empty())
        return;
    std::unordered_set<std::string> stillOld;
    listPlainFiles(folder, [&](std::string_view name) {
        if (suspects.contains(name))
            stillOld.emplace(name);
    });
    bool redone = false;
    for (Renamed& r : renamed) {
        if (r.respelled && !r.present && stillOld.contains(std::string(oldNames[r.file]))) {
            renamer.renameThroughTemporary(std::string(oldNames[r.file]),
                                           std::string(newNames[r.file]));
            redone = true;
        }
    }
    if (redone)
        checkPresent(folder, newNames, renamed);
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

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    const auto folder = openForPass(folderText, sink, fileSystem);
    if (!folder)
        return;
    // Without the lock the pass still loses nothing, as its temporary names
    // are its own; it may only finish another pass's rename early.
    folder->lockForPass();

    const SetAsideReport report = [&sink](std::string_view oldName, std::string_view now,
                                          std::string_view reason) {
        sink.setAside(oldName, now, reason);
    };
    NameList oldNames;
    std::size_t recovered = 0;
    if (const std::error_code unread = listAfterRecovery(*folder, oldNames, report, recovered)) {
        sink.folderFailed(unread); // the folder cannot be searched
        return;
    }
    // The count was taken without the files under temporary names; those
    // that recovery brought back are counted now, so none keeps its case
    // for the cap.
    std::int64_t cap = foundCount;
    if (cap > 0)
        cap = std::min<std::int64_t>(cap + static_cast<std::int64_t>(recovered),
                                     std::numeric_limits<std::int32_t>::max());
    // Renaming a name to itself needs the folder's write permission: on a
    // read-only folder a name already in case gets no row. Asked once.
    const bool writable = folder->writable();
    // The case map keeps every length, so one map of all the bytes gives
    // each file's new name at the same place.
    NameList newNames = oldNames;
    mapCase(newNames.bytes().data(), newNames.bytes().size(), lowerMode);

    CaseRenamer renamer(*folder, lowerMode, oldNames, report);
    std::vector<Renamed> renamed;
    renamed.reserve(oldNames.size());
    std::string from;
    std::string to;
    std::int64_t renamedCount = 0;
    ProgressReport progress(sink, oldNames.size());
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        progress.at(i);
        if (sink.stopRequested())
            break;
        bool respelled = false;
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists in a writable folder, and the re-read
        // below tells that.
        if (newNames[i] == oldNames[i]) {
            if (!writable)
                continue;
        } else {
            from.assign(oldNames[i]);
            to.assign(newNames[i]);
            const auto outcome = renamer.rename(from, to);
            if (outcome == CaseRenamer::Outcome::Failed) {
                sink.keptFile(
                    KeptFile{oldNames[i], newNames[i], renamer.keptReason(), renamer.keptError()});
                continue;
            }
            respelled = outcome == CaseRenamer::Outcome::Respelled;
        }
        renamed.push_back(Renamed{i, respelled});
        ++renamedCount;
        if (i > 0 && renamedCount == cap)
            break;
    }
    if (renamed.empty())
        return;

    checkPresent(*folder, newNames, renamed);
    redoUntakenRespells(*folder, renamer, oldNames, newNames, renamed);
    bool first = true;
    for (const Renamed& r : renamed) {
        if (!r.present)
            continue;
        if (first)
            sink.showList();
        first = false;
        sink.appendRow(newNames[r.file]);
    }
}

} // namespace velmora::engine
