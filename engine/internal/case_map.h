// Byte-wise case maps of ASCII letters. No locale is consulted: every byte
// outside A-Z / a-z, including all bytes from 0x80 up, is copied unchanged.
#pragma once

#include "engine/internal/fence.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::engine {

std::string toLower(std::string_view text);

// The text in lower case when lowerMode is true, in upper case otherwise.
std::string caseFor(std::string_view text, bool lowerMode);

// The same maps, in place over size bytes. Returns whether any byte changed.
bool mapCase(char* text, std::size_t size, bool lowerMode);

} // namespace velmora::engine
