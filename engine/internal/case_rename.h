// Renames entries of one folder to another spelling of the same name, safely
// on case-sensitive and case-insensitive file systems alike.
#pragma once

#include "engine/internal/name_list.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::engine {

class CaseRenamer {
public:
    // `listed` is the folder's listing at the start of the pass; it must
    // outlive the renamer.
    CaseRenamer(platform::Folder& folder, bool lowerMode, const NameList& listed)
        : folder_(folder), lowerMode_(lowerMode), listed_(listed) {}

    enum class Outcome {
        Failed,
        Renamed,
        // Changed in one step where the new name resolved to the file itself;
        // some drivers report that done without doing it.
        Respelled,
    };

    // Renames `from` to `to` (its case map). Never replaces another entry.
    Outcome rename(const std::string& from, const std::string& to);

    // Why the last rename or renameThroughTemporary that failed kept the
    // file's name, and the system's error where it gave one.
    KeptReason keptReason() const { return keptReason_; }
    std::error_code keptError() const { return keptError_; }

    // The same through a temporary name: two refusing renames, where the
    // first one also shows whether `to` was the file itself.
    bool renameThroughTemporary(const std::string& from, const std::string& to);

private:
    bool listedTwice(const std::string& name);
    bool stepBack(const std::string& temporary, const std::string& from, const std::string& to);
    // Notes why a file keeps its name: a refused rename's own answer, or a
    // condition the renamer found itself.
    void keep(const platform::RenameResult& refused);
    void keep(KeptReason reason, std::error_code error = {});

    platform::Folder& folder_;
    bool lowerMode_;
    const NameList& listed_;
    // Lower-case form -> how many listed names have it, built on first need.
    std::unordered_map<std::string, int> folded_;
    KeptReason keptReason_ = KeptReason::Taken;
    std::error_code keptError_;
};

// Whether a listed entry is a file under a temporary name.
bool isLeftover(const platform::RawEntry& entry);

// Finishes or undoes the renames that a killed pass left halfway: every file
// under one of these temporary names gets the new name it carries, or else
// its old one. One left where both names are taken stays as it is.
void recoverLeftovers(platform::Folder& folder, const std::vector<std::string>& leftovers);

} // namespace velmora::engine
