#include "engine/renaming_pass.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/folder_text.h"
#include "engine/internal/plain_files.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora::engine {
namespace {

// What the pass knows of each listed file, one byte each.
enum FileState : std::uint8_t {
    kRenamed = 1, // holds its new name, by the system's word
    kPresent = 2, // and a listing after the renames shows it
};

// Files changed in one step, which some drivers only claim: their old names,
// kept for the redo. Empty where the rename refuses (tmpfs, ext4).
struct Respelled {
    std::vector<std::uint32_t> files; // positions in the listing
    NameList oldNames;
};

// Lists the plain files, and finishes or undoes first what a killed pass
// left. Leftovers are rare: only then is the folder read a second time, so
// that recovered files are listed under the names recovery gave them. A
// leftover that recovery could not place is never taken for a plain file
// (where a leading dot hides nothing, the filter alone would pass it).
// `recovered` tells how many files came back.
std::error_code listAfterRecovery(platform::Folder& folder, NameList& files,
                                  const SetAsideReport& report, std::size_t& recovered) {
    std::vector<std::string> leftovers;
    const auto visit = [&](const platform::RawEntry& entry) {
        if (isLeftover(entry))
            leftovers.emplace_back(entry.name);
        else if (passesEntryFilter(entry.attributes))
            files.append(entry.name);
    };
    const std::error_code listed = folder.list(visit);
    if (leftovers.empty())
        return listed;
    recovered = recoverLeftovers(folder, leftovers, report);
    files.clear();
    leftovers.clear();
    return folder.list(visit);
}

// The renamed files by their new names, for a listing in no useful order:
// an open-addressing table of positions in the name list: four bytes a slot,
// four slots for every three files, and no node per name.
class NameIndex {
public:
    // Eight bytes a step, the last eight again where they overlap: a name is
    // hashed twice per file here, and the library's byte hash was a sixth
    // of a pass over a folder listed in hash order.
    static std::uint64_t hashOf(std::string_view name) {
        constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
        std::uint64_t hash = name.size() * kOdd;
        const auto mix = [&hash](std::uint64_t word) {
            hash = (hash ^ word) * kOdd;
            hash ^= hash >> 29;
        };
        std::uint64_t word = 0;
        if (name.size() < 8) {
            if (!name.empty())
                std::memcpy(&word, name.data(), name.size());
            mix(word);
            return hash;
        }
        std::size_t i = 0;
        for (; i + 8 <= name.size(); i += 8) {
            std::memcpy(&word, name.data() + i, 8);
            mix(word);
        }
        if (i != name.size()) {
            std::memcpy(&word, name.data() + name.size() - 8, 8);
            mix(word);
        }
        return hash;
    }

    NameIndex(const NameList& names, const std::vector<std::uint8_t>& state) : names_(names) {
        const std::size_t count = static_cast<std::size_t>(
            std::count_if(state.begin(), state.end(), [](std::uint8_t s) { return s & kRenamed; }));
        slots_.assign(count + count / 3 + 1, kEmpty);
        for (std::size_t i = 0; i < state.size(); ++i) {
            if (state[i] & kRenamed) {
                std::size_t slot = home(names_[i]);
                while (slots_[slot] != kEmpty)
                    slot = next(slot);
                slots_[slot] = static_cast<std::uint32_t>(i);
            }
        }
    }

    // A renamed file with this new name that no listed name has proven yet,
    // or none.
    std::optional<std::size_t> unproven(std::string_view name,
                                        const std::vector<std::uint8_t>& state) const {
        for (std::size_t slot = home(name); slots_[slot] != kEmpty; slot = next(slot)) {
            const std::uint32_t file = slots_[slot];
            if (!(state[file] & kPresent) && names_[file] == name)
                return file;
        }
        return std::nullopt;
    }

private:
    static constexpr std::uint32_t kEmpty = std::numeric_limits<std::uint32_t>::max();

    std::size_t home(std::string_view name) const {
        // The hash's top bits scaled onto the table, which needs no power of two.
        return static_cast<std::size_t>(((hashOf(name) >> 32) * slots_.size()) >> 32);
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }

    const NameList& names_;
    std::vector<std::uint32_t> slots_;
};

// Marks which of the renamed files a fresh listing shows under their new
// names, byte for byte; each listed name proves one file only. Where nothing
// else disturbed the folder, the listing meets the names in the order they
// were renamed, or in reverse (a file system that lists the newest entry
// first), so each is first matched against the next one expected either way,
// and the index is built only when both fail (ext4 lists in hash order).
// Returns false if the listing stopped part way; what it showed before that
// still counts.
bool markPresent(platform::Folder& folder, const NameList& names,
                 std::vector<std::uint8_t>& state) {
    for (std::uint8_t& s : state)
        s &= static_cast<std::uint8_t>(~kPresent);
    const auto unproven = [&state](std::size_t i) { return state[i] == kRenamed; };
    std::optional<NameIndex> index;
    std::size_t forward = 0;
    std::size_t backward = state.size();
    return listPlainFiles(folder, [&](std::string_view name) {
        while (forward < backward && !unproven(forward))
            ++forward;
        while (backward > forward && !unproven(backward - 1))
            --backward;
        if (forward < backward && names[forward] == name) {
            state[forward++] |= kPresent;
            return;
        }
        if (backward > forward && names[backward - 1] == name) {
            state[--backward] |= kPresent;
            return;
        }
        if (!index)
            index.emplace(names, state);
        if (const auto file = index->unproven(name, state))
            state[*file] |= kPresent;
    });
}

// The rows rest on one listing after all renames. Where it stops part way
// it is read once more; where that stops too, only the names it showed get
// rows and the rest none, since nothing proves them: a missing row is
// better than a row for a file the folder may not hold.
void checkPresent(platform::Folder& folder, const NameList& names,
                  std::vector<std::uint8_t>& state) {
    if (!markPresent(folder, names, state))
        markPresent(folder, names, state);
}

// A one-step rename that some driver reported done while the folder still
// lists the old spelling is done again through a temporary name, and the
// rows are then taken from a listing after the redo, not from its word.
void redoUntakenRespells(platform::Folder& folder, CaseRenamer& renamer, const NameList& names,
                         const Respelled& respelled, std::vector<std::uint8_t>& state) {
    std::unordered_set<std::string_view> suspects;
    for (std::size_t k = 0; k < respelled.files.size(); ++k) {
        if (!(state[respelled.files[k]] & kPresent))
            suspects.insert(respelled.oldNames[k]);
    }
    if (suspects.empty())
        return;
    std::unordered_set<std::string> stillOld;
    listPlainFiles(folder, [&](std::string_view name) {
        if (suspects.contains(name))
            stillOld.emplace(name);
    });
    bool redone = false;
    for (std::size_t k = 0; k < respelled.files.size(); ++k) {
        const std::uint32_t file = respelled.files[k];
        const std::string oldName(respelled.oldNames[k]);
        if (!(state[file] & kPresent) && stillOld.contains(oldName)) {
            renamer.renameThroughTemporary(oldName, std::string(names[file]));
            redone = true;
        }
    }
    if (redone)
        checkPresent(folder, names, state);
}

// Tells the sink how far the renames are, at most once per interval: the
// clock is read only every few files, and the sink hears at the start.
class ProgressReport {
public:
    ProgressReport(RowSink& sink, std::size_t total) : sink_(sink), total_(total) {
        sink_.progress(0, total_);
        last_ = Clock::now();
    }
    void at(std::size_t done) {
        if (done % kStride != 0)
            return;
        const auto now = Clock::now();
        if (now - last_ < kInterval)
            return;
        last_ = now;
        sink_.progress(done, total_);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kStride = 64;
    static constexpr auto kInterval = std::chrono::milliseconds(250);

    RowSink& sink_;
    std::size_t total_;
    Clock::time_point last_;
};

} // namespace

void runRenamingPass(std::string_view folderText, bool lowerMode, std::int32_t foundCount,
                     RowSink& sink, platform::FileSystem& fileSystem) {
    const auto folder = openForPass(folderText, sink, fileSystem);
    if (!folder)
        return;
    // Without the lock the pass still loses nothing, as its temporary names
    // are its own; it may only finish another pass's rename early.
    folder->lockForPass();

    const SetAsideReport report = [&sink](std::string_view oldName, std::string_view now,
                                          std::string_view reason) {
        sink.setAside(oldName, now, reason);
    };
    NameList names;
    std::size_t recovered = 0;
    if (const std::error_code unread = listAfterRecovery(*folder, names, report, recovered)) {
        sink.folderFailed(unread); // the folder cannot be searched
        return;
    }
    // The count was taken without the files under temporary names; those
    // that recovery brought back are counted now, so none keeps its case
    // for the cap.
    std::int64_t cap = foundCount;
    if (cap > 0)
        cap = std::min<std::int64_t>(cap + static_cast<std::int64_t>(recovered),
                                     std::numeric_limits<std::int32_t>::max());
    // Renaming a name to itself needs the folder's write permission: on a
    // read-only folder a name already in case gets no row. Asked once.
    const bool writable = folder->writable();

    // Each renamed file's new name replaces its old one in the list (the
    // case map keeps every length), so the list ends up holding the rows.
    // The renamer's look at the listing ignores case, which that keeps.
    CaseRenamer renamer(*folder, lowerMode, names, report);
    std::vector<std::uint8_t> state(names.size(), 0);
    Respelled respelled;
    std::string from;
    std::string to;
    std::int64_t renamedCount = 0;
    ProgressReport progress(sink, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        progress.at(i);
        if (sink.stopRequested())
            break;
        const std::string_view name = names[i];
        to.clear();
        to.append(name);
        // A name already in case needs no call: renaming it to itself
        // succeeds while it exists in a writable folder, and the re-read
        // below tells that.
        if (!mapCase(to.data(), to.size(), lowerMode)) {
            if (!writable)
                continue;
        } else {
            from.clear();
            from.append(name);
            const auto outcome = renamer.rename(from, to);
            if (outcome == CaseRenamer::Outcome::Failed) {
                sink.keptFile(KeptFile{from, to, renamer.keptReason(), renamer.keptError()});
                continue;
            }
            if (outcome == CaseRenamer::Outcome::Respelled) {
                respelled.files.push_back(static_cast<std::uint32_t>(i));
                respelled.oldNames.append(from);
            }
            names.overwrite(i, to);
        }
        state[i] = kRenamed;
        ++renamedCount;
        if (i > 0 && renamedCount == cap)
            break;
    }
    if (renamedCount == 0)
        return;

    checkPresent(*folder, names, state);
    redoUntakenRespells(*folder, renamer, names, respelled, state);
    names.keepIf([&state](std::size_t i) { return (state[i] & kPresent) != 0; });
    if (names.empty())
        return;
    sink.showList();
    sink.takeRows(std::move(names));
}

} // namespace velmora::engine
