#include "engine/internal/case_map.h"

#include <cstdint>
#include <cstring>

namespace velmora::engine {
namespace {

// The letters first..last among eight bytes, as the case bit of each. Added
// to the low seven bits of each byte, the two constants carry into its high
// bit exactly when the byte is at least `first`, or above `last`.
std::uint64_t lettersIn(std::uint64_t word, std::uint64_t fromFirst, std::uint64_t aboveLast) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = 0x7f * kOnes;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    const std::uint64_t low = word & kLow7;
    // Bytes from 0x80 up are never letters here.
    return ((low + fromFirst) & ~(low + aboveLast) & ~word & kHigh) >> 2; // 0x80 >> 2 = 0x20
}

// Eight bytes at a time: a byte-wise loop with a branch per byte was a tenth
// of the pass. Lower case sets the case bit and upper case clears it, so
// mapping a byte twice changes nothing, and a name's last eight bytes are
// mapped as one word even where they overlap the word before. Returns
// whether any byte changed.
template <bool kLower> bool mapWords(char* text, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr char kFirst = kLower ? 'A' : 'a';
    constexpr std::uint64_t fromFirst = static_cast<std::uint64_t>(0x80 - kFirst) * kOnes;
    constexpr std::uint64_t aboveLast = static_cast<std::uint64_t>(0x80 - (kFirst + 26)) * kOnes;
    const auto mapWord = [&](char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        const std::uint64_t letters = lettersIn(word, fromFirst, aboveLast);
        word = kLower ? word | letters : word & ~letters;
        std::memcpy(at, &word, 8);
        return letters;
    };
    std::uint64_t changed = 0;
    if (size >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8)
            changed |= mapWord(text + i);
        if (i != size)
            changed |= mapWord(text + size - 8);
        return changed != 0;
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] >= kFirst && text[i] < kFirst + 26) {
            text[i] = static_cast<char>(kLower ? text[i] | 0x20 : text[i] & ~0x20);
            changed = 1;
        }
    }
    return changed != 0;
}

std::string mapped(std::string_view text, bool lowerMode) {
    std::string result(text);
    mapCase(result.data(), result.size(), lowerMode);
    return result;
}

} // namespace

bool mapCase(char* text, std::size_t size, bool lowerMode) {
    return lowerMode ? mapWords<true>(text, size) : mapWords<false>(text, size);
}

std::string toLower(std::string_view text) {
    return mapped(text, true);
}

std::string caseFor(std::string_view text, bool lowerMode) {
    return mapped(text, lowerMode);
}

} // namespace velmora::engine
