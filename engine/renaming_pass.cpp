#include "engine/renaming_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/name_list.h"
#include "engine/internal/plain_files.h"

#include <chrono>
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
// that recovered files are listed under the names recovery gave them.
std::error_code listAfterRecovery(platform::Folder& folder, NameList& files) {
    std::vector<std::string> leftovers;
    const std::error_code listed = folder.list([&](const platform::RawEntry& entry) {
        // Checked first: where a leading dot does not hide a name (Windows),
        // a temporary name would pass the filter.
        if (isLeftover(entry))
            leftovers.emplace_back(entry.name);
        else if (passesEntryFilter(entry.attributes))
            files.add(entry.name);
    });
    if (leftovers.empty())
        return listed;
    recoverLeftovers(folder, leftovers);
    files.clear();
    std::error_code error;
    listPlainFiles(
        folder, [&](std::string_view name) { files.add(name); }, &error);
    return error;
}

// Marks which of the renamed files the folder holds under their new names now,
// byte for byte, from a fresh listing. A listing that fails part way proves
// nothing missing, so the renames keep the rows they earned. Where nothing
// else disturbed the folder, the listing meets the names in the order they
// were renamed, or in reverse (a file system that lists the newest entry
// first), so each is first matched against the next one expected either way,
// and the index is built only when both fail.
void checkPresent(platform::Folder& folder, const NameList& newNames,
                  std::vector<Renamed>& renamed) {
    std::unordered_map<std::string_view, std::size_t> wanted;
    std::vector<bool> seen(renamed.size(), false);
    std::size_t forward = 0;
    std::size_t backward = renamed.size();
    const bool complete = listPlainFiles(folder, [&](std::string_view name) {
        if (forward < renamed.size() && newNames[renamed[forward].file] == name) {
            seen[forward++] = true;
            return;
        }
        if (backward > 0 && newNames[renamed[backward - 1].file] == name) {
            seen[--backward] = true;
            return;
        }
        if (wanted.empty()) {
            wanted.reserve(renamed.size());
            for (std::size_t k = 0; k < renamed.size(); ++k)
                wanted.emplace(newNames[renamed[k].file], k);
        }
        if (const auto found = wanted.find(name); found != wanted.end())
            seen[found->second] = true;
    });
    if (!complete)
        return;
    for (std::size_t k = 0; k < renamed.size(); ++k)
        renamed[k].present = seen[k];
}

// A one-step rename that some driver reported done while the folder still
// lists the old spelling is done again through a temporary name.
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
    for (Renamed& r : renamed) {
        if (r.respelled && !r.present && stillOld.contains(std::string(oldNames[r.file])))
            r.present = renamer.renameThroughTemporary(std::string(oldNames[r.file]),
                                                       std::string(newNames[r.file]));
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

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    // An empty text would otherwise name the root folder.
    if (folderText.empty())
        return;
    std::error_code error;
    const auto folder = fileSystem.openFolder(folderPrefix(folderText), error);
    if (!folder) {
        sink.folderFailed(error);
        return;
    }
    // Without the lock the pass still loses nothing, as its temporary names
    // are its own; it may only finish another pass's rename early.
    folder->lockForPass();

    NameList oldNames;
    if (const std::error_code unread = listAfterRecovery(*folder, oldNames)) {
        sink.folderFailed(unread); // the folder cannot be searched
        return;
    }
    // The case map keeps every length, so one map of all the bytes gives
    // each file's new name at the same place.
    NameList newNames = oldNames;
    mapCase(newNames.bytes().data(), newNames.bytes().size(), lowerMode);

    CaseRenamer renamer(*folder, lowerMode, oldNames);
    std::vector<Renamed> renamed;
    renamed.reserve(oldNames.size());
    std::string from;
    std::string to;
    std::int32_t renamedCount = 0;
    ProgressReport progress(sink, oldNames.size());
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        progress.at(i);
        if (sink.stopRequested())
            break;
        bool respelled = false;
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists, and the re-read below tells that.
        if (newNames[i] != oldNames[i]) {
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
        if (i > 0 && renamedCount == foundCount)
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
