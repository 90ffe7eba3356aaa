#include "engine/dry_run.h"

#include "engine/internal/case_map.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"
#include "engine/internal/recovery.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace velmora::engine {

PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  bool ignoresCase, const RefusalCheck& refused, bool writable) {
    // How many entries hold each name, byte for byte and, where case is
    // ignored, in any spelling.
    std::unordered_map<std::string, int> exact;
    std::unordered_map<std::string, int> folded;
    for (const ListedEntry& entry : listing) {
        ++exact[entry.name];
        if (ignoresCase)
            ++folded[toLower(entry.name)];
    }
    PassPlan plan;
    std::int32_t renamedCount = 0;
    std::size_t files = 0;
    for (const ListedEntry& entry : listing) {
        if (!passesEntryFilter(entry.attributes) ||
            isLeftover(platform::RawEntry{entry.name, entry.attributes}))
            continue;
        const std::size_t i = files++; // the file's place among the plain files
        std::string newName = caseFor(entry.name, lowerMode);
        if (newName != entry.name) {
            // The file itself is one of the spellings its folded name counts.
            const bool taken = ignoresCase ? folded[toLower(newName)] > 1 : exact[newName] > 0;
            if (taken) {
                plan.kept.push_back({entry.name, std::move(newName), {}});
                continue;
            }
            if (const std::error_code error =
                    refused ? refused(entry.name, newName) : std::error_code{}) {
                plan.kept.push_back({entry.name, std::move(newName), error});
                continue;
            }
            --exact[entry.name];
            ++exact[newName];
        } else if (!writable) {
            continue;
        }
        plan.rows.push_back(std::move(newName));
        ++renamedCount;
        if (i > 0 && renamedCount == foundCount)
            break;
    }
    return plan;
}

void runDryRun(std::string_view folderText, bool lowerMode, std::int32_t foundCount, RowSink& sink,
               platform::FileSystem& fileSystem) {
    const auto folder = openForPass(folderText, sink, fileSystem);
    if (!folder)
        return;
    std::vector<ListedEntry> listing;
    if (const std::error_code unread = folder->list([&](const platform::RawEntry& entry) {
            listing.push_back(ListedEntry{std::string(entry.name), entry.attributes});
        })) {
        sink.folderFailed(unread);
        return;
    }
    // Whether the file system ignores case shows where a file's new name is
    // not listed: it then resolves to the file itself, or to nothing.
    std::optional<bool> ignoresCase;
    std::unordered_set<std::string_view> names;
    for (const ListedEntry& entry : listing)
        names.insert(entry.name);
    for (const ListedEntry& entry : listing) {
        if (!passesEntryFilter(entry.attributes))
            continue;
        const std::string newName = caseFor(entry.name, lowerMode);
        if (newName == entry.name || names.contains(newName))
            continue;
        const platform::SameFile same = folder->sameFile(entry.name, newName);
        ignoresCase = same == platform::SameFile::Yes || same == platform::SameFile::Unknown;
        break;
    }
    const PassPlan plan = planPass(
        listing, lowerMode, foundCount, ignoresCase.value_or(false),
        [&folder](const std::string& name, const std::string& newName) {
            return folder->refusal(name, newName);
        },
        folder->writable());
    for (const PassPlan::Kept& kept : plan.kept) {
        if (kept.error)
            sink.keptFile(KeptFile{kept.name, kept.newName, keptReasonOf(kept.error), kept.error});
        else
            sink.keptFile(KeptFile{kept.name, kept.newName, KeptReason::Taken, {}});
    }
    for (std::size_t row = 0; row < plan.rows.size(); ++row) {
        if (row == 0)
            sink.showList();
        sink.appendRow(plan.rows[row]);
    }
}

} // namespace velmora::engine
