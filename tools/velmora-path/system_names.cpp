/*
 * Compares two counted strings through CompareStringOrdinal; a failed call returns 0 and so reads
 * as unequal.
 */
#include "tools/velmora-path/system_names.h"

#include <windows.h>

namespace velmora::path {

bool systemEqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

} // namespace velmora::path
