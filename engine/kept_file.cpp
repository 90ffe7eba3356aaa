#include "engine/kept_file.h"

namespace velmora::engine {

KeptReason keptReasonOf(std::error_code error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return KeptReason::Permission;
    if (error == std::errc::read_only_file_system)
        return KeptReason::ReadOnly;
    // A layer that knows beforehand that another entry answers to the name.
    if (error == std::errc::file_exists)
        return KeptReason::Taken;
    return KeptReason::Error;
}

} // namespace velmora::engine
