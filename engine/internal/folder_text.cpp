#include "engine/internal/folder_text.h"

#include "engine/platform/file_system.h"

namespace velmora::engine {

std::string folderPrefix(std::string_view folderText) {
    std::string prefix(folderText);
    // See the header: in these encodings a separator byte is a whole
    // character.
    if (prefix.empty() || prefix.back() != platform::kSeparator)
        prefix += platform::kSeparator;
    return prefix;
}

} // namespace velmora::engine
