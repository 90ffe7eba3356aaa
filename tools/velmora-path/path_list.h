// A PATH value as Windows keeps it in the registry: entries separated by
// semicolons. Adding or removing one folder leaves every other entry as it
// was, byte for byte and in its place, empty entries and unexpanded
// %VARIABLES% included, so that an uninstall gives back the value it found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::path {

// Whether two texts are equal ignoring case, as the system compares names.
using EqualIgnoringCase = bool (*)(std::wstring_view, std::wstring_view);

// Whether `entry` names `folder`: equal ignoring case, a trailing backslash
// and surrounding double quotes.
bool namesFolder(std::wstring_view entry, std::wstring_view folder, EqualIgnoringCase equal);

// `path` with `folder` as its last entry (before a trailing semicolon, which
// stays trailing); nothing if an entry names it already.
std::optional<std::wstring> withFolder(std::wstring_view path, std::wstring_view folder,
                                       EqualIgnoringCase equal);

// `path` without the last entry that names `folder`, the one withFolder
// adds; nothing if no entry names it.
std::optional<std::wstring> withoutFolder(std::wstring_view path, std::wstring_view folder,
                                          EqualIgnoringCase equal);

} // namespace velmora::path
