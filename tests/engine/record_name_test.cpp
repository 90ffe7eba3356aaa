// Record file names: the keys that let a search pass over other folders'
// records unread, pinned by literals (CRC-32 as zlib computes it), and the
// names written before there were keys, which are always read.
#include "engine/internal/record_name.h"

#include <gtest/gtest.h>

#include <regex>

namespace velmora::test {
namespace {

using engine::mayBeRecordOf;
using engine::recordKeys;
using engine::platform::FolderIdentity;

const FolderIdentity kSite{2049, 131073};
const std::string kSitePath = "/home/ann/site";

TEST(RecordName, KeysAreTheChecksOfTheFolderAndItsPath) {
    struct Case {
        FolderIdentity folder;
        std::string path;
        std::string keys;
    };
    const Case cases[] = {
        {kSite, kSitePath, ".0c38b7d6-4b1b8140"},
        {{77, 5}, "/media/ann/STICK/Site", ".836ff192-22897fc2"},
        {{}, "", ".ecbb4b55-00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordKeys(c.folder, c.path), c.keys) << c.path;
}

TEST(RecordName, AFreshNameSortsByTimeAndEndsWithItsFolderKeys) {
    engine::journal::Header header;
    header.folder = kSite;
    header.path = kSitePath;
    const std::string name = engine::newRecordName(header);
    EXPECT_TRUE(std::regex_match(
        name, std::regex(R"(\d{8}T\d{6}\.\d{9}Z-\d+\.0c38b7d6-4b1b8140\.journal)")))
        << name;
}

TEST(RecordName, OnlyRecordsThatMayBeTheFolderSAreRead) {
    struct Case {
        const char* name;
        bool read;
    };
    const Case cases[] = {
        // Written before names had keys: always read.
        {"20251217T193320.000000000Z-42.journal", true},
        {"20251217T193320.000000000Z-4294967295.journal", true},
        {"20251217T193320.000000000Z-12345678.journal", true},
        // The folder's own, by both keys, by its identity alone (moved since)
        // and by its path alone (numbered afresh by a remount).
        {"20261218T101500.123456789Z-4242.0c38b7d6-4b1b8140.journal", true},
        {"20261218T101500.123456789Z-4242.0c38b7d6-22897fc2.journal", true},
        {"20261218T101500.123456789Z-4242.836ff192-4b1b8140.journal", true},
        // Another folder's.
        {"20261218T101500.123456789Z-4242.836ff192-22897fc2.journal", false},
        // Keys this version does not write are no keys: read.
        {"20261218T101500.123456789Z-4242.0C38B7D6-4B1B8140.journal", true},
        // Not a record at all.
        {"20261218T101500.123456789Z-4242.0c38b7d6-4b1b8140.journal.new", false},
        {".20261218T101500.123456789Z-4242.0c38b7d6-4b1b8140.journal.new", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayBeRecordOf(c.name, kSite, kSitePath), c.read) << c.name;
}

TEST(RecordName, AnUnknownIdentityOrPathIsNoMatch) {
    // A record of a folder whose identity was not known: found by its path.
    const std::string byPath = "20261218T101500.123456789Z-4242.ecbb4b55-4b1b8140.journal";
    const std::string unknown = "20261218T101500.123456789Z-4242.ecbb4b55-00000000.journal";
    EXPECT_TRUE(mayBeRecordOf(byPath, kSite, kSitePath));
    EXPECT_FALSE(mayBeRecordOf(unknown, kSite, kSitePath));
    EXPECT_FALSE(mayBeRecordOf(unknown, {}, ""));
}

} // namespace
} // namespace velmora::test
