// The tree record's bytes, pinned beside version 1's (journal_test.cpp):
// version 2 marks a tree, which programs that read only version 1 skip.
#include "engine/internal/journal.h"
#include "tests/engine/literal_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

namespace journal = engine::journal;

// Written out by hand: the mark; a tree pass's header (as version 1's test
// header, with version 2); a part, the folder "img/2024" with its record;
// a folder of the top one renamed, "Img" to "img"; the end. Then an undo's
// header, which names the tree record it takes back.
const std::string kTreeHeaderBytes =
    bytes("\x48\x2d\x00\x00\x00\x02\x70\x6c\x01\x80\x05\x43\x69\x00\x00\x00"
          "\x00\x02\x01\x00\x00\x00\x00\x00\x00\x04\x03\x00\x00\x00\x00\x00"
          "\x00\x09\x00\x00\x00\x2f\x73\x72\x76\x2f\x73\x69\x74\x65\x00\x00"
          "\x00\x00\x96\x45\xd0\xa1");
// The bytes for kPart below. The tests use them both ways: the writer must produce exactly these,
// and the reader must turn them back into the same path, record name and folder identity.
const std::string kPartBytes =
    bytes("\x50\x45\x00\x00\x00\x08\x00\x00\x00\x69\x6d\x67\x2f\x32\x30\x32"
          "\x34\x25\x00\x00\x00\x32\x30\x32\x35\x31\x32\x31\x37\x54\x31\x39"
          "\x33\x33\x32\x30\x2e\x30\x30\x30\x30\x30\x30\x30\x30\x31\x5a\x2d"
          "\x34\x32\x2e\x6a\x6f\x75\x72\x6e\x61\x6c\x02\x01\x00\x00\x00\x00"
          "\x00\x00\x06\x05\x00\x00\x00\x00\x00\x00\x90\x01\x8f\x66");
// The bytes for kFolder. The test of a killed write also takes its loop bound from their length,
// so this event has to stay last in the record used there.
const std::string kFolderBytes =
    bytes("\x47\x22\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x49\x6d\x67"
          "\x03\x00\x00\x00\x69\x6d\x67\x02\x01\x00\x00\x00\x00\x00\x00\x08"
          "\x07\x00\x00\x00\x00\x00\x00\x25\xce\xd5\x02");
// What a folder's rename leaves under a name of the pass's own: in "Img",
// the empty folder made to hold "year2024"; in the top folder, "Docs" on
// its way to "docs" by a name of process 42's own.
const std::string kPlaceholderBytes =
    bytes("\x4f\x27\x00\x00\x00\x03\x00\x00\x00\x49\x6d\x67\x00\x00\x00\x00"
          "\x08\x00\x00\x00\x79\x65\x61\x72\x32\x30\x32\x34\x02\x01\x00\x00"
          "\x00\x00\x00\x00\x0a\x09\x00\x00\x00\x00\x00\x00\x07\xdc\xb9\xb4");
// The bytes for kAside, which differs from the placeholder in having an old name.
const std::string kAsideBytes =
    bytes("\x4f\x3d\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x44\x6f\x63"
          "\x73\x1d\x00\x00\x00\x64\x6f\x63\x73\x2e\x76\x65\x6c\x6d\x6f\x72"
          "\x61\x2d\x72\x65\x73\x70\x65\x6c\x6c\x2d\x30\x30\x30\x30\x30\x30"
          "\x32\x61\x02\x01\x00\x00\x00\x00\x00\x00\x0c\x0b\x00\x00\x00\x00"
          "\x00\x00\x96\xcd\x09\xa9");
// The bytes of an end that says the pass was complete; leaving them out of a record stands for a
// pass that was killed.
const std::string kEndBytes = bytes("\x45\x05\x00\x00\x00\x00\x00\x00\x00\x01\x4b\xd1\x89\xa6");
// Like the tree header, this is held without the leading mark, which the tests put in front,
// because appendHeader writes mark and header together.
const std::string kUndoHeaderBytes =
    bytes("\x48\x52\x00\x00\x00\x02\x75\x6c\x01\xe4\x05\x43\x69\x00\x00\x00"
          "\x00\x02\x01\x00\x00\x00\x00\x00\x00\x04\x03\x00\x00\x00\x00\x00"
          "\x00\x09\x00\x00\x00\x2f\x73\x72\x76\x2f\x73\x69\x74\x65\x25\x00"
          "\x00\x00\x32\x30\x32\x35\x31\x32\x31\x37\x54\x31\x39\x33\x33\x32"
          "\x30\x2e\x30\x30\x30\x30\x30\x30\x30\x30\x30\x5a\x2d\x34\x32\x2e"
          "\x6a\x6f\x75\x72\x6e\x61\x6c\x9e\x76\x06\xba");

// The digits before the dot are the UTC form of treeHeader's time, 1766000000 seconds. The two
// names differ in the last digit of the fraction, so a reader that mixed up the tree's record and
// the part's would be caught.
const std::string kTreeRecord = "20251217T193320.000000000Z-42.journal";
const std::string kPartRecord = "20251217T193320.000000001Z-42.journal";

// Fixed values in place of a real folder and clock, so the bytes come out the same on every run.
// Setting tree is what asks for version 2, and the two halves of the folder identity differ, so
// swapping them would show.
journal::Header treeHeader() {
    journal::Header header;
    header.operation = journal::Operation::Pass;
    header.lowerMode = true;
    header.stableNumbers = true;
    header.time = 1766000000;
    header.folder = {0x0102, 0x0304};
    header.path = "/srv/site";
    header.tree = true;
    return header;
}

// The fields are given by position: kind, path, record, old name, new name, folder identity. A
// part fills the path and the record and leaves both names empty.
const journal::TreeEvent kPart{
    journal::TreeEvent::Kind::Part, "img/2024", kPartRecord, {}, {}, {0x0102, 0x0506}};
// The empty path stands for the top folder, in which the renamed folder lies. A folder event has
// both names and no record of its own.
const journal::TreeEvent kFolder{
    journal::TreeEvent::Kind::Folder, "", {}, "Img", "img", {0x0102, 0x0708}};
// An Own event with no old name: the folder was newly made by the pass, so there is nothing to
// give back. The path says in which folder it lies.
const journal::TreeEvent kPlaceholder{
    journal::TreeEvent::Kind::Own, "Img", {}, {}, "year2024", {0x0102, 0x090a}};
// An Own event with an old name: a real folder is on its way, and the old name tells what it was
// called before. The ending 0000002a is 42 in hexadecimal, the process number.
const journal::TreeEvent kAside{journal::TreeEvent::Kind::Own,
                                "",
                                {},
                                "Docs",
                                "docs.velmora-respell-0000002a",
                                {0x0102, 0x0b0c}};

// The append functions add to the string they are given, so it is cleared before each one;
// otherwise the next comparison would also see the bytes of the one before.
TEST(TreeJournal, WritesVersionTwoByteForByte) {
    std::string out;
    journal::appendHeader(out, treeHeader());
    EXPECT_EQ(out, kMarkBytes + kTreeHeaderBytes);
    out.clear();
    journal::appendTreeEvent(out, kPart);
    EXPECT_EQ(out, kPartBytes);
    out.clear();
    journal::appendTreeEvent(out, kFolder);
    EXPECT_EQ(out, kFolderBytes);
    out.clear();
    journal::appendTreeEvent(out, kPlaceholder);
    EXPECT_EQ(out, kPlaceholderBytes);
    out.clear();
    journal::appendTreeEvent(out, kAside);
    EXPECT_EQ(out, kAsideBytes);
    out.clear();
    journal::appendEnd(out, {0, true});
    EXPECT_EQ(out, kEndBytes);
    // The undo starts as a copy of the tree pass's header, so folder, path and mode agree; the
    // operation, a time 100 seconds later and the name of the record to take back are what change.
    journal::Header undo = treeHeader();
    undo.operation = journal::Operation::Undo;
    undo.time = 1766000100;
    undo.undoes = kTreeRecord;
    out.clear();
    journal::appendHeader(out, undo);
    EXPECT_EQ(out, kMarkBytes + kUndoHeaderBytes);
}

TEST(TreeJournal, ReadsVersionTwoAndNeverAsAPassOfOneFolder) {
    // Joined in the order a finished pass leaves them: mark, header, events, end.
    const std::string record =
        kMarkBytes + kTreeHeaderBytes + kPartBytes + kFolderBytes + kEndBytes;
    const auto read = journal::decodeTree(record);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->header.tree);
    EXPECT_EQ(read->header.path, "/srv/site");
    // The end is held apart in read->end and does not count as an event, so four pieces after the
    // mark give two events.
    ASSERT_EQ(read->events.size(), 2u);
    EXPECT_EQ(read->events[0].kind, journal::TreeEvent::Kind::Part);
    EXPECT_EQ(read->events[0].path, "img/2024");
    EXPECT_EQ(read->events[0].record, kPartRecord);
    EXPECT_EQ(read->events[0].folder, (engine::platform::FolderIdentity{0x0102, 0x0506}));
    EXPECT_EQ(read->events[1].kind, journal::TreeEvent::Kind::Folder);
    EXPECT_EQ(read->events[1].path, "");
    EXPECT_EQ(read->events[1].oldName, "Img");
    EXPECT_EQ(read->events[1].newName, "img");
    EXPECT_EQ(read->events[1].folder, (engine::platform::FolderIdentity{0x0102, 0x0708}));
    ASSERT_TRUE(read->end.has_value());
    EXPECT_TRUE(read->end->complete);

    // Its header is known to the search of records; the pass's own reader
    // refuses it, as a program knowing only version 1 does.
    EXPECT_TRUE(journal::decodeHeader(record).has_value());
    // The same bytes that decodeTree accepts must give nothing here. Were they accepted, a tree's
    // record could be handled as that of a pass over one folder.
    EXPECT_FALSE(journal::decode(record).has_value());
    // A header with no events after it is enough for decodeHeader.
    const auto undo = journal::decodeHeader(kMarkBytes + kUndoHeaderBytes);
    ASSERT_TRUE(undo.has_value());
    EXPECT_EQ(undo->operation, journal::Operation::Undo);
    EXPECT_EQ(undo->undoes, kTreeRecord);
}

TEST(TreeJournal, ReadsWhatAFolderRenameLeavesUnderNamesOfItsOwn) {
    // The part is put last on purpose: the reader has to keep the order of the record and not
    // group events by kind. There is no end, as after a kill, and the events must be readable all
    // the same.
    const std::string record =
        kMarkBytes + kTreeHeaderBytes + kFolderBytes + kPlaceholderBytes + kAsideBytes + kPartBytes;
    const auto read = journal::decodeTree(record);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->events.size(), 4u);
    EXPECT_EQ(read->events[0].kind, journal::TreeEvent::Kind::Folder);
    EXPECT_EQ(read->events[1].kind, journal::TreeEvent::Kind::Own);
    EXPECT_EQ(read->events[1].path, "Img");
    // The empty old name has to survive the reading, since it is what tells a folder the pass made
    // from one it moved.
    EXPECT_EQ(read->events[1].oldName, "");
    EXPECT_EQ(read->events[1].newName, "year2024");
    EXPECT_EQ(read->events[1].folder, (engine::platform::FolderIdentity{0x0102, 0x090a}));
    EXPECT_EQ(read->events[2].kind, journal::TreeEvent::Kind::Own);
    EXPECT_EQ(read->events[2].path, "");
    EXPECT_EQ(read->events[2].oldName, "Docs");
    EXPECT_EQ(read->events[2].newName, "docs.velmora-respell-0000002a");
    EXPECT_EQ(read->events[2].folder, (engine::platform::FolderIdentity{0x0102, 0x0b0c}));
    EXPECT_EQ(read->events[3].kind, journal::TreeEvent::Kind::Part);
    EXPECT_EQ(read->events[3].record, kPartRecord);
    // A missing end is reported as absent and does not make the reading fail, so a caller can tell
    // a killed pass from a finished one.
    EXPECT_FALSE(read->end.has_value());
}

TEST(TreeJournal, KilledWhileWritingAnEventKeepsTheEventsBefore) {
    // The folder event is last, so cutting from the back damages that one and leaves the part
    // before it whole.
    const std::string whole = kMarkBytes + kTreeHeaderBytes + kPartBytes + kFolderBytes;
    // Tries each possible break inside the last event, which is 43 bytes long: a cut of 1 leaves
    // 42 of them, a cut of 42 leaves a single one. The bound stays below the full size, so some of
    // the broken event is present each time.
    for (std::size_t cut = 1; cut < kFolderBytes.size(); ++cut) {
        const auto read = journal::decodeTree(whole.substr(0, whole.size() - cut));
        ASSERT_TRUE(read.has_value()) << cut;
        // The one event left is the part. The broken tail has to be dropped without being reported
        // as an event and without spoiling what came before.
        EXPECT_EQ(read->events.size(), 1u) << cut;
        EXPECT_FALSE(read->end.has_value()) << cut;
    }
    // A version-1 record is no tree.
    EXPECT_FALSE(journal::decodeTree(kMarkBytes + bytes("\x48\x2d\x00\x00\x00\x01")).has_value());
}

} // namespace
} // namespace velmora::test
