/*
 * Builds a hash table once and answers lookups from it by linear probing. Slots hold positions in
 * members, and names are compared through the list, so neither may change while the index is used.
 */
#include "name_index.h"

#include <functional>

namespace velmora::engine {
namespace {
constexpr std::uint32_t kEmpty = UINT32_MAX;
}

NameIndex::NameIndex(const NameList& names, const std::vector<std::uint32_t>& members)
    : names_(names), members_(members) {
    // At least twice the members, so 9 get 32 slots: the free ones end each probe, and the power
    // of two lets mask_ wrap it.
    std::size_t capacity = 16;
    while (capacity < members.size() * 2)
        capacity *= 2;
    mask_ = capacity - 1;
    slots_.assign(capacity, kEmpty);
    for (std::size_t k = 0; k < members.size(); ++k) {
        std::size_t slot = slotOf(names[members[k]]);
        while (slots_[slot] != kEmpty)
            slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<std::uint32_t>(k);
    }
}

std::optional<std::size_t> NameIndex::find(std::string_view name) const {
    for (std::size_t slot = slotOf(name); slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
        // Of equal names, the first in members is found.
        if (names_[members_[slots_[slot]]] == name)
            return slots_[slot];
    }
    return std::nullopt;
}

std::size_t NameIndex::slotOf(std::string_view name) const {
    return std::hash<std::string_view>{}(name) & mask_;
}

} // namespace velmora::engine
