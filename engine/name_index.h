// Finds a name among chosen members of a name list, by exact bytes. Open
// addressing over positions keeps it to two 32-bit slots per member.
#pragma once

#include "name_list.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::engine {

class NameIndex {
public:
    // Both must outlive the index.
    NameIndex(const NameList& names, const std::vector<std::uint32_t>& members);

    // The position in members of the member with this name.
    std::optional<std::size_t> find(std::string_view name) const;

private:
    std::size_t slotOf(std::string_view name) const;

    const NameList& names_;
    const std::vector<std::uint32_t>& members_;
    std::vector<std::uint32_t> slots_;
    std::size_t mask_ = 0;
};

} // namespace velmora::engine
