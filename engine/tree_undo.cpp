// Takes back a pass over a tree: the last thing it did first, so that each
// folder's path is again the one it had when the pass worked in it.
#include "engine/internal/folder_passes.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/tree_walk.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace velmora::engine {
namespace {

class TreeUndo {
public:
    TreeUndo(PreparedFolder& top, RowSink& sink, bool dryRun, platform::FileSystem& fileSystem,
             TreeRecord& record)
        : top_(top), sink_(sink), dryRun_(dryRun), fileSystem_(fileSystem), record_(record) {}

    // True where the event is settled: taken back, or back already. What a
    // rename left under a name of its own was settled before the undo began.
    bool takeBack(const journal::TreeEvent& event) {
        switch (event.kind) {
        case journal::TreeEvent::Kind::Folder:
            return folderBack(event);
        case journal::TreeEvent::Kind::Part:
            return filesBack(event);
        case journal::TreeEvent::Kind::Own:
            break;
        }
        return true;
    }

private:
    // The path as it is now: a dry run renames nothing, so a folder it
    // would have taken back is still under its new name.
    std::string pathNow(std::string_view recorded) const {
        std::string now;
        std::string parent;
        while (!recorded.empty()) {
            const std::size_t slash = recorded.find('/');
            const std::string name(recorded.substr(0, slash));
            recorded =
                slash == std::string_view::npos ? std::string_view() : recorded.substr(slash + 1);
            const auto renamed = notYetBack_.find(parent + '\0' + name);
            now +=
                (now.empty() ? "" : "/") + (renamed != notYetBack_.end() ? renamed->second : name);
            parent += (parent.empty() ? "" : "/") + name;
        }
        return now;
    }

    // Why the folder's own record of its part cannot be read: gone, where
    // later passes over the folder dropped it, or the state folder's error.
    static KeptFile unreadPart(const PreparedFolder& prepared, const std::string& record) {
        std::error_code error = prepared.stateError;
        std::vector<std::string> names;
        if (prepared.state && !(error = prepared.state->names(names))) {
            if (std::find(names.begin(), names.end(), record) == names.end())
                return KeptFile{"", "", KeptReason::Forgotten, {}};
            std::string bytes;
            error = prepared.state->read(record, journal::kHeaderBytesMax, bytes);
            if (!error)
                error = std::make_error_code(std::errc::bad_message); // no record of ours
        }
        return KeptFile{"", "", keptReasonOf(error), error};
    }

    static std::string prefixOf(const std::string& path) {
        return path.empty() ? path : path + "/";
    }

    bool folderBack(const journal::TreeEvent& event) {
        FolderSink part(sink_, prefixOf(event.path), counts_);
        std::error_code error;
        auto opened = openBelow(*top_.folder, pathNow(event.path), error);
        platform::Folder* parent = event.path.empty() ? top_.folder.get() : opened.get();
        if (parent == nullptr) {
            part.keptFolder(event.newName, event.oldName, KeptReason::Changed, error);
            return false;
        }
        const auto identityOf = [parent](const std::string& name) {
            std::error_code unopened;
            const auto child = parent->openChild(name, unopened);
            return child ? child->identity() : platform::FolderIdentity{};
        };
        if (identityOf(event.newName) != event.folder) {
            if (identityOf(event.oldName) == event.folder)
                return true; // back already
            part.keptFolder(event.newName, event.oldName, KeptReason::Changed, {});
            return false;
        }
        if (dryRun_) {
            notYetBack_[event.path + '\0' + event.oldName] = event.newName;
            part.appendRow(event.oldName);
            return true;
        }
        FolderRenameRecorder recorder(record_, event.path, event.folder);
        const platform::RenameResult result =
            renameFolderSafely(*parent, event.newName, event.oldName, true, &recorder);
        if (result == platform::RenameStatus::Done) {
            NameList back;
            back.append(event.oldName);
            confirmFolderRows(*parent, back, {event.newName}, part);
            return true;
        }
        if (result == platform::RenameStatus::TargetExists)
            part.keptFolder(event.newName, event.oldName, KeptReason::Taken, {});
        else
            part.keptFolder(event.newName, event.oldName, keptReasonOf(result.error), result.error);
        return false;
    }

    bool filesBack(const journal::TreeEvent& event) {
        FolderSink part(sink_, prefixOf(event.path), counts_);
        std::error_code error;
        std::unique_ptr<platform::Folder> folder =
            event.path.empty() ? std::move(top_.folder)
                               : openBelow(*top_.folder, pathNow(event.path), error);
        if (!folder) {
            part.folderFailed(error);
            return false;
        }
        if (folder->identity() != event.folder) {
            part.keptFile(KeptFile{"", "", KeptReason::Changed, {}});
            restoreTop(folder, event);
            return false;
        }
        PreparedFolder prepared;
        if (!prepareOpenFolder(std::move(folder), part, fileSystem_, prepared))
            return false;
        bool settled = prepared.state && takenBack(*prepared.state, event.folder,
                                                   prepared.folder->path(), event.record);
        if (!settled) {
            settled = undoRecordIn(prepared, event.record, part, dryRun_);
            if (!settled)
                part.keptFile(unreadPart(prepared, event.record));
        }
        restoreTop(prepared.folder, event);
        return settled;
    }

    // The top folder goes back where the undo keeps it open.
    void restoreTop(std::unique_ptr<platform::Folder>& folder, const journal::TreeEvent& event) {
        if (event.path.empty())
            top_.folder = std::move(folder);
    }

    PreparedFolder& top_;
    RowSink& sink_;
    bool dryRun_;
    platform::FileSystem& fileSystem_;
    TreeRecord& record_;
    TreeCounts counts_;
    // Dry run: parent path, '\0', old name -> the name it still has.
    std::map<std::string, std::string> notYetBack_;
};

} // namespace

void undoTree(PreparedFolder& top, const std::string& treeName, RowSink& sink, bool dryRun,
              platform::FileSystem& fileSystem) {
    std::string bytes;
    const auto tree =
        top.state && !top.state->read(treeName, std::numeric_limits<std::size_t>::max(), bytes)
            ? journal::decodeTree(bytes)
            : std::nullopt;
    if (!tree) {
        sink.nothingToUndo();
        return;
    }
    journal::Header header =
        recordHeader(journal::Operation::Undo, tree->header.lowerMode, *top.folder);
    header.tree = true;
    header.undoes = treeName;
    TreeRecord record(fileSystem, header, sink);
    if (!dryRun && record.begin())
        sink.recorded();
    TreeUndo undo(top, sink, dryRun, fileSystem, record);
    bool complete = true;
    for (auto event = tree->events.rbegin(); event != tree->events.rend(); ++event) {
        if (sink.stopRequested()) {
            complete = false;
            break;
        }
        complete = undo.takeBack(*event) && complete;
    }
    if (!dryRun)
        record.finish({0, complete});
}

} // namespace velmora::engine
