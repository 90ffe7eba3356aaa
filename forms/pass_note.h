// The note a command leaves where its rows alone would hide a failure: a
// folder that could not be opened or read, files that kept their names or
// were set aside. The words are written here once for both faces; a command
// that met nothing of the kind leaves no note, and the window looks as it
// always did.
#pragma once

#include "engine/renaming_pass.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace velmora::forms {

// What one Find, Rename or undo met besides its rows, gathered from the
// engine's reports: each kind counted, with its first case named.
class PassTrouble {
public:
    void folderFailed(std::error_code error);
    void keptFile(const engine::KeptFile& file);
    void setAside(std::string_view oldName, std::string_view now);
    void stranded(std::string_view oldName, std::string_view now);
    void recordFailed(std::error_code error);
    void nothingToUndo();

    // The note's text in the program's own words, names as the engine gave
    // them; empty where there is nothing to tell.
    std::string note() const;

private:
    std::error_code folderError_;
    std::size_t kept_ = 0;
    std::string firstKept_;
    std::string keptReason_;
    std::size_t setAside_ = 0;
    std::string firstSetAside_;
    std::string setAsideAs_;
    std::string stranded_;
    std::string strandedAs_;
    std::error_code recordError_;
    bool nothingToUndo_ = false;
};

} // namespace velmora::forms
