/*
 * Runs the shared CountAndCap typed tests on Windows with WinFolder.
 */
#include "tests/engine/count_and_cap_cases.h"
#include "tests/windows/win_folder.h"

namespace velmora::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Windows, CountAndCap, WinFolder);

} // namespace velmora::test
