// Folder paths for the wide Win32 calls.
#pragma once

#include <string>

namespace velmora::engine::platform {

// The absolute form of a folder prefix, ending in a backslash; a relative
// text is resolved against the working directory. Empty where the system
// cannot make one.
std::wstring fullPrefix(const std::wstring& prefix);

// The same path in the form the system takes verbatim, past MAX_PATH and
// with no name trimmed: "\\?\C:\..." for a drive, "\\?\UNC\server\share\..."
// for a share. `full` must be absolute and hold only backslashes, as
// fullPrefix's answer does.
std::wstring verbatimPrefix(const std::wstring& full);

// Where the prefix's last name ends in a dot or a space ("td."), the absolute
// prefix that keeps them: the system's full path trims them and so names
// another folder ("td"). Empty for any other prefix, and for "." and "..".
std::wstring prefixKeepingLastName(const std::wstring& prefix);

} // namespace velmora::engine::platform
