// Which entries a count and a pass take part in, with real Windows attributes.
#include "engine/folder_count.h"
#include "engine/internal/folder_text.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"
#include "tests/engine/open_folder.h"
#include "tests/windows/win_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::test {
namespace {

using engine::folderCount;
using engine::folderPrefix;
using engine::runRenamingPass;

// Checks which entries of a folder the engine reports and which it acts on. The fixture builds the
// same folder for each test, with files that differ in their Windows attributes and one subfolder.
// The raw listing still reports hidden, system and folder entries with their bits, while the count
// and the pass leave them out and take read-only files like plain ones.
class AttributeFolder : public testing::Test {
protected:
    void SetUp() override {
        dir.file("Plain.TXT");
        dir.file("ReadOnly.TXT", FILE_ATTRIBUTE_READONLY);
        dir.file("Hidden.TXT", FILE_ATTRIBUTE_HIDDEN);
        dir.file("System.TXT", FILE_ATTRIBUTE_SYSTEM);
        dir.file("Both.TXT", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        dir.folder("Sub.DIR");
    }
    WinFolder dir;
};

TEST_F(AttributeFolder, ListingReportsOnlyTheKnownBits) {
    auto folder = openFolder(dir.path());
    ASSERT_NE(folder, nullptr);
    std::map<std::string, std::uint32_t> seen;
    ASSERT_FALSE(folder->list([&](const engine::platform::RawEntry& entry) {
        seen[std::string(entry.name)] = entry.attributes;
    }));

    EXPECT_TRUE(seen["."] & engine::platform::kDirectory);
    EXPECT_TRUE(seen["Sub.DIR"] & engine::platform::kDirectory);
    EXPECT_TRUE(seen["Hidden.TXT"] & engine::platform::kHidden);
    EXPECT_TRUE(seen["System.TXT"] & engine::platform::kSystem);
    EXPECT_EQ(seen["Both.TXT"] & (engine::platform::kHidden | engine::platform::kSystem),
              engine::platform::kHidden | engine::platform::kSystem);
    for (const auto& [name, attributes] : seen) {
        // FILE_ATTRIBUTE_READONLY is 0x1, outside 0x3E, so ReadOnly.TXT would fail here if its raw
        // attributes came through.
        EXPECT_EQ(attributes & ~std::uint32_t{0x3E}, 0u) << name << " read-only and others masked";
    }
    // Looking up a missing name above inserts it with 0, which the bit checks catch. Plain.TXT and
    // ReadOnly.TXT are not looked up, so this size shows their loss.
    EXPECT_EQ(seen.size(), 8u) << "., .., five files, one folder";
}

TEST_F(AttributeFolder, CountAndPassTakeOnlyPlainFiles) {
    EXPECT_EQ(folderCount(dir.path()).count, 2);

    RecordingSink sink;
    runRenamingPass(dir.path(), true, 0, sink);

    EXPECT_EQ(sink.rows, (std::vector<std::string>{"plain.txt", "readonly.txt"}));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"plain.txt", "readonly.txt", "Hidden.TXT",
                                                  "System.TXT", "Both.TXT", "Sub.DIR"}));
    // The content is the name the file was made with, so it proves a rename of that same file.
    EXPECT_EQ(dir.read("readonly.txt"), "ReadOnly.TXT");
}

} // namespace
} // namespace velmora::test
