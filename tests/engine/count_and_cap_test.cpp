#include "count_and_cap_cases.h"
#include "temp_folder.h"

namespace velmora::test {

INSTANTIATE_TYPED_TEST_SUITE_P(Posix, CountAndCap, TempFolder);

} // namespace velmora::test
