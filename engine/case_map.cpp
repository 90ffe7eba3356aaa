#include "case_map.h"

namespace velmora::engine {
namespace {

constexpr char kCaseBit = 0x20;

std::string mapRange(std::string_view text, char first, char last) {
    std::string mapped(text);
    for (char& c : mapped) {
        if (c >= first && c <= last)
            c = static_cast<char>(c ^ kCaseBit);
    }
    return mapped;
}

} // namespace

std::string toLower(std::string_view text) { return mapRange(text, 'A', 'Z'); }

std::string toUpper(std::string_view text) { return mapRange(text, 'a', 'z'); }

std::string caseFor(std::string_view text, bool lowerMode) {
    return lowerMode ? toLower(text) : toUpper(text);
}

} // namespace velmora::engine
