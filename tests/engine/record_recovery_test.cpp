// What a killed pass left, settled from its record: only what the record
// shows as the pass's own is touched.
#include "engine/internal/journal.h"
#include "engine/internal/pass_record.h"
#include "engine/internal/record_name.h"
#include "engine/renaming_pass.h"
#include "tests/engine/recording_sink.h"
#include "tests/engine/state_folder.h"
#include "tests/engine/temp_folder.h"
#include "tests/engine/written_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace journal = engine::journal;
using engine::platform::FileIdentity;

// The file's identity as a pass records it; `offset` moves its number, to
// stand for another file.
FileIdentity identityOf(const std::string& path, std::uint64_t offset = 0) {
    // stat follows a symbolic link. When it fails the caller gets a default identity and no test
    // failure, so the path must exist at the moment of the call.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    // The seconds are widened to 64 bits before the multiplication, then joined with the
    // nanoseconds into one count: 2 s and 5 ns give 2000000005. Size and link count belong to the
    // identity too, and cases below rely on each of them changing while the inode number stays the
    // same.
    return {static_cast<std::uint64_t>(st.st_ino) + offset, static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<std::uint32_t>(st.st_nlink)};
}

// The whole map is compared, so a leftover temporary name fails a case just as wrong content does.
// A file with two hard links shows as two entries with equal content.
std::map<std::string, std::string> contentsOf(const TempFolder& dir) {
    std::map<std::string, std::string> result;
    for (const std::string& name : dir.names())
        result[name] = dir.read(name);
    return result;
}

// What a kill left: the files, and the record without its end.
struct Interrupted {
    FileIdentity planned;                    // Index.HTML's, as the plan took it
    std::optional<FileIdentity> placeholder; // index.html's, as the step took it
    bool away = false;                       // a step to the temporary name written::kIndexAway
};

// leave runs when the folder already holds Index.HTML with the content "page", and before the
// record is written. It both changes the folder and picks the identities to record, so the order
// of those two acts inside it is what tells several cases apart.
struct RecoveryCase {
    const char* tag;
    std::function<Interrupted(const TempFolder&)> leave;
    std::map<std::string, std::string> expected; // after one more pass
    // Each entry is "NAME>NEW_NAME", as RecordingSink builds it; the list is empty when the pass
    // is expected to rename the file.
    std::vector<std::string> kept;
};

// Builds the record in memory in the order a reader will meet it: header, planned rename, then the
// step if there is one. No end is appended, which is what marks the pass as killed. A failed
// ASSERT returns from this helper only, and the test body would go on without a record.
void writeRecord(const OwnStateFolder& state, const TempFolder& dir, const Interrupted& left) {
    struct stat folder {};
    ASSERT_EQ(stat(dir.path().c_str(), &folder), 0);
    journal::Header header;
    header.stableNumbers = true; // a local disk
    // Device and inode are taken from the live folder, so the record matches it by number as well
    // as by path.
    header.folder = {static_cast<std::uint64_t>(folder.st_dev),
                     static_cast<std::uint64_t>(folder.st_ino)};
    header.path = dir.path();
    std::string bytes;
    journal::appendHeader(bytes, header);
    journal::appendPlanned(bytes, "Index.HTML", "index.html", left.planned);
    // The cases below set either away or placeholder or neither, so a record here holds at most
    // one step.
    if (left.away)
        journal::appendStep(bytes, {0, journal::StepKind::Temporary,
                                    std::string(written::kIndexAway.name), left.planned});
    if (left.placeholder)
        journal::appendStep(bytes,
                            {0, journal::StepKind::Placeholder, "index.html", *left.placeholder});
    // The state folder is fresh, so its subfolder for records has to be made first.
    std::filesystem::create_directories(state.records());
    // The stream is a temporary object: it is flushed and closed at the end of this statement, so
    // the record is on disk before the pass starts.
    std::ofstream(state.records() + "/" + engine::newRecordName(header), std::ios::binary) << bytes;
}

class RecordRecoveryTest : public testing::TestWithParam<RecoveryCase> {};

TEST_P(RecordRecoveryTest, OneMorePassSettlesOnlyWhatTheRecordShows) {
    const RecoveryCase& c = GetParam();
    // Must exist before the record is written and the pass runs, since it points XDG_STATE_HOME at
    // a folder of the test's own. Its destructor puts the old value back.
    OwnStateFolder state;
    TempFolder dir;
    dir.write("Index.HTML", "page");
    // The argument c.leave(dir) is evaluated before writeRecord begins, so the folder is already
    // in its interrupted state when the record is made.
    writeRecord(state, dir, c.leave(dir));
    RecordingSink sink;
    // The mode is lower case, so Index.HTML is due to become index.html again. This single pass
    // has to settle the record and then do, or refuse, the rename.
    engine::runRenamingPass(dir.path(), true, engine::kUncapped, sink);
    EXPECT_EQ(contentsOf(dir), c.expected);
    EXPECT_EQ(sink.kept, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRecoveryTest,
    testing::Values(
        RecoveryCase{
            "OwnEmptyPlaceholderGoes",
            [](const TempFolder& dir) {
                // The identity is taken after this write, so the record and the empty file on disk
                // agree in full. The name can therefore be freed and Index.HTML renamed.
                dir.write("index.html", "");
                return Interrupted{identityOf(dir / "Index.HTML"), identityOf(dir / "index.html")};
            },
            {{"index.html", "page"}},
            {}},
        RecoveryCase{"AnotherProgramsNewFileStays",
                     [](const TempFolder& dir) {
                         // On disk this is the same as the case before; the recorded inode number,
                         // moved by 1000, is the sole difference. The file has to stay although it
                         // is empty.
                         dir.write("index.html", "");
                         // The record's placeholder was another file.
                         return Interrupted{identityOf(dir / "Index.HTML"),
                                            identityOf(dir / "index.html", 1000)};
                     },
                     {{"Index.HTML", "page"}, {"index.html", ""}},
                     {"Index.HTML>index.html"}},
        RecoveryCase{"PlaceholderWrittenIntoStays",
                     [](const TempFolder& dir) {
                         dir.write("index.html", "");
                         // Both identities are taken while index.html is still empty. Taking them
                         // after the append would record the written file itself, and the case
                         // would no longer show a change.
                         const Interrupted left{identityOf(dir / "Index.HTML"),
                                                identityOf(dir / "index.html")};
                         // Appending keeps the inode but takes the size from 0 to 7 bytes, so a
                         // check of the inode number alone would wrongly match and lose the
                         // content.
                         std::ofstream(dir / "index.html", std::ios::app) << "written";
                         return left;
                     },
                     {{"Index.HTML", "page"}, {"index.html", "written"}},
                     {"Index.HTML>index.html"}},
        RecoveryCase{"NoStepNoTakeOver",
                     [](const TempFolder& dir) {
                         // An empty file under the new name is no proof by itself: with no
                         // placeholder step on record it counts as somebody else's, and Index.HTML
                         // is reported as kept.
                         dir.write("index.html", "");
                         return Interrupted{identityOf(dir / "Index.HTML"), {}};
                     },
                     {{"Index.HTML", "page"}, {"index.html", ""}},
                     {"Index.HTML>index.html"}},
        RecoveryCase{"KillBetweenLinkAndRemovalKeepsTheNewName",
                     [](const TempFolder& dir) {
                         // Taken before the link is made, so the record says one link while the
                         // disk then has two. That difference is what sets this case apart from
                         // the next one, whose folder looks the same.
                         const Interrupted left{identityOf(dir / "Index.HTML"), {}};
                         // Both names now lead to one inode, as after a rename done by link and
                         // removal that stopped halfway. The pass is expected to finish it by
                         // dropping the old name.
                         std::filesystem::create_hard_link(dir / "Index.HTML", dir / "index.html");
                         return left;
                     },
                     {{"index.html", "page"}},
                     {}},
        RecoveryCase{"UsersOwnHardLinksStay",
                     [](const TempFolder& dir) {
                         // The link comes first here, so the planned identity already counts two
                         // links. Nothing has changed since the plan, and neither name may be
                         // removed.
                         std::filesystem::create_hard_link(dir / "Index.HTML", dir / "index.html");
                         // Planned while the file already had both names.
                         return Interrupted{identityOf(dir / "Index.HTML"), {}};
                     },
                     {{"Index.HTML", "page"}, {"index.html", "page"}},
                     {"Index.HTML>index.html"}},
        // As a pass of 1.0.0.10 leaves a file killed between its two steps:
        // under the temporary name, with the step on record.
        RecoveryCase{"KilledUnderTheTemporaryNameOf1_0_0_10",
                     [](const TempFolder& dir) {
                         // The identity has to be read while the file still has its old name;
                         // after the rename, stat on Index.HTML would fail and give a default
                         // identity.
                         const Interrupted left{identityOf(dir / "Index.HTML"), {}, true};
                         // A rename keeps inode, size and modification time, so the file can still
                         // be matched with the identity in the step.
                         std::filesystem::rename(dir / "Index.HTML",
                                                 dir / std::string(written::kIndexAway.name));
                         return left;
                     },
                     {{"index.html", "page"}},
                     {}}),
    [](const testing::TestParamInfo<RecoveryCase>& row) { return std::string(row.param.tag); });

// Files that a pass of version 1.0.0.10 left under its temporary names when
// it was killed, with no record at all: every later pass brings each back
// and renames it like any other file.
TEST(EarlierVersion, LeftoversOf1_0_0_10ComeBack) {
    // Nothing is written into this state folder, so the temporary names themselves are the one
    // source for the old names.
    OwnStateFolder state;
    TempFolder dir;
    // Each file holds its old name as content, so the map below shows which leftover ended under
    // which name.
    for (const WrittenName* left : {&written::kPhoto, &written::kIndex, &written::kLatin1Menu,
                                    &written::kUtf8Menu, &written::kGreek, &written::kReadme})
        dir.write(std::string(left->name), std::string(left->oldName));
    RecordingSink sink;
    engine::runRenamingPass(dir.path(), true, engine::kUncapped, sink);
    // The Latin-1 and UTF-8 spellings of the same word are different bytes and stay two files. In
    // the Greek name just .TXT changes, since the mapping touches ASCII letters alone.
    EXPECT_EQ(contentsOf(dir),
              (std::map<std::string, std::string>{
                  {"photo.jpg", "Photo.JPG"},
                  {"index.html", "index.html"},
                  {"caf\xe9 menu.txt", "Caf\xe9 Menu.TXT"},
                  {"caf\xc3\xa9 menu.txt", "Caf\xc3\xa9 Menu.TXT"},
                  {"\xce\x95\xce\x9b\xce\x9b\xce\x97\xce\x9d\xce\x99\xce\x9a\xce\x91.txt",
                   "\xce\x95\xce\x9b\xce\x9b\xce\x97\xce\x9d\xce\x99\xce\x9a\xce\x91.TXT"},
                  {"readme", "README"},
              }));
    EXPECT_TRUE(sink.kept.empty());
}

} // namespace
} // namespace velmora::test
