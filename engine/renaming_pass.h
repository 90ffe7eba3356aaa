#pragma once

#include "engine/kept_file.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace velmora::engine {

// Where a renaming pass reports the files it renamed.
class RowSink {
public:
    virtual ~RowSink() = default;
    // One renamed file, by its new name without any folder part.
    virtual void appendRow(std::string_view name) = 0;
    // Called once, just before the first row.
    virtual void showList() = 0;
    // Every row of the pass at once, in their order, for a sink that keeps
    // them whole (the window's list takes the buffer over). By default each
    // goes to appendRow.
    virtual void takeRows(NameList&& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            appendRow(rows[i]);
    }
    // A file that needed a new name and kept its old one. The window shows
    // nothing for these; a console reports them.
    virtual void keptFile(const KeptFile& /*file*/) {}
    // The folder could not be opened, or not be read to its end, so nothing
    // was renamed.
    virtual void folderFailed(std::error_code /*error*/) {}
    // How far the renames are: `done` of `total` files visited. Called when
    // they start and then a few times a second at most, from the thread
    // that runs the pass; never once per file.
    virtual void progress(std::size_t /*done*/, std::size_t /*total*/) {}
    // Asked before each file's rename, never between the steps of one: true
    // ends the renames there. The files renamed so far are still checked
    // and reported as rows. May be asked from the thread that runs the pass
    // while another sets it.
    virtual bool stopRequested() const { return false; }
    // A file that could take neither its new name nor its old one (another
    // program took them while it was away) and now has the visible name
    // `now`, which carries its old name and the reason, instead of staying
    // hidden. No row: the console program says it on standard error, the
    // window says nothing.
    virtual void setAside(std::string_view /*oldName*/, std::string_view /*now*/,
                          std::string_view /*reason*/) {}
    // The record of this pass (or undo) is on disk, before its first rename:
    // an undo can take it back.
    virtual void recorded() {}
    // Right after recorded(), the record's own name, for a pass over a tree
    // that names the record of each of its folders.
    virtual void recordedAs(std::string_view /*recordName*/) {}
    // The record of this pass could not be written (`error`, in `folder`):
    // the pass goes on, safely, but cannot be taken back.
    virtual void recordFailed(std::string_view /*folder*/, std::error_code /*error*/) {}
    // A file that no method could bring out of the name it was renamed to
    // on its way (`now`): the renames stopped there, so that no more are
    // hidden, and the record keeps it for the next pass or an undo.
    virtual void stranded(std::string_view /*oldName*/, std::string_view /*now*/,
                          std::error_code /*error*/) {}
    // An undo found no pass over the folder left to take back.
    virtual void nothingToUndo() {}
};

// A cap that lets the pass rename every plain file its own listing shows:
// the folder is listed once for the renames, not counted beforehand.
inline constexpr std::int32_t kUncapped = 0;

// Renames every plain file of the folder to all lower case (lowerMode) or all
// upper case and reports each renamed file to the sink, in listing order.
//
// - Each plain file is visited at most once: the listing is taken in full
//   before the first rename.
// - The pass stops after foundCount successful renames; kUncapped (0) means
//   no cap but the pass's own listing, taken after recovery. The first
//   file's success is never tested against the cap. Files that a killed pass
//   left under temporary names, and that this pass brings back first, raise
//   a cap by their number: the count could not see them.
// - Only the name is case-mapped; the folder text is used as given.
// - Nothing is ever overwritten: a file whose new name another entry holds
//   keeps its name. Failures are skipped, and reported to the sink's
//   keptFile, which the window ignores.
// - A file is reported only if a listing taken after the last rename that
//   touched it shows its new name, so the rows come after all renames. A
//   folder that cannot be written gives no row for a name already in case.
// - What each file gets (a rename, a row, none, or its name kept and why) is
//   decided as the dry run decides it; a rename can still fail when made,
//   and is then reported as it happened.
// - The rows reach the sink in one takeRows, after one showList.
// - An empty folder text renames nothing.
void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink,
                     platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
