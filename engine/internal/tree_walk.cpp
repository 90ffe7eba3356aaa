/*
 * Supplies the steps by which folders of a tree are renamed, recorded and reported. FolderSink
 * puts the folder's path before file and folder names and adds its progress to the shared
 * TreeCounts. TreeRecord opens its file on demand and takes the events FolderRenameRecorder makes
 * while renameFolderSafely() runs. confirmFolderRows() turns renames into rows only after looking
 * at the folder again. FolderSink's finish() belongs after the folder's last progress() call, and
 * TreeRecord's finish() after the last add().
 */
#include "engine/internal/tree_walk.h"

#include "engine/internal/case_map.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/present_check.h"
#include "engine/internal/record_name.h"
#include "engine/platform/name_errors.h"

#include <unordered_map>

namespace velmora::engine {

void FolderSink::appendRow(std::string_view name) {
    row_.assign(prefix_);
    row_.append(name);
    out_.appendRow(row_);
}

void FolderSink::keptFile(const KeptFile& file) {
    // KeptFile holds views, so both strings must live until the call returns.
    const std::string name = prefix_ + std::string(file.name);
    const std::string newName = prefix_ + std::string(file.newName);
    out_.keptFile(KeptFile{name, newName, file.reason, file.error});
}

void FolderSink::keptFolder(std::string_view name, std::string_view newName, KeptReason reason,
                            std::error_code error) {
    const std::string path = prefix_ + std::string(name) + "/";
    const std::string newPath = prefix_ + std::string(newName) + "/";
    out_.keptFile(KeptFile{path, newPath, reason, error});
}

void FolderSink::folderFailed(std::error_code error) {
    if (prefix_.empty()) {
        out_.folderFailed(error);
        return;
    }
    out_.keptFile(KeptFile{prefix_, prefix_, keptReasonOf(error), error});
}

void FolderSink::progress(std::size_t done, std::size_t total) {
    total_ = total;
    // With 10 files done in earlier folders, 3 of 5 here are told as 13 of 15.
    out_.progress(counts_.done + done, counts_.seen + total);
}

void FolderSink::setAside(std::string_view oldName, std::string_view now, std::string_view reason) {
    out_.setAside(prefix_ + std::string(oldName), prefix_ + std::string(now), reason);
}

void FolderSink::recordedAs(std::string_view name) {
    if (onRecorded)
        onRecorded(name);
}

void FolderSink::stranded(std::string_view oldName, std::string_view now, std::error_code error) {
    out_.stranded(prefix_ + std::string(oldName), prefix_ + std::string(now), error);
}

void FolderSink::finish() {
    // The folder's total counts as done in full, even if the last progress() told fewer; zeroing
    // it keeps a second call from adding it again.
    counts_.done += total_;
    counts_.seen += total_;
    total_ = 0;
}

std::unique_ptr<platform::Folder> openBelow(platform::Folder& top, std::string_view relative,
                                            std::error_code& error) {
    std::unique_ptr<platform::Folder> folder;
    // For "a/b" the first turn opens a in top, the second b in a; each parent stays open until its
    // child is.
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        relative =
            slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        platform::Folder& parent = folder ? *folder : top;
        auto child = parent.openChild(name, error);
        if (!child)
            return nullptr;
        folder = std::move(child);
    }
    error.clear();
    return folder;
}

bool TreeRecord::failed(std::error_code error) {
    file_.reset();
    sink_.recordFailed(state_ ? state_->folder() : std::string(), error);
    return false;
}

bool TreeRecord::open() {
    if (file_)
        return true;
    if (failed_)
        return false;
    // Set ahead of the steps and cleared only after the last, so any early return leaves it set:
    // later events are then dropped and the sink is told once.
    failed_ = true;
    std::error_code error;
    state_ = fileSystem_.openStateFiles(error);
    if (!state_)
        return failed(error);
    name_ = newRecordName(header_);
    file_ = state_->create(name_, error);
    if (!file_)
        return failed(error);
    std::string bytes;
    journal::appendHeader(bytes, header_);
    error = file_->append(bytes);
    if (!error)
        error = file_->commit();
    if (error)
        return failed(error);
    failed_ = false;
    return true;
}

bool TreeRecord::begin() {
    return open();
}

void TreeRecord::add(const journal::TreeEvent& event) {
    if (!open())
        return;
    std::string bytes;
    journal::appendTreeEvent(bytes, event);
    // A process killed after the write keeps it, as the folders' steps.
    if (file_->append(bytes)) {
        // One failed append ends the record: failed_ stops open() from making a second file, and
        // finish() finds none and writes no end.
        file_.reset();
        failed_ = true;
    }
}

void TreeRecord::finish(const journal::End& end) {
    if (!file_)
        return;
    std::string bytes;
    journal::appendEnd(bytes, end);
    if (!file_->append(bytes))
        (void)file_->sync();
    // With file_ gone and failed_ still false, a later add() would make a new record.
    file_.reset();
}

void FolderRenameRecorder::madeFolder(const std::string& name,
                                      const platform::FolderIdentity& identity) {
    // The empty old name later makes leftBehindStep() choose Remove; movingAside() gives one,
    // which makes it choose MoveBack.
    record_.add({journal::TreeEvent::Kind::Own, path_, {}, {}, name, identity});
}

void FolderRenameRecorder::movingAside(const std::string& from, const std::string& own) {
    record_.add({journal::TreeEvent::Kind::Own, path_, {}, from, own, renamed_});
}

platform::RenameResult renameFolderSafely(platform::Folder& parent, const std::string& from,
                                          const std::string& to, bool ignoresCase,
                                          platform::FolderRenameWatch* watch) {
    parent.watchFolderRenames(watch);
    platform::RenameResult result = parent.renameFolder(from, to);
    // Taken off at once, so the parent keeps no pointer to a watch that may not outlive this call;
    // respell() runs unwatched.
    parent.watchFolderRenames(nullptr);
    if (result.status != platform::RenameStatus::TargetExists)
        return result;
    // The entry in the way may be the folder itself: from "Docs" to "docs", where case is ignored,
    // both names reach it. If the system cannot tell, ignoresCase decides.
    const platform::SameFile same = parent.sameFile(from, to);
    if (same == platform::SameFile::Yes || (same == platform::SameFile::Unknown && ignoresCase))
        return parent.respell(from, to);
    return result;
}

void confirmFolderRows(platform::Folder& parent, const NameList& newNames,
                       const std::vector<std::string>& oldNames, FolderSink& part) {
    if (newNames.empty())
        return;
    std::vector<std::uint8_t> state(newNames.size(), kRenamed);
    checkPresent(parent, newNames, state, true);
    // The spelling a fresh listing shows for each folder not proven, by its
    // folded name, which every spelling shares.
    std::unordered_map<std::string, std::string> listedAs;
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        if (!(state[i] & kPresent))
            listedAs.emplace(toLower(newNames[i]), std::string());
    }
    // The folder is listed only if some name is unproven, and an error from the listing leaves
    // this false.
    const bool complete =
        listedAs.empty() || !parent.listNames([&listedAs](const platform::RawEntry& entry) {
            if (const auto found = listedAs.find(toLower(entry.name)); found != listedAs.end())
                found->second = std::string(entry.name);
        });
    for (std::size_t i = 0; i < newNames.size(); ++i) {
        if (state[i] & kPresent) {
            part.appendRow(newNames[i]);
            continue;
        }
        if (!complete)
            continue;
        // For a new name "docs", a listed "Docs" is told as kept under that spelling; an empty
        // string means the listing never showed the folder.
        const std::string& listed = listedAs[toLower(newNames[i])];
        if (listed.empty())
            part.keptFolder(oldNames[i], newNames[i], KeptReason::Error,
                            std::make_error_code(std::errc::no_such_file_or_directory));
        else
            part.keptFolder(listed, newNames[i], KeptReason::Error,
                            platform::NameError::NotApplied);
    }
}

} // namespace velmora::engine
