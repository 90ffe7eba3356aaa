// Eight lower-case hexadecimal digits: the check of a temporary name and the
// parts of a folder's lock name, which passes of every version must agree on.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::engine::platform {

inline std::string hex8(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return text;
}

} // namespace velmora::engine::platform
