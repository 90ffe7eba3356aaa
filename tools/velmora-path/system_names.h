// How Windows compares names ignoring case: ordinally, with the system's
// own upper-case table, as file systems do, and with no locale.
#pragma once

#include <string_view>

namespace velmora::path {

bool systemEqualIgnoringCase(std::wstring_view a, std::wstring_view b);

} // namespace velmora::path
