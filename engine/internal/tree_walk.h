// What the pass over a tree and its undo share: paths below the top folder,
// the sink that names each folder's files by their paths, the tree record,
// and the undo of a tree.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/journal.h"
#include "engine/internal/prepared_folder.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora::engine {

// Files done and seen in the folders finished so far.
struct TreeCounts {
    std::size_t done = 0;
    std::size_t seen = 0;
};

// Passes one folder's news on, each name led by the folder's relative path
// ("" or "a/b/"). The folder's own failure is a kept file named by that
// path; for the top folder it stays a failure.
class FolderSink final : public RowSink {
public:
    FolderSink(RowSink& out, std::string prefix, TreeCounts& counts)
        : out_(out), prefix_(std::move(prefix)), counts_(counts) {}

    // Told the folder's record, for the tree record.
    std::function<void(std::string_view)> onRecorded;

    void appendRow(std::string_view name) override;
    void showList() override {}
    void keptFile(const KeptFile& file) override;
    void folderFailed(std::error_code error) override;
    void progress(std::size_t done, std::size_t total) override;
    bool stopRequested() const override { return out_.stopRequested(); }
    void setAside(std::string_view oldName, std::string_view now, std::string_view reason) override;
    void recorded() override { out_.recorded(); }
    void recordedAs(std::string_view name) override;
    void recordFailed(std::string_view folder, std::error_code error) override {
        out_.recordFailed(folder, error);
    }
    void stranded(std::string_view oldName, std::string_view now, std::error_code error) override;

    // Adds the folder's files to the counts, once it is done.
    void finish();
    // A folder of this one kept its name, or could not be entered.
    void keptFolder(std::string_view name, std::string_view newName, KeptReason reason,
                    std::error_code error);

private:
    RowSink& out_;
    std::string prefix_;
    std::string row_; // reused: a row per file
    TreeCounts& counts_;
    std::size_t total_ = 0;
};

// Opens the folder at `relative` ("a/b", '/' between names, "" for `top`
// itself, which is then not opened again) below `top`, never through a
// link. Null, with the error, where a step fails.
std::unique_ptr<platform::Folder> openBelow(platform::Folder& top, std::string_view relative,
                                            std::error_code& error);

// The tree record, made at its first event, so that a pass that renames
// nothing leaves none. Where it cannot be made, the sink hears so once
// (recordFailed): the pass over the tree cannot be taken back.
class TreeRecord {
public:
    TreeRecord(platform::FileSystem& fileSystem, journal::Header header, RowSink& sink)
        : fileSystem_(fileSystem), header_(std::move(header)), sink_(sink) {}
    // Writes the event, on its way to the disk before what it tells of.
    void add(const journal::TreeEvent& event);
    // Puts the header alone on disk (an undo's record).
    bool begin();
    void finish(const journal::End& end);
    const std::string& name() const { return name_; }

private:
    bool open();
    bool failed(std::error_code error);

    platform::FileSystem& fileSystem_;
    journal::Header header_;
    RowSink& sink_;
    std::unique_ptr<platform::StateFiles> state_;
    std::unique_ptr<platform::RecordFile> file_;
    std::string name_;
    bool failed_ = false;
};

// Writes into a tree record what one folder's rename leaves under names of
// its own, as 'own' events of the parent `path`.
class FolderRenameRecorder final : public platform::FolderRenameWatch {
public:
    FolderRenameRecorder(TreeRecord& record, std::string path, platform::FolderIdentity renamed)
        : record_(record), path_(std::move(path)), renamed_(renamed) {}
    void madeFolder(const std::string& name, const platform::FolderIdentity& identity) override;
    void movingAside(const std::string& from, const std::string& own) override;

private:
    TreeRecord& record_;
    std::string path_;
    platform::FolderIdentity renamed_;
};

// Renames a folder of `parent`, never over another entry; where the new
// name resolves to the folder itself (the parent ignores case), respelled
// in one step. What the rename leaves under names of its own meanwhile is
// told to `watch`, where there is one.
platform::RenameResult renameFolderSafely(platform::Folder& parent, const std::string& from,
                                          const std::string& to, bool ignoresCase,
                                          platform::FolderRenameWatch* watch);

// Rows for the folders of `parent` renamed to `newNames` (from `oldNames`,
// in the same order), as for files only where a listing after the renames
// shows each new name byte for byte. One the system called renamed that the
// listing shows under another spelling, or not at all, is told as kept;
// where no listing can be read to its end, nothing proves either, and
// such a folder gets no row.
void confirmFolderRows(platform::Folder& parent, const NameList& newNames,
                       const std::vector<std::string>& oldNames, FolderSink& part);

// Takes back the tree record `treeName` of the prepared top folder: its
// events in reverse order, folder names first, each folder's files by that
// folder's own record.
void undoTree(PreparedFolder& top, const std::string& treeName, RowSink& sink, bool dryRun,
              platform::FileSystem& fileSystem);

} // namespace velmora::engine
