// The names a file passes through on its way to another spelling of its own
// name. Each carries the file's old name and the case it was going to, so a
// later pass can finish or undo a rename that a killed pass left halfway:
//
//   .~velmora-PID-SEQ-MODE-CHECK~OLDNAME
//
// PID and SEQ (the process and its attempt) keep two passes, or two attempts,
// from ever sharing a name; MODE is "l" or "u"; CHECK is a hash of the rest,
// so a user's own file that only looks similar is left alone. The leading dot
// hides it on POSIX (and under Wine, which marks dot files hidden); on
// Windows it hides nothing, so the Windows layer marks the file hidden, and
// the count and the pass leave out every name that parses as one.
#pragma once

#include "engine/internal/fence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::engine {

// How every temporary name begins.
inline constexpr std::string_view kTemporaryMark = ".~velmora-";

// The longest name a file system here takes, in bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// Null when the old name is too long to be carried within kMaxNameBytes.
std::optional<std::string> temporaryName(std::string_view oldName, bool lowerMode,
                                         std::uint32_t process, std::uint32_t attempt);

struct Leftover {
    std::string oldName;
    bool lowerMode;
};

// What a temporary name carries, or null for any other name, and for one
// whose carried name no file can have.
std::optional<Leftover> parseTemporaryName(std::string_view name);

// Whether `name` is a temporary name, one that only a pass makes, so that no
// other program holds it. Asked of every listed name: most fail at their
// first byte.
inline bool isOwnName(std::string_view name) {
    return !name.empty() && name[0] == kTemporaryMark[0] && parseTemporaryName(name).has_value();
}

// Whether a file in a folder can have this name: not empty, "." or "..",
// no separator or NUL, at most kMaxNameBytes.
bool canNameAFile(std::string_view name);

// The visible name of a file that could take neither its new name nor its
// old one, as sync tools name a conflicted copy: the old name with the
// reason before its extension, and a number from the second copy on.
std::string setAsideName(std::string_view oldName, std::string_view reason, int copy);

} // namespace velmora::engine
