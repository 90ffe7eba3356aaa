/*
 * Folds ASCII letters by flipping one bit, in place or on a copy. The copying functions all end in
 * mapCase, and inCase looks for the same range that mapCase would change, so it is true, also for
 * empty text, exactly when mapping would alter nothing.
 */
#include "case_map.h"

namespace velmora::engine {
namespace {

constexpr char kCaseBit = 0x20;

void mapRange(char* text, std::size_t size, char first, char last) {
    for (std::size_t i = 0; i < size; ++i) {
        // The flip works both ways, so the range test must come first: 'A' (0x41) becomes 'a'
        // (0x61), but '[' (0x5B) would become '{' (0x7B).
        if (text[i] >= first && text[i] <= last)
            text[i] = static_cast<char>(text[i] ^ kCaseBit);
    }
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
        mapRange(text, size, 'A', 'Z');
    else
        mapRange(text, size, 'a', 'z');
}

std::string toLower(std::string_view text) { return mapped(text, true); }

std::string toUpper(std::string_view text) { return mapped(text, false); }

std::string caseFor(std::string_view text, bool lowerMode) { return mapped(text, lowerMode); }

} // namespace velmora::engine
