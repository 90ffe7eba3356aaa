// How velmora-cli writes a name into a line of text.
#pragma once

#include <string>
#include <string_view>

namespace velmora::cli {

// The name as coreutils' ls shows it in a terminal, where it holds a control
// byte: single-quoted, each run of control bytes as $'...' with C escapes
// ($'\n', $'\033'), so one name is always one line and a shell reads it back
// as the same bytes. Other names, and bytes from 0x80 up, stay as they are;
// an empty name is ''.
std::string quotedName(std::string_view name);

// Whether quotedName would change the name: it is empty or holds a control
// byte.
bool needsQuoting(std::string_view name);

} // namespace velmora::cli
