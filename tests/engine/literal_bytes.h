// Bytes written out by hand in the record tests, and the mark every record
// file starts with.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::test {

// A string literal's bytes, NULs included, without its terminating NUL.
template <std::size_t N> std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

inline const std::string kMarkBytes =
    bytes("\x76\x65\x6c\x6d\x6f\x72\x61\x20\x6a\x6f\x75\x72\x6e\x61\x6c\x0a");

} // namespace velmora::test
