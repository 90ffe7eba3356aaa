#include "engine/internal/present_check.h"

#include "engine/internal/case_map.h"
#include "engine/internal/plain_files.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace velmora::engine {
namespace {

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
bool markPresent(platform::Folder& folder, const NameList& names, std::vector<std::uint8_t>& state,
                 bool anyEntry) {
    for (std::uint8_t& s : state)
        s &= static_cast<std::uint8_t>(~kPresent);
    const auto unproven = [&state](std::size_t i) {
        return (state[i] & (kRenamed | kPresent)) == kRenamed;
    };
    std::optional<NameIndex> index;
    std::size_t forward = 0;
    std::size_t backward = state.size();
    return !folder.listNames([&](const platform::RawEntry& entry) {
        if (!anyEntry && !passesEntryFilter(entry.attributes))
            return;
        const std::string_view name = entry.name;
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

} // namespace

void checkPresent(platform::Folder& folder, const NameList& names, std::vector<std::uint8_t>& state,
                  bool anyEntry) {
    if (!markPresent(folder, names, state, anyEntry))
        markPresent(folder, names, state, anyEntry);
}

} // namespace velmora::engine

namespace velmora::engine {

std::vector<Unapplied> findUnapplied(platform::Folder& folder, const NameList& names,
                                     const std::vector<std::uint8_t>& state) {
    // Few or none: a map by the folded name, which the old spelling shares.
    std::unordered_multimap<std::string, std::size_t> unproven;
    for (std::size_t i = 0; i < state.size(); ++i) {
        if ((state[i] & (kCalled | kRenamed | kPresent)) == (kCalled | kRenamed))
            unproven.emplace(toLower(names[i]), i);
    }
    if (unproven.empty())
        return {};
    std::unordered_map<std::size_t, std::string> seen;
    const bool complete = listPlainFiles(folder, [&](std::string_view name) {
        const auto [first, last] = unproven.equal_range(toLower(name));
        for (auto it = first; it != last; ++it) {
            if (!seen.contains(it->second)) {
                seen.emplace(it->second, std::string(name));
                break;
            }
        }
    });
    if (!complete)
        return {};
    std::vector<Unapplied> found;
    for (const auto& [folded, file] : unproven) {
        const auto listed = seen.find(file);
        found.push_back({file, listed != seen.end() ? listed->second : std::string()});
    }
    std::sort(found.begin(), found.end(),
              [](const Unapplied& a, const Unapplied& b) { return a.file < b.file; });
    return found;
}

} // namespace velmora::engine
