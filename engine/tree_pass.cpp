/*
 * Walks a folder tree depth first and changes names from the bottom up, so a folder's path stays
 * valid for as long as work goes on below it. Each visit handles the folder's own files first,
 * then goes into its child folders, and only then changes the names of those children. One record,
 * one set of counts and one sink are shared by the whole walk. The record receives its events in
 * the order they happen, which lets an undo replay them backwards, and it is finished only after
 * the outermost visit returns.
 */
#include "engine/tree_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/folder_passes.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/pass_plan.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/state_cache.h"
#include "engine/internal/tree_walk.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora::engine {
namespace {

// Both errors count as a link, so an entry that turns out not to be a folder when opened is also
// passed over without a report.
bool isLink(std::error_code error) {
    return error == std::errc::too_many_symbolic_link_levels || error == std::errc::not_a_directory;
}

class TreeWalk {
public:
    // The top folder is read here for its volume and for the record's header, so the walk must be
    // built before that folder is moved into visit.
    TreeWalk(const TreeOptions& options, TreeSink& sink, platform::FileSystem& fileSystem,
             platform::Folder& top)
        : options_(options), sink_(sink), fileSystem_(fileSystem), volume_(top.identity().volume),
          record_(fileSystem, treeHeader(top, options.lowerMode), sink) {}

    // `relative` is "" or ends in '/'.
    void visit(std::unique_ptr<platform::Folder> folder, const std::string& relative) {
        sink_.enteringFolder(relative);
        FolderSink part(sink_, relative, counts_);
        const platform::FolderIdentity identity = folder->identity();
        // Ties this folder's own record to the tree record. The identity is copied beforehand
        // because the folder object is moved away while its files are renamed.
        part.onRecorded = [&](std::string_view name) {
            record_.add({journal::TreeEvent::Kind::Part,
                         withoutSlash(relative),
                         std::string(name),
                         {},
                         {},
                         identity});
        };
        std::vector<std::string> folders;
        // On failure the folder may already have been moved from and lost, so nothing below may
        // use it. The caller still counts this folder as entered and may change its name.
        if (!filesOf(folder, part, folders))
            return;
        part.finish();
        std::vector<std::string> entered;
        for (const std::string& name : folders) {
            if (sink_.stopRequested())
                break;
            std::error_code error;
            auto child = folder->openChild(name, error);
            if (!child) {
                // A link leads elsewhere: what it points to is not touched.
                if (!isLink(error))
                    part.keptFolder(name, name, keptReasonOf(error), error);
                continue;
            }
            if (options_.oneFileSystem && child->identity().volume != volume_)
                continue;
            // With relative "a/" and name "b" the child gets "a/b/". These are the old names,
            // which still hold on disk because a folder is renamed only after its whole subtree.
            visit(std::move(child), relative + name + "/");
            // Only folders really visited are listed, so links, unopened folders and those on
            // another volume keep their names.
            entered.push_back(name);
        }
        if (options_.folders && !sink_.stopRequested())
            renameFolders(*folder, relative, entered, part);
    }

    // A stopped walk is recorded as not complete.
    void finish() { record_.finish({0, !sink_.stopRequested()}); }

private:
    static journal::Header treeHeader(platform::Folder& top, bool lowerMode) {
        journal::Header header = recordHeader(journal::Operation::Pass, lowerMode, top);
        // This flag makes an undo take the tree path and replay the events, instead of treating
        // the record as one folder's files.
        header.tree = true;
        return header;
    }

    static std::string withoutSlash(const std::string& relative) {
        return relative.empty() ? relative : relative.substr(0, relative.size() - 1);
    }

    // The folder's plain files, as one pass over it, and from its listing
    // the folders to enter; the folder stays open.
    bool filesOf(std::unique_ptr<platform::Folder>& folder, FolderSink& part,
                 std::vector<std::string>& folders) {
        if (options_.dryRun)
            return dryRunInFolder(*folder, options_.lowerMode, kUncapped, part, &folders);
        // Preparing takes ownership of the open folder; it is handed back below so that the caller
        // can open its children and rename them.
        PreparedFolder prepared;
        if (!prepareOpenFolder(std::move(folder), part, fileSystem_, prepared))
            return false;
        folders = std::move(prepared.folders);
        renameInFolder(prepared, options_.lowerMode, kUncapped, part);
        folder = std::move(prepared.folder);
        return true;
    }

    // The names of the folders entered, each after its contents, decided as
    // a pass decides for files.
    void renameFolders(platform::Folder& folder, const std::string& relative,
                       const std::vector<std::string>& entered, FolderSink& part) {
        if (entered.empty())
            return;
        NameList names;
        // The views point into the strings of `entered`, which must stay unchanged while this set
        // is in use.
        std::unordered_set<std::string_view> candidates;
        for (const std::string& name : entered) {
            names.append(name);
            candidates.insert(name);
        }
        // Every other entry may hold a folder's new name.
        NameList others;
        // A partial listing could miss an entry that holds a wanted name, so a read error ends the
        // step before any folder is renamed.
        if (const std::error_code unread = folder.list([&](const platform::RawEntry& entry) {
                if (!candidates.contains(entry.name))
                    others.append(entry.name);
            })) {
            part.folderFailed(unread);
            return;
        }
        FolderRules rules;
        rules.writable = folder.writable();
        PassPlanner planner(options_.lowerMode, Cap(kUncapped, 0), std::move(rules), names, others);
        planner.learnCaseRules(folder, names);
        Decision decision;
        NameList renamed;
        std::vector<std::string> renamedFrom;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            if (sink_.stopRequested())
                break;
            const std::string& name = entered[i];
            planner.decide(name, decision);
            if (decision.step == Step::Skipped)
                continue;
            if (decision.step == Step::Taken || decision.step == Step::Refused) {
                part.keptFolder(name, decision.newName,
                                decision.refusal ? keptReasonOf(decision.refusal)
                                                 : KeptReason::Taken,
                                decision.refusal);
                continue;
            }
            // A step other than Rename that gets this far needs no change on disk and goes
            // straight to the rows. A failed rename skips both the row and the planner's done
            // call, since the name did not change.
            if (decision.step == Step::Rename && !options_.dryRun &&
                !renameOne(folder, relative, name, decision.newName, planner, part))
                continue;
            // The dry run's rows are what the pass would do; the pass's
            // rest on a listing after its renames, as for files.
            if (options_.dryRun) {
                part.appendRow(decision.newName);
            } else {
                renamed.append(decision.newName);
                renamedFrom.push_back(name);
            }
            (void)planner.done(i, name, decision.newName);
        }
        // Also runs after a stop, so the folders renamed before it are still checked and reported.
        confirmFolderRows(folder, renamed, renamedFrom, part);
    }

    bool renameOne(platform::Folder& folder, const std::string& relative, const std::string& name,
                   const std::string& newName, const PassPlanner& planner, FolderSink& part) {
        std::error_code error;
        auto child = folder.openChild(name, error);
        if (!child) {
            part.keptFolder(name, newName, keptReasonOf(error), error);
            return false;
        }
        // The identity is read while the folder is open under its old name; an undo compares it to
        // be sure it renames the same folder.
        const platform::FolderIdentity identity = child->identity();
        child.reset(); // Windows moves no folder held open
        // Recorded before the rename, so that a pass killed in between leaves no renamed folder
        // unknown to the undo. If the rename never happened, the undo finds this identity under
        // the old name and has nothing to do.
        record_.add({journal::TreeEvent::Kind::Folder,
                     withoutSlash(relative),
                     {},
                     name,
                     newName,
                     identity});
        FolderRenameRecorder recorder(record_, withoutSlash(relative), identity);
        const platform::RenameResult result =
            renameFolderSafely(folder, name, newName, planner.rules().ignoresCase, &recorder);
        if (result == platform::RenameStatus::Done)
            return true;
        // Another entry can take the name after the plan was made, so Taken is reported here as
        // well as from the planner's decision.
        if (result == platform::RenameStatus::TargetExists)
            part.keptFolder(name, newName, KeptReason::Taken, {});
        else
            part.keptFolder(name, newName, keptReasonOf(result.error), result.error);
        return false;
    }

    // Held by reference, as are the sink and the file system, so all three must outlive the walk.
    const TreeOptions& options_;
    TreeSink& sink_;
    platform::FileSystem& fileSystem_;
    std::uint64_t volume_;
    TreeRecord record_;
    TreeCounts counts_;
};

} // namespace

void runTreePass(std::string_view folderText, const TreeOptions& options, TreeSink& sink,
                 platform::FileSystem& fileSystem) {
    auto top = openForPass(folderText, sink, fileSystem);
    if (!top)
        return;
    // Each folder searches the state folder for its own records: read once.
    CachingFileSystem cached(fileSystem);
    TreeWalk walk(options, sink, cached, *top);
    walk.visit(std::move(top), {});
    walk.finish();
}

} // namespace velmora::engine
