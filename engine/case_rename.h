// Renames entries of one folder to another spelling of the same name, safely
// on case-sensitive and case-insensitive file systems alike.
#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <unordered_set>

namespace velmora::engine {

class CaseRenamer {
public:
    explicit CaseRenamer(platform::Folder& folder) : folder_(folder) {}

    // Renames `from` to `to` and returns true on success. Never replaces
    // another entry. When the file system refuses because `to` resolves to
    // the file itself (a case-insensitive file system), the rename goes
    // through a temporary name and is undone if its second step fails.
    bool rename(const std::string& from, const std::string& to);

private:
    bool heldByAnotherEntry(const std::string& name);
    bool renameThroughTemporary(const std::string& from, const std::string& to);

    platform::Folder& folder_;
    // The folder's names, read once on the first refusal and kept up to date
    // with this renamer's own renames.
    std::optional<std::unordered_set<std::string>> names_;
};

} // namespace velmora::engine
