// The record's bytes, pinned: a later version must read these as they are.
#include "engine/internal/journal.h"
#include "tests/engine/literal_bytes.h"
#include "tests/engine/written_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace journal = engine::journal;

// Version 1, written out by hand: the mark, then a pass's header (lower
// case, stable numbers, 1766000000 s, folder 0x0102/0x0304, "/srv/site"),
// one planned file, one placeholder step and the end. Each record's last
// four bytes are its CRC-32.
const std::string kHeaderBytes =
    bytes("\x48\x2d\x00\x00\x00\x01\x70\x6c\x01\x80\x05\x43\x69\x00\x00\x00"
          "\x00\x02\x01\x00\x00\x00\x00\x00\x00\x04\x03\x00\x00\x00\x00\x00"
          "\x00\x09\x00\x00\x00\x2f\x73\x72\x76\x2f\x73\x69\x74\x65\x00\x00"
          "\x00\x00\x03\x3b\x1b\x9e");
// The old name, the new name and kFile of the "pass" case in recordCases are what these bytes
// stand for, so a change on either side needs the same change on the other and a new checksum. The
// literal goes through bytes() because it holds zero bytes, at which a std::string built from a
// plain char pointer would end.
const std::string kPlannedBytes =
    bytes("\x46\x38\x00\x00\x00\x0a\x00\x00\x00\x49\x6e\x64\x65\x78\x2e\x48"
          "\x54\x4d\x4c\x0a\x00\x00\x00\x69\x6e\x64\x65\x78\x2e\x68\x74\x6d"
          "\x6c\x2a\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00"
          "\x00\x15\xcd\x85\x3d\xfe\x9c\x97\x17\x01\x00\x00\x00\xf9\xb5\x1d"
          "\xaf");
// Besides pinning the layout, this record is the one that the damage test cuts short and alters
// byte by byte.
const std::string kStepBytes =
    bytes("\x53\x2f\x00\x00\x00\x00\x00\x00\x00\x70\x0a\x00\x00\x00\x69\x6e"
          "\x64\x65\x78\x2e\x68\x74\x6d\x6c\x63\x00\x00\x00\x00\x00\x00\x00"
          "\x00\x00\x00\x00\x00\x00\x00\x00\xb1\x68\x08\x71\xfe\x9c\x97\x17"
          "\x01\x00\x00\x00\xc6\x54\x00\x23");
// Fourteen bytes long, a length the tests of decodeEnd build on when they cut a tail of the same
// size out of other records.
const std::string kEndBytes = bytes("\x45\x05\x00\x00\x00\x01\x00\x00\x00\x01\xfb\xf8\xe9\x9b");

// The fields stand in the order number, size, time, as the cases of the sameFile test show. No
// case there lets the fourth field decide.
const engine::platform::FileIdentity kFile{42, 7, 1700000000123456789, 1};
// Number, size and time all differ from kFile, so a step read back with the planned file's
// identity fails the comparison.
const engine::platform::FileIdentity kPlaceholder{99, 0, 1700000000987654321, 1};

// An undo's record in version 1, written out by hand: the other operation
// and case, numbers that do not tell files apart, a UTF-8 path, the record
// it takes back, a file number and a time that need every bit, a step to a
// temporary name, a done step (read; no pass writes one now) and an end
// after a stop.
const std::string kUndoHeaderBytes =
    bytes("\x48\x58\x00\x00\x00\x01\x75\x75\x00\x90\x13\x43\x69\x00\x00\x00"
          "\x00\x0d\x0c\x0b\x0a\x00\x00\x00\x00\x88\x77\x66\x55\x44\x33\x22"
          "\x11\x15\x00\x00\x00\x2f\x68\x6f\x6d\x65\x2f\x61\x6e\x61\x2f\x46"
          "\x6f\x74\x6f\x73\x20\x43\x61\x66\xc3\xa9\x1f\x00\x00\x00\x32\x30"
          "\x32\x36\x31\x32\x31\x37\x54\x30\x39\x30\x30\x30\x30\x2e\x30\x30"
          "\x30\x30\x30\x30\x30\x30\x30\x5a\x2d\x34\x30\x30\x30\x2b\x60\xa3"
          "\x5a");
// The planned record of the "undo" case, with the names going from lower to upper case and
// kEveryBit as the identity.
const std::string kUndoPlannedBytes =
    bytes("\x46\x36\x00\x00\x00\x09\x00\x00\x00\x70\x68\x6f\x74\x6f\x2e\x6a"
          "\x70\x67\x09\x00\x00\x00\x50\x48\x4f\x54\x4f\x2e\x4a\x50\x47\xfe"
          "\xff\xff\xff\xff\xff\xff\xff\x15\xcd\x5b\x07\x00\x00\x00\x00\xfb"
          "\xff\xff\xff\xff\xff\xff\xff\x02\x00\x00\x00\x3b\x77\xc7\x3a");
// The name in this step must stay equal to written::kPhoto.name, which recordCases passes in as
// the value to be written and read back.
const std::string kTemporaryStepBytes =
    bytes("\x53\x4a\x00\x00\x00\x00\x00\x00\x00\x74\x25\x00\x00\x00\x2e\x7e"
          "\x76\x65\x6c\x6d\x6f\x72\x61\x2d\x34\x30\x30\x30\x2d\x31\x2d\x6c"
          "\x2d\x66\x32\x63\x66\x37\x35\x36\x61\x7e\x50\x68\x6f\x74\x6f\x2e"
          "\x4a\x50\x47\xfe\xff\xff\xff\xff\xff\xff\xff\x15\xcd\x5b\x07\x00"
          "\x00\x00\x00\xfb\xff\xff\xff\xff\xff\xff\xff\x02\x00\x00\x00\x36"
          "\x7d\x58\xbb");
const std::string kDoneStepBytes =
    bytes("\x53\x2e\x00\x00\x00\x00\x00\x00\x00\x64\x09\x00\x00\x00\x50\x48"
          "\x4f\x54\x4f\x2e\x4a\x50\x47\xfe\xff\xff\xff\xff\xff\xff\xff\x15"
          "\xcd\x5b\x07\x00\x00\x00\x00\xfb\xff\xff\xff\xff\xff\xff\xff\x02"
          "\x00\x00\x00\x1f\xb2\xf4\x0c");
// Both values differ from those in kEndBytes: none renamed instead of one, and stopped instead of
// complete. A reader or writer that ignored either field would fail one of the two cases.
const std::string kStoppedEndBytes =
    bytes("\x45\x05\x00\x00\x00\x00\x00\x00\x00\x00\xdd\xe1\x8e\xd1");

// Cut to 32 bits, the number would come back as 4294967294, and a time of -5 read as unsigned 32
// bits would come back as 4294967291. Either mistake breaks the comparison of identities.
const engine::platform::FileIdentity kEveryBit{0xFFFFFFFFFFFFFFFE, 123456789, -5, 2};

// One record of each kind, with what it holds, and its bytes.
struct RecordCase {
    // Added to each failed expectation, since the tests run both cases in one loop and the line
    // alone would not tell which one failed.
    const char* tag;
    journal::Header header;
    journal::PlannedFile planned;
    // Paired by index with stepBytes. The tests count by this vector and index the other with the
    // same number, so both must have the same length.
    std::vector<journal::Step> steps;
    journal::End end;
    // Held without the mark that opens a record. The tests put kMarkBytes in front where a whole
    // record is needed.
    std::string headerBytes;
    std::string plannedBytes;
    std::vector<std::string> stepBytes;
    std::string endBytes;
};

// The two cases take opposite values for the operation, the letter case, the stable numbers and
// the completeness of the end, so a field that is fixed or swapped in the code shows up in at
// least one of them.
std::vector<RecordCase> recordCases() {
    return {
        {"pass",
         {journal::Operation::Pass, true, true, 1766000000, {0x0102, 0x0304}, "/srv/site", ""},
         {"Index.HTML", "index.html", kFile},
         {{0, journal::StepKind::Placeholder, "index.html", kPlaceholder}},
         {1, true},
         kHeaderBytes,
         kPlannedBytes,
         {kStepBytes},
         kEndBytes},
        {"undo",
         {journal::Operation::Undo,
          false,
          false,
          1766003600,
          {0x0A0B0C0D, 0x1122334455667788},
          "/home/ana/Fotos Caf\xc3\xa9",
          "20261217T090000.000000000Z-4000"},
         {"photo.jpg", "PHOTO.JPG", kEveryBit},
         {{0, journal::StepKind::Temporary, std::string(written::kPhoto.name), kEveryBit},
          {0, journal::StepKind::Done, "PHOTO.JPG", kEveryBit}},
         {0, false},
         kUndoHeaderBytes,
         kUndoPlannedBytes,
         {kTemporaryStepBytes, kDoneStepBytes},
         kStoppedEndBytes},
    };
}

// Each append function adds to the end of the string it is given. The string is cleared between
// records so that every comparison sees the bytes of one record alone, and a failure points at the
// function at fault.
TEST(Journal, WritesVersionOneByteForByte) {
    for (const RecordCase& c : recordCases()) {
        std::string out;
        journal::appendHeader(out, c.header);
        // The mark is expected here although only appendHeader was called: writing the header also
        // writes the mark, so a caller must not add it a second time.
        EXPECT_EQ(out, kMarkBytes + c.headerBytes) << c.tag;
        out.clear();
        journal::appendPlanned(out, c.planned.oldName, c.planned.newName, c.planned.identity);
        EXPECT_EQ(out, c.plannedBytes) << c.tag;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            out.clear();
            journal::appendStep(out, c.steps[i]);
            EXPECT_EQ(out, c.stepBytes[i]) << c.tag << " step " << i;
        }
        out.clear();
        journal::appendEnd(out, c.end);
        EXPECT_EQ(out, c.endBytes) << c.tag;
    }
}

// The input comes from the pinned bytes and not from the append functions. A mistake made alike in
// writer and reader would cancel out in a round trip, but not here.
TEST(Journal, ReadsVersionOne) {
    for (const RecordCase& c : recordCases()) {
        std::string bytes = kMarkBytes + c.headerBytes + c.plannedBytes;
        for (const std::string& step : c.stepBytes)
            bytes += step;
        const auto read = journal::decode(bytes + c.endBytes);
        ASSERT_TRUE(read.has_value()) << c.tag;
        EXPECT_EQ(read->header.operation, c.header.operation) << c.tag;
        EXPECT_EQ(read->header.lowerMode, c.header.lowerMode) << c.tag;
        EXPECT_EQ(read->header.stableNumbers, c.header.stableNumbers) << c.tag;
        EXPECT_EQ(read->header.time, c.header.time) << c.tag;
        EXPECT_EQ(read->header.folder, c.header.folder) << c.tag;
        EXPECT_EQ(read->header.path, c.header.path) << c.tag;
        EXPECT_EQ(read->header.undoes, c.header.undoes) << c.tag;
        // The count is asserted before the element is used, as files[0] on an empty vector is
        // undefined. A failed ASSERT leaves the whole test, so the later case is then not run.
        ASSERT_EQ(read->files.size(), 1u) << c.tag;
        EXPECT_EQ(read->files[0].oldName, c.planned.oldName) << c.tag;
        EXPECT_EQ(read->files[0].newName, c.planned.newName) << c.tag;
        EXPECT_EQ(read->files[0].identity, c.planned.identity) << c.tag;
        ASSERT_EQ(read->steps.size(), c.steps.size()) << c.tag;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(read->steps[i].file, c.steps[i].file) << c.tag << " step " << i;
            EXPECT_EQ(read->steps[i].kind, c.steps[i].kind) << c.tag << " step " << i;
            EXPECT_EQ(read->steps[i].name, c.steps[i].name) << c.tag << " step " << i;
            EXPECT_EQ(read->steps[i].identity, c.steps[i].identity) << c.tag << " step " << i;
        }
        ASSERT_TRUE(read->end.has_value()) << c.tag;
        EXPECT_EQ(read->end->renamed, c.end.renamed) << c.tag;
        EXPECT_EQ(read->end->complete, c.end.complete) << c.tag;
        // The end can also be read without the rest of the record, and both ways must give the
        // same answer.
        const auto end = journal::decodeEnd(c.endBytes);
        ASSERT_TRUE(end.has_value()) << c.tag;
        EXPECT_EQ(end->renamed, c.end.renamed) << c.tag;
        EXPECT_EQ(end->complete, c.end.complete) << c.tag;
    }
}

// A crash while the last record was written leaves any prefix of it, and a
// fault of the disk any byte changed: the record is dropped, never misread,
// and what came before stands.
TEST(Journal, TornOrDamagedLastRecordIsIgnored) {
    // Everything up to the end record. What the loop adds to it is the part a crash left behind.
    const std::string whole = kMarkBytes + kHeaderBytes + kPlannedBytes + kStepBytes;
    // The cuts run from 0 to 13 of the 14 bytes. Cut 0 is a record that stops cleanly after its
    // step, and the whole end is never reached, so no round may report one.
    for (std::size_t cut = 0; cut < kEndBytes.size(); ++cut) {
        const auto read = journal::decode(whole + kEndBytes.substr(0, cut));
        ASSERT_TRUE(read.has_value()) << "cut at " << cut;
        EXPECT_FALSE(read->end.has_value()) << "cut at " << cut;
        EXPECT_EQ(read->steps.size(), 1u) << "cut at " << cut;
    }
    // The same for a torn step: the planned file before it must survive, while the step itself
    // must not appear even when a single byte is lacking.
    for (std::size_t cut = 0; cut < kStepBytes.size(); ++cut) {
        const auto read =
            journal::decode(kMarkBytes + kHeaderBytes + kPlannedBytes + kStepBytes.substr(0, cut));
        ASSERT_TRUE(read.has_value()) << "cut at " << cut;
        EXPECT_TRUE(read->steps.empty()) << "cut at " << cut;
        EXPECT_EQ(read->files.size(), 1u) << "cut at " << cut;
    }
    // Each byte in turn has one bit flipped, so it is sure to differ from what was written,
    // wherever in the record it lies. CRC-32 detects every change of a single bit.
    for (std::size_t at = 0; at < kStepBytes.size(); ++at) {
        std::string damaged = kStepBytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        const auto read =
            journal::decode(kMarkBytes + kHeaderBytes + kPlannedBytes + damaged + kEndBytes);
        ASSERT_TRUE(read.has_value()) << "byte " << at;
        EXPECT_TRUE(read->steps.empty()) << "byte " << at;
        // The end that follows is whole and would pass by itself. Reading has to stop at the first
        // bad record, or the result would claim a finished pass with a step lost from the middle.
        EXPECT_FALSE(read->end.has_value()) << "records after a bad one count: byte " << at;
    }
}

TEST(Journal, EndReadFromTheLastBytesAlone) {
    const auto end = journal::decodeEnd(kEndBytes);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->renamed, 1u);
    EXPECT_TRUE(end->complete);
    // A record that ends in a step, or in a torn end, has none.
    EXPECT_FALSE(journal::decodeEnd(kStepBytes.substr(kStepBytes.size() - 14)).has_value());
    // Thirteen bytes of the step and one of the end make 14 again, the length of a real end, so
    // the refusal has to come from the content.
    EXPECT_FALSE(journal::decodeEnd(kStepBytes.substr(kStepBytes.size() - 13) + kEndBytes[0]));
    // Here the length is what is wrong: the end lacks its last byte.
    EXPECT_FALSE(journal::decodeEnd(kEndBytes.substr(0, 13)).has_value());
}

TEST(Journal, NoHeaderNoRecord) {
    struct Case {
        const char* tag;
        std::string bytes;
    };
    std::string otherVersion = kHeaderBytes;
    otherVersion[5] = 2; // the version, and the CRC no longer fits either
    // Several cases hold records that are sound in themselves. "no mark" has a whole header and
    // file, and "step first" has the mark and a whole step, yet nothing counts unless the mark and
    // then a header come first.
    const Case cases[] = {
        {"empty", ""},
        {"mark only", kMarkBytes},
        {"header cut short", kMarkBytes + kHeaderBytes.substr(0, kHeaderBytes.size() - 1)},
        {"no mark", kHeaderBytes + kPlannedBytes},
        {"changed header", kMarkBytes + otherVersion},
        {"step first", kMarkBytes + kStepBytes},
    };
    // decode and decodeHeader must agree on what is no record, so a caller that reads only the
    // header does not accept bytes the full reader turns down.
    for (const Case& c : cases) {
        EXPECT_FALSE(journal::decode(c.bytes).has_value()) << c.tag;
        EXPECT_FALSE(journal::decodeHeader(c.bytes).has_value()) << c.tag;
    }
}

TEST(Journal, SameFileByNumberWhereStableElseBySizeAndTime) {
    struct Case {
        const char* tag;
        engine::platform::FileIdentity now;
        bool stable;
        bool same;
    };
    // With stable numbers, 42 matches although size and time differ, and 43 does not although they
    // agree. Without them 77 against 42 is ignored. The last case is one unit off in the time,
    // which a comparison through double would miss, as its steps at that size are 256.
    const Case cases[] = {
        {"stable/same number", {42, 900, 5, 3}, true, true},
        {"stable/other number", {43, 7, 1700000000123456789, 1}, true, false},
        {"unstable/same size and time", {77, 7, 1700000000123456789, 2}, false, true},
        {"unstable/other size", {42, 8, 1700000000123456789, 1}, false, false},
        {"unstable/other time", {42, 7, 1700000000123456788, 1}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal::sameFile(kFile, c.now, c.stable), c.same) << c.tag;
}

} // namespace
} // namespace velmora::test
