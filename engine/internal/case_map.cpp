#include "engine/internal/case_map.h"

#include <cstdint>
#include <cstring>

namespace velmora::engine {
namespace {

constexpr char kCaseBit = 0x20;

void mapRange(char* text, std::size_t size, char first, char last) {
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] >= first && text[i] <= last)
            text[i] = static_cast<char>(text[i] ^ kCaseBit);
    }
}

// Eight bytes at a time: a whole folder's names are mapped in one call, and a
// byte-wise loop with a branch per byte was a tenth of the pass.
void mapWords(char* text, std::size_t size, char first, char last) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = 0x7f * kOnes;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    // Added to the low seven bits of each byte, these carry into its high bit
    // exactly when the byte is at least `first`, or above `last`.
    const std::uint64_t fromFirst = static_cast<std::uint64_t>(0x80 - first) * kOnes;
    const std::uint64_t aboveLast = static_cast<std::uint64_t>(0x80 - (last + 1)) * kOnes;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        const std::uint64_t low = word & kLow7;
        // Bytes from 0x80 up are never letters here.
        const std::uint64_t letters = (low + fromFirst) & ~(low + aboveLast) & ~word & kHigh;
        word ^= letters >> 2; // 0x80 >> 2 is the case bit
        std::memcpy(text + i, &word, 8);
    }
    mapRange(text + i, size - i, first, last);
}

std::string mapped(std::string_view text, bool lowerMode) {
    std::string result(text);
    mapCase(result.data(), result.size(), lowerMode);
    return result;
}

} // namespace

bool inCase(std::string_view text, bool lowerMode) {
    const char first = lowerMode ? 'A' : 'a';
    const char last = lowerMode ? 'Z' : 'z';
    for (const char c : text) {
        if (c >= first && c <= last)
            return false;
    }
    return true;
}

void mapCase(char* text, std::size_t size, bool lowerMode) {
    if (lowerMode)
        mapWords(text, size, 'A', 'Z');
    else
        mapWords(text, size, 'a', 'z');
}

std::string toLower(std::string_view text) {
    return mapped(text, true);
}

std::string toUpper(std::string_view text) {
    return mapped(text, false);
}

std::string caseFor(std::string_view text, bool lowerMode) {
    return mapped(text, lowerMode);
}

} // namespace velmora::engine
