#include "renaming_pass.h"

#include "case_map.h"
#include "case_rename.h"
#include "entry_search.h"
#include "folder_text.h"
#include "name_index.h"
#include "name_list.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::engine {
namespace {

NameList plainFiles(platform::Folder& folder) {
    NameList names;
    EntrySearch search(folder);
    std::string_view name;
    if (search.open(name)) {
        do
            names.add(name);
        while (search.next(name));
        search.close();
    }
    return names;
}

// Marks which of the renamed files the folder really holds under their new
// names now, byte for byte: some drivers report success for a case-only
// rename they did not carry out. Where nothing disturbed the listing order,
// the re-read meets the names in the order they were renamed, so each is
// matched against the next expected one and the index is built only when
// that fails.
std::vector<bool> presentNow(platform::Folder& folder, const NameList& names,
                             const std::vector<std::uint32_t>& renamed) {
    std::vector<bool> present(renamed.size(), false);
    if (!folder.startListing())
        return present;
    std::size_t expected = 0;
    std::unique_ptr<NameIndex> index;
    platform::RawEntry entry{};
    while (folder.nextEntry(entry)) {
        if (!passesEntryFilter(entry.attributes))
            continue;
        if (expected < renamed.size() && names[renamed[expected]] == entry.name) {
            present[expected++] = true;
            continue;
        }
        if (!index)
            index = std::make_unique<NameIndex>(names, renamed);
        if (const auto found = index->find(entry.name))
            present[*found] = true;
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

    NameList files = plainFiles(*folder);
    CaseRenamer renamer(*folder);
    std::vector<std::uint32_t> renamed; // positions in files, in rename order
    renamed.reserve(files.size());
    std::string from;
    std::string to;
    std::int32_t renamedCount = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists, and the re-read below tells that.
        if (!inCase(files[i], lowerMode)) {
            from.assign(files[i]);
            to.assign(from);
            mapCase(to.data(), to.size(), lowerMode);
            if (!renamer.rename(from, to))
                continue;
        }
        renamed.push_back(static_cast<std::uint32_t>(i));
        ++renamedCount;
        if (i > 0 && renamedCount == foundCount)
            break;
    }
    if (renamed.empty())
        return;

    // From here on the files are known by their new names.
    for (const std::uint32_t i : renamed)
        mapCase(files.bytesOf(i), files[i].size(), lowerMode);

    const std::vector<bool> present = presentNow(*folder, files, renamed);
    bool first = true;
    for (std::size_t k = 0; k < renamed.size(); ++k) {
        if (!present[k])
            continue;
        if (first)
            sink.showList();
        first = false;
        sink.appendRow(files[renamed[k]]);
    }
}

} // namespace velmora::engine
