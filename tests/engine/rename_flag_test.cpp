// The refusing rename's state as a POSIX folder learns it: a table of starts
// and answers, and what each state then tells the folder.
#include "engine/platform/rename_flag.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::platform::RenameFlag;

// One answer of the system to a rename with the flag: 0 for success.
struct Answer {
    int error;
    bool refusal; // what refusedBy must return; unused for success
};

struct FlagCase {
    const char* label;
    bool likely; // the file system is expected to take the flag
    std::vector<Answer> answers;
    bool worthTrying;
    bool refusesAtomically;
    bool seenTaken;
};

class RenameFlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(RenameFlagTest, LearnsFromEachAnswer) {
    const FlagCase& c = GetParam();
    RenameFlag flag = RenameFlag::expected(c.likely);
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
        if (c.answers[i].error == 0)
            flag.succeeded();
        else
            EXPECT_EQ(flag.refusedBy(c.answers[i].error), c.answers[i].refusal) << "answer " << i;
    }
    EXPECT_EQ(flag.worthTrying(), c.worthTrying);
    EXPECT_EQ(flag.refusesAtomically(), c.refusesAtomically);
    EXPECT_EQ(flag.seenTaken(), c.seenTaken);
}

INSTANTIATE_TEST_SUITE_P(
    Transitions, RenameFlagTest,
    ::testing::Values(
        // Before any rename.
        FlagCase{"kernel_untried", true, {}, true, true, false},
        FlagCase{"fuse_untried", false, {}, true, false, false},
        // A first success proves it, wherever it was expected.
        FlagCase{"kernel_taken", true, {{0, false}}, true, true, true},
        FlagCase{"fuse_taken", false, {{0, false}}, true, true, true},
        // Each answer that means "no such flag here".
        FlagCase{"kernel_refused_einval", true, {{EINVAL, true}}, false, false, false},
        FlagCase{"kernel_refused_enosys", true, {{ENOSYS, true}}, false, false, false},
        FlagCase{"kernel_refused_enotsup", true, {{ENOTSUP, true}}, false, false, false},
        FlagCase{"kernel_refused_eopnotsupp", true, {{EOPNOTSUPP, true}}, false, false, false},
        FlagCase{"fuse_refused", false, {{EINVAL, true}}, false, false, false},
        // A failure of the rename itself teaches nothing.
        FlagCase{"kernel_eacces_then_untried", true, {{EACCES, false}}, true, true, false},
        FlagCase{"fuse_erofs_then_untried", false, {{EROFS, false}}, true, false, false},
        FlagCase{"kernel_eacces_then_refused",
                 true,
                 {{EACCES, false}, {EINVAL, true}},
                 false,
                 false,
                 false},
        // Once the flag has worked, a later EINVAL is the rename's own error.
        FlagCase{"taken_then_einval", true, {{0, false}, {EINVAL, false}}, true, true, true},
        FlagCase{"fuse_taken_then_enosys", false, {{0, false}, {ENOSYS, false}}, true, true, true}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace velmora::test
