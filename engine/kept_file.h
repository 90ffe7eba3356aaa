// What the engine tells of a file that keeps its name, and why.
#pragma once

#include <string_view>
#include <system_error>

namespace velmora::engine {

// Why a file kept its name.
enum class KeptReason {
    Taken,      // another entry holds the new name
    Permission, // the system refused it to this user
    ReadOnly,   // the file system is mounted or set read-only
    Error,      // another error of the system, in `error`
    Changed,    // an undo found another file, or none, where the pass left it
    Forgotten,  // an undo found no record of a folder's part, dropped since
};

struct KeptFile {
    std::string_view name;    // without any folder part
    std::string_view newName; // the name it would have had
    KeptReason reason;
    std::error_code error; // the system's own word; empty for Taken
};

// The reason for a refusal the system gave as `error`.
KeptReason keptReasonOf(std::error_code error);

} // namespace velmora::engine
