// Names on Windows are UTF-16 and may hold surrogates that pair with
// nothing. Inside the program they are WTF-8: UTF-8 that also writes a lone
// surrogate as three bytes, so every name makes the round trip unchanged and
// every byte below 0x80 is the ASCII character it looks like.
#pragma once

#include <string>
#include <string_view>

namespace velmora::engine::platform {

// Every code unit kept: a pair becomes one four-byte character, a lone
// surrogate three bytes.
template <class Char> std::string wtf8FromUtf16(std::basic_string_view<Char> utf16);

// The inverse. Bytes that form no character each give U+FFFD, so a text
// typed by nobody but arriving broken still names no other file.
template <class Char> std::basic_string<Char> utf16FromWtf8(std::string_view wtf8);

#ifdef _WIN32
inline std::wstring widen(std::string_view wtf8) {
    return utf16FromWtf8<wchar_t>(wtf8);
}
inline std::string narrow(std::wstring_view utf16) {
    return wtf8FromUtf16<wchar_t>(utf16);
}
#endif

} // namespace velmora::engine::platform
