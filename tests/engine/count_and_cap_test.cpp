/*
 * Runs the shared count and cap cases on TempFolder folders.
 */
#include "tests/engine/count_and_cap_cases.h"
#include "tests/engine/temp_folder.h"

namespace velmora::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Posix, CountAndCap, TempFolder);

} // namespace velmora::test
