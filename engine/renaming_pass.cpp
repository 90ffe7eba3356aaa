#include "renaming_pass.h"

#include "case_map.h"
#include "case_rename.h"
#include "entry_search.h"
#include "folder_text.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::engine {
namespace {

std::vector<std::string> plainFiles(platform::Folder& folder) {
    std::vector<std::string> names;
    EntrySearch search(folder);
    std::string_view name;
    if (search.open(name)) {
        do
            names.emplace_back(name);
        while (search.next(name));
        search.close();
    }
    return names;
}

// Marks which of the new names the folder really holds now, byte for byte.
// Some drivers report success for a case-only rename they did not carry out.
std::vector<bool> presentNow(platform::Folder& folder, const std::vector<std::string>& names) {
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        index.emplace(names[i], i);

    std::vector<bool> present(names.size(), false);
    platform::RawEntry entry{};
    if (folder.startListing()) {
        while (folder.nextEntry(entry)) {
            if (const auto it = index.find(entry.name); it != index.end())
                present[it->second] = true;
        }
    }
    return present;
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

    const std::vector<std::string> files = plainFiles(*folder);
    CaseRenamer renamer(*folder);
    std::vector<std::string> renamed;
    std::int32_t renamedCount = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string newName = caseFor(files[i], lowerMode);
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists, and the check below tells that.
        if (newName != files[i] && !renamer.rename(files[i], newName))
            continue;
        renamed.push_back(std::move(newName));
        ++renamedCount;
        if (i > 0 && renamedCount == foundCount)
            break;
    }
    if (renamed.empty())
        return;

    const std::vector<bool> present = presentNow(*folder, renamed);
    bool first = true;
    for (std::size_t i = 0; i < renamed.size(); ++i) {
        if (!present[i])
            continue;
        if (first)
            sink.showList();
        first = false;
        sink.appendRow(renamed[i]);
    }
}

} // namespace velmora::engine
