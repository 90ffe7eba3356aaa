// Refusals that no system error names truly: a platform layer reports them
// as these codes, so that a kept line or the window says what happened
// rather than an unrelated errno text.
#pragma once

#include <system_error>

namespace velmora::engine::platform {

enum class NameError {
    ReservedName = 1, // a device name such as CON or NUL.txt on Windows
    NotAllowed = 2,   // a character or ending Windows forbids in a name
    NotPlainFile = 3, // a link or reparse point, or resolves outside the folder
    NotApplied = 4,   // the system said done, yet a listing shows no new name
};

const std::error_category& nameErrorCategory();

inline std::error_code make_error_code(NameError error) {
    return {static_cast<int>(error), nameErrorCategory()};
}

} // namespace velmora::engine::platform

template <>
struct std::is_error_code_enum<velmora::engine::platform::NameError> : std::true_type {};
