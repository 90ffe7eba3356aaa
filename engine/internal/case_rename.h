// Renames entries of one folder to another spelling of the same name, safely
// on case-sensitive and case-insensitive file systems alike.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/recovery.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::engine {

// Told of a file that no method could bring out of its temporary name.
using StrandedReport =
    std::function<void(std::string_view oldName, std::string_view now, std::error_code error)>;

class PassRecord;

class CaseRenamer {
public:
    // `listed` is the folder's listing at the start of the pass; it must
    // outlive the renamer, as must `record` (null: none is kept).
    CaseRenamer(platform::Folder& folder, bool lowerMode, const NameList& listed,
                SetAsideReport setAside = {}, PassRecord* record = nullptr,
                StrandedReport stranded = {})
        : folder_(folder), lowerMode_(lowerMode), listed_(listed), setAside_(std::move(setAside)),
          record_(record), stranded_(std::move(stranded)) {}

    enum class Outcome {
        Failed,
        Renamed,
        // Changed in one step where the new name resolved to the file itself;
        // some drivers report that done without doing it.
        Respelled,
        // Could take neither name back: now under a visible name that says
        // so (told to the SetAsideReport), or, where no method worked, under
        // its temporary name (told to the StrandedReport).
        SetAside,
        Stranded,
    };

    // True once a file was stranded: no more renames may start.
    bool mustStop() const { return mustStop_; }

    // Renames `from` to `to` (its case map). Never replaces another entry.
    Outcome rename(const std::string& from, const std::string& to);

    // Why the last rename or renameThroughTemporary that failed kept the
    // file's name, and the system's error where it gave one.
    KeptReason keptReason() const { return keptReason_; }
    std::error_code keptError() const { return keptError_; }

    // The same through a temporary name: the first step to a name of the
    // pass's own, the second refusing. A file that can take neither `to` nor
    // `from` back is set aside under a visible name, never left hidden.
    Outcome renameThroughTemporary(const std::string& from, const std::string& to);

private:
    // How a rename goes on once its first look is done.
    enum class Way {
        Done,             // renamed by the first call
        Kept,             // keeps its name, for the reason kept
        Respell,          // the new name is the file's own: one plain rename
        ThroughTemporary, // the same, through a name of the pass's own
    };
    Way wayFor(const std::string& from, const std::string& to);
    bool listedTwice(const std::string& name);
    Outcome stepBack(const std::string& temporary, const std::string& from, const std::string& to);
    // Notes why a file keeps its name: a refused rename's own answer, or a
    // condition the renamer found itself.
    void keep(const platform::RenameResult& refused);
    void keep(KeptReason reason, std::error_code error = {});

    platform::Folder& folder_;
    bool lowerMode_;
    const NameList& listed_;
    SetAsideReport setAside_;
    PassRecord* record_;
    StrandedReport stranded_;
    bool mustStop_ = false;
    // Lower-case form -> how many listed names have it, built on first need.
    std::unordered_map<std::string, int> folded_;
    KeptReason keptReason_ = KeptReason::Taken;
    std::error_code keptError_;
};

} // namespace velmora::engine
