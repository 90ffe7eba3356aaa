// How a name shows where its control bytes would not: each as a C escape
// (\n, \t) or in octal (\033), as shells write them. The console program
// quotes such names; the window's list shows them escaped.
#pragma once

#include <string>
#include <string_view>

namespace velmora::engine {

// A byte below 0x20, or 0x7F.
bool isControlByte(unsigned char c);

// Whether the name holds a control byte; fast, as it is asked of every row.
bool holdsControl(std::string_view name);

// Appends the control byte's escape.
void appendEscape(std::string& out, unsigned char c);

// The name with each control byte escaped; others, and bytes from 0x80 up,
// as they are.
std::string withVisibleControls(std::string_view name);

} // namespace velmora::engine
