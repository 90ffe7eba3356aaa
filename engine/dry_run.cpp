/*
 * Plans a pass over one folder and reports the outcome to the sink, with no rename call of its
 * own. The whole listing is gathered first, then planned under the folder's own rules; kept files
 * are reported before the rows.
 */
#include "engine/dry_run.h"

#include "engine/internal/folder_passes.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/pass_plan.h"
#include "engine/internal/plain_files.h"

#include <string>
#include <vector>

namespace velmora::engine {

void runDryRun(std::string_view folderText, bool lowerMode, std::int32_t foundCount, RowSink& sink,
               platform::FileSystem& fileSystem) {
    const auto folder = openForPass(folderText, sink, fileSystem);
    if (!folder)
        return;
    (void)dryRunInFolder(*folder, lowerMode, foundCount, sink);
}

bool dryRunInFolder(platform::Folder& folder, bool lowerMode, std::int32_t foundCount,
                    RowSink& sink, std::vector<std::string>* folders) {
    std::vector<ListedEntry> listing;
    // Subfolder names are collected in the same read, when the caller asks for them. If the
    // listing fails, names gathered before the error stay in folders.
    if (const std::error_code unread = folder.list([&](const platform::RawEntry& entry) {
            listing.push_back(ListedEntry{std::string(entry.name), entry.attributes});
            if (folders != nullptr && passesFolderFilter(entry.name, entry.attributes))
                folders->emplace_back(entry.name);
        })) {
        sink.folderFailed(unread);
        return false;
    }
    FolderRules rules;
    rules.writable = folder.writable();
    // Holds the folder by reference, so the rules must not outlive it.
    rules.refused = [&folder](const std::string& name, const std::string& newName) {
        return folder.refusal(name, newName);
    };
    const PassPlan plan = planPass(listing, lowerMode, foundCount, rules, folder);
    for (const PassPlan::Kept& kept : plan.kept) {
        // A kept file without an error code is one whose new name is taken.
        if (kept.error)
            sink.keptFile(KeptFile{kept.name, kept.newName, keptReasonOf(kept.error), kept.error});
        else
            sink.keptFile(KeptFile{kept.name, kept.newName, KeptReason::Taken, {}});
    }
    for (std::size_t row = 0; row < plan.rows.size(); ++row) {
        // The list is shown once, just before the first row; a plan without rows never shows it.
        if (row == 0)
            sink.showList();
        sink.appendRow(plan.rows[row]);
    }
    return true;
}

} // namespace velmora::engine
