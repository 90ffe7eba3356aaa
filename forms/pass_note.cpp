/*
 * Gathers what one command met besides its rows and turns it into lines of text. Each reporting
 * method stores into the object, and note() reads that state without changing it, so it can be
 * called more than once. Files kept or set aside are counted, but only the first of each is stored
 * by name. A folder error replaces the whole note; otherwise the sentences come in a fixed order,
 * whatever order the reports arrived in.
 */
#include "forms/pass_note.h"

namespace velmora::forms {
namespace {

// The system's words for an error, the same on every platform for the errors
// POSIX names, as the console program gives them.
std::string reasonOf(std::error_code error) {
    return error.default_error_condition().message();
}

// Three reasons have fixed words; the other three leave the switch and take the system's message
// for file.error.
std::string reasonOf(const engine::KeptFile& file) {
    switch (file.reason) {
    case engine::KeptReason::Taken:
        return "a name was taken";
    case engine::KeptReason::Changed:
        return "not the file the pass renamed, or gone";
    case engine::KeptReason::Forgotten:
        return "its record is gone";
    case engine::KeptReason::Permission:
    case engine::KeptReason::ReadOnly:
    case engine::KeptReason::Error:
        break;
    }
    return reasonOf(file.error);
}

} // namespace

void PassTrouble::folderFailed(std::error_code error) {
    if (!folderError_)
        folderError_ = error;
}

void PassTrouble::keptFile(const engine::KeptFile& file) {
    // Only the call that finds the count at 0 stores a name and reason, so later files just raise
    // the count.
    if (kept_++ == 0) {
        firstKept_ = file.name;
        keptReason_ = reasonOf(file);
    }
}

void PassTrouble::setAside(std::string_view oldName, std::string_view now) {
    if (setAside_++ == 0) {
        firstSetAside_ = oldName;
        setAsideAs_ = now;
    }
}

void PassTrouble::stranded(std::string_view oldName, std::string_view now) {
    if (stranded_.empty()) {
        stranded_ = oldName;
        strandedAs_ = now;
    }
}

// A later error replaces an earlier one here, while folderFailed keeps the first.
void PassTrouble::recordFailed(std::error_code error) {
    recordError_ = error;
}

void PassTrouble::nothingToUndo() {
    nothingToUndo_ = true;
}

std::string PassTrouble::note() const {
    if (folderError_)
        return "Could not open the folder: " + reasonOf(folderError_);
    std::string note;
    const auto add = [&note](const std::string& sentence) {
        if (!note.empty())
            note += "\n";
        note += sentence;
    };
    if (!stranded_.empty())
        add("Stopped: " + stranded_ + " is left as " + strandedAs_ +
            "; the next pass brings it back");
    // With three kept files, A.TXT first, this gives "3 files kept their names, first A.TXT: a
    // name was taken"; the reason is the first file's alone.
    if (kept_ == 1)
        add(firstKept_ + " kept its name: " + keptReason_);
    else if (kept_ > 1)
        add(std::to_string(kept_) + " files kept their names, first " + firstKept_ + ": " +
            keptReason_);
    if (setAside_ == 1)
        add(firstSetAside_ + " is now " + setAsideAs_ + ": its names were taken");
    else if (setAside_ > 1)
        add(std::to_string(setAside_) + " files were set aside, first " + firstSetAside_ + " as " +
            setAsideAs_);
    if (nothingToUndo_)
        add("Nothing left to take back in this folder");
    if (recordError_)
        add("This pass cannot be taken back: " + reasonOf(recordError_));
    return note;
}

} // namespace velmora::forms
