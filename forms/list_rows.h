// The rows of the list of renamed files: the engine's name list, which the
// pass hands over whole, so a million rows reach the list without a copy.
// Row numbers are not stored: row i (from 0) shows number i + 1. Names stay
// the bytes the pass reported; each face turns one into text only when that
// row is shown.
#pragma once

#include "engine/name_list.h"

namespace velmora::forms {

using ListRows = engine::NameList;

} // namespace velmora::forms
