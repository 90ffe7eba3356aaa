// What Windows allows in a file's name, judged from the name alone. Pure and
// portable, so it can be checked on any system; the Win32 layer asks it for
// both names of every rename.
#pragma once

#include <string_view>
#include <system_error>

namespace velmora::engine::platform {

// NameError::ReservedName for a device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, and COM or LPT with a superscript 1-3), in any case, alone or
// before an extension, spaces before the dot included ("nul .txt");
// NameError::NotAllowed for an empty name, one holding < > : " / \ | ? * or
// a control character, or one ending in a dot or a space; else empty.
// `name` is one name in UTF-8 (or WTF-8), with no folder part.
[[nodiscard]] std::error_code windowsNameRefusal(std::string_view name);

} // namespace velmora::engine::platform
