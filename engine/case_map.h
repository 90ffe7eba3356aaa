// Byte-wise case maps of ASCII letters. No locale is consulted: every byte
// outside A-Z / a-z, including all bytes from 0x80 up, is copied unchanged.
#pragma once

#include <string>
#include <string_view>

namespace velmora::engine {

std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

// toLower when lowerMode is true, toUpper otherwise.
std::string caseFor(std::string_view text, bool lowerMode);

} // namespace velmora::engine
