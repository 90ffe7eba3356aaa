// What the count, a pass and an undo do with each answer of the folder's
// lock: a held lock and a file system that offers none go on; a lock that
// exists but cannot be had stops them with its error, touching nothing.
#include "engine/folder_count.h"
#include "engine/renaming_pass.h"
#include "engine/undo.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/state_folder.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::test {
namespace {

using engine::platform::LockResult;
using engine::platform::LockStatus;

struct LockCase {
    const char* name;
    LockResult lock;
    bool goesOn;
};

const std::error_code kNoLockHere = std::make_error_code(std::errc::bad_file_descriptor);
const std::error_code kRefused = std::make_error_code(std::errc::permission_denied);

const LockCase kLockCases[] = {
    {"held", {LockStatus::Held, {}}, true},
    {"not_offered", {LockStatus::NotOffered, kNoLockHere}, true},
    {"failed", {LockStatus::Failed, kRefused}, false},
};

class FolderLock : public testing::TestWithParam<LockCase> {};

TEST_P(FolderLock, CountPassAndUndoActOnIt) {
    const LockCase& c = GetParam();
    const OwnStateFolder state;
    TempFolder dir;
    dir.file("A.TXT");
    dir.file("B.TXT");
    HookedFileSystem fs;
    fs.lockAnswer = c.lock;

    const engine::FolderCount counted = engine::folderCount(dir.path(), fs);
    EXPECT_EQ(counted.count, c.goesOn ? 2 : 0);
    EXPECT_EQ(counted.error, c.goesOn ? std::error_code() : kRefused);

    RecordingSink pass;
    engine::runRenamingPass(dir.path(), true, counted.count, pass, fs);
    EXPECT_EQ(pass.folderErrors,
              c.goesOn ? std::vector<std::error_code>{} : std::vector<std::error_code>{kRefused});
    const std::set<std::string> renamed{"a.txt", "b.txt"};
    const std::set<std::string> untouched{"A.TXT", "B.TXT"};
    EXPECT_EQ(dir.names(), c.goesOn ? renamed : untouched);

    RecordingSink undo;
    engine::runUndo(dir.path(), undo, false, fs);
    EXPECT_EQ(undo.folderErrors,
              c.goesOn ? std::vector<std::error_code>{} : std::vector<std::error_code>{kRefused});
    EXPECT_EQ(dir.names(), untouched);
}

INSTANTIATE_TEST_SUITE_P(Answers, FolderLock, testing::ValuesIn(kLockCases),
                         [](const testing::TestParamInfo<LockCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace velmora::test
