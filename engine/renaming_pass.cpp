#include "renaming_pass.h"

#include "case_map.h"
#include "case_rename.h"
#include "folder_text.h"
#include "plain_files.h"

#include <memory>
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

// Marks which of the renamed files the folder holds under their new names now,
// byte for byte, from a fresh listing. A listing that fails part way proves
// nothing missing, so the renames keep the rows they earned.
void checkPresent(platform::Folder& folder, const std::vector<std::string>& newNames,
                  std::vector<Renamed>& renamed) {
    std::unordered_map<std::string_view, std::size_t> wanted;
    wanted.reserve(renamed.size());
    for (std::size_t k = 0; k < renamed.size(); ++k)
        wanted.emplace(newNames[renamed[k].file], k);
    std::vector<bool> seen(renamed.size(), false);
    const bool complete = listPlainFiles(folder, [&](std::string_view name) {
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
void redoUntakenRespells(platform::Folder& folder, CaseRenamer& renamer,
                         const std::vector<std::string>& oldNames,
                         const std::vector<std::string>& newNames, std::vector<Renamed>& renamed) {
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
        if (r.respelled && !r.present && stillOld.contains(oldNames[r.file]))
            r.present = renamer.renameThroughTemporary(oldNames[r.file], newNames[r.file]);
    }
}

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    // An empty text would otherwise name the root folder.
    if (folderText.empty())
        return;
    const auto folder = fileSystem.openFolder(folderPrefix(folderText));
    if (!folder)
        return;
    // Without the lock the pass still loses nothing, as its temporary names
    // are its own; it may only finish another pass's rename early.
    folder->lockForPass();
    recoverLeftovers(*folder);

    std::vector<std::string> oldNames;
    if (!listPlainFiles(*folder, [&](std::string_view name) { oldNames.emplace_back(name); }))
        return; // the folder cannot be searched
    std::vector<std::string> newNames(oldNames.size());

    CaseRenamer renamer(*folder, lowerMode, oldNames);
    std::vector<Renamed> renamed;
    std::int32_t renamedCount = 0;
    for (std::size_t i = 0; i < oldNames.size(); ++i) {
        newNames[i] = caseFor(oldNames[i], lowerMode);
        bool respelled = false;
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists, and the re-read below tells that.
        if (newNames[i] != oldNames[i]) {
            const auto outcome = renamer.rename(oldNames[i], newNames[i]);
            if (outcome == CaseRenamer::Outcome::Failed)
                continue;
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
