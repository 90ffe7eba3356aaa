#include "engine/visible_name.h"

#include <cstdint>
#include <cstring>

namespace velmora::engine {

bool isControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += '\\';
        out += static_cast<char>('0' + ((c >> 6) & 7));
        out += static_cast<char>('0' + ((c >> 3) & 7));
        out += static_cast<char>('0' + (c & 7));
    }
}

// Whether the name holds a control byte, eight bytes at a time: asked of
// every row. A byte below 0x20 borrows into its high bit when 0x20 is taken
// from it, and 0x7F is the byte that XOR 0x7F makes zero.
bool holdsControl(std::string_view name) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    const auto wordHolds = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t del = word ^ (0x7F * kOnes);
        return (((word - 0x20 * kOnes) | (del - kOnes)) & ~word & kHigh) != 0;
    };
    const std::size_t size = name.size();
    if (size < 8) {
        for (const char c : name) {
            if (isControlByte(static_cast<unsigned char>(c)))
                return true;
        }
        return false;
    }
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        if (wordHolds(name.data() + i))
            return true;
    }
    return i != size && wordHolds(name.data() + size - 8);
}

std::string withVisibleControls(std::string_view name) {
    if (!holdsControl(name))
        return std::string(name);
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControlByte(byte))
            appendEscape(out, byte);
        else
            out += c;
    }
    return out;
}

} // namespace velmora::engine
