// What a renaming pass does with each file, decided in one place: the pass
// carries the decisions out and the dry run prints them, so the two cannot
// drift apart.
#pragma once

#include "engine/internal/fence.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace velmora::engine {

// Why the system would refuse renaming one file, or empty.
using RefusalCheck =
    std::function<std::error_code(const std::string& name, const std::string& newName)>;

// What the folder allows, as far as it is known before the first rename.
struct FolderRules {
    // Renaming a name to itself needs the folder's write permission: where
    // it is missing, a name already in case gets no row.
    bool writable = true;
    // Names that differ only in case are one name here.
    bool ignoresCase = false;
    // Asked of each file that needs a new name, where given. The dry run
    // asks the folder; the pass meets the same refusal from the rename.
    RefusalCheck refused;
};

// The most renames a pass makes. The count it comes from stores a count of
// one as zero (see folder_count.h), so a single rename never meets it.
class Cap {
public:
    // `foundCount` as the caller counted it (kUncapped: none); `recovered`
    // files came back from temporary names the count could not see.
    Cap(std::int32_t foundCount, std::size_t recovered);

    // Whether the renames stop after the file at `position` (from 0), with
    // `renamed` files renamed or listed so far.
    bool reachedAfter(std::size_t position, std::int64_t renamed) const {
        return position > 0 && renamed == limit_;
    }

private:
    std::int64_t limit_; // 0: no cap
};

enum class Step : std::uint8_t {
    Rename,  // needs a new name: the pass renames it
    Listed,  // already in case: a row, with no call
    Skipped, // already in case in a folder nobody may write: no row
    Taken,   // keeps its name: another entry holds the new one
    Refused, // keeps its name: the folder refuses it (`refusal`)
};

// One file's decision.
struct Decision {
    Step step = Step::Rename;
    std::string newName;
    std::error_code refusal; // for Refused
};

// Decides file by file, in listing order. Each decision sees what the ones
// before it did: a rename frees its old name and takes its new one, and the
// cap counts the files that really took part. The pass tells it what really
// happened; the dry run, that every rename succeeded.
class PassPlanner {
public:
    // `files`: the plain files, which the pass visits; `others`: every
    // other entry the folder holds (folders, hidden and system entries).
    PassPlanner(bool lowerMode, Cap cap, FolderRules rules, const NameList& files,
                const NameList& others);

    // Asks the folder whether it ignores case, at the first of `files`
    // whose new name no entry holds: that name then resolves to the file
    // itself, or to nothing. Unasked where every new name is held.
    void learnCaseRules(platform::Folder& folder, const NameList& files);

    // Decides for the file `name`, into `decision`, whose buffer is reused.
    void decide(std::string_view name, Decision& decision) const;

    // The file at `position` got `newName` from `oldName`, or was listed
    // in case (both equal). True where the cap ends the renames there.
    bool done(std::size_t position, std::string_view oldName, std::string_view newName);

    const FolderRules& rules() const { return rules_; }

private:
    bool shared(std::string_view name) const;
    bool held(const std::string& newName) const;
    bool taken(const std::string& newName) const;

    bool lowerMode_;
    Cap cap_;
    FolderRules rules_;
    std::int64_t renamed_ = 0;
    // A new name can only be held by an entry whose name folds to the same
    // as the file's own, and renames keep that. Most names share it with
    // none: only those that do are counted, as spelled and in lower case,
    // and their folded names' hashes kept, sorted.
    std::vector<std::uint64_t> sharedHashes_;
    std::unordered_map<std::string, int> spelled_;
    std::unordered_map<std::string, int> folded_;
};

struct ListedEntry {
    std::string name;
    std::uint32_t attributes; // a set of platform::Attribute bits
};

// The decisions for a whole folder, every rename taken as done.
struct PassPlan {
    // New names of the files the pass would rename, in listing order; a name
    // already in case counts, as the pass counts it.
    std::vector<std::string> rows;
    // Files that would keep their names: {old name, new name, why}; an
    // empty error means another entry holds the new name.
    struct Kept {
        std::string name;
        std::string newName;
        std::error_code error;
    };
    std::vector<Kept> kept;
};

// Plans a pass over one listing, every entry included, leftovers of killed
// passes left out as a pass leaves them out once it has brought them back.
PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules);

// The same where the folder is asked, first, whether it ignores case.
PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules, platform::Folder& folder);

} // namespace velmora::engine
