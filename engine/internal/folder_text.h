// How a folder text, as typed or chosen by the user, names a folder.
#pragma once

#include <string>
#include <string_view>

namespace velmora::engine {

// The folder text with one separator appended unless its last byte already is
// one. Only the last byte is looked at. Relative texts stay relative and are
// resolved against the working directory when the folder is opened.
std::string folderPrefix(std::string_view folderText);

} // namespace velmora::engine
