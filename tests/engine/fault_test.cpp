// Faults at exact moments of a pass on mounted file systems: a remount
// read-only, a full volume, and another program taking the new name at each
// step, played through the hooked file system.
#include "engine/renaming_pass.h"
#include "tests/engine/hooked_file_system.h"
#include "tests/engine/mounted.h"
#include "tests/engine/recording_sink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::test {
namespace {

using engine::runRenamingPass;

std::vector<PlacedFile> makeFiles(const test::TempFolder& dir, int count) {
    std::vector<PlacedFile> files;
    for (int i = 0; i < count; ++i) {
        files.push_back({"Name" + std::to_string(i) + ".TXT", "contents #" + std::to_string(i)});
        dir.write(files.back().name, files.back().contents);
    }
    return files;
}

testing::AssertionResult remount(const std::string& mount, const char* mode) {
    const std::string command = "mount -o remount," + std::string(mode) + " '" + mount + "'";
    if (std::system(command.c_str()) != 0)
        return testing::AssertionFailure() << command;
    return testing::AssertionSuccess();
}

// A remount read-only before the third rename of a pass (exFAT respells in
// one step, ext4 renames with the refusing rename), then a writable pass:
// nothing under a temporary name, every file under its old or new name.
class ReadOnlyRemountTest : public testing::TestWithParam<const char*> {};

TEST_P(ReadOnlyRemountTest, ReadOnlyRemountMidPassThenOneMorePassLosesNothing) {
    VELMORA_MOUNTED_FOLDER(dir, GetParam());
    const auto files = makeFiles(dir, 12);
    HookedFileSystem fs;
    int steps = 0;
    testing::AssertionResult readOnly = testing::AssertionFailure() << "no third step";
    fs.beforeCall = [&](const std::string& call) {
        if ((call.starts_with("rename ") || call.starts_with("respell ")) && ++steps == 3)
            readOnly = remount(mount_dir, "ro");
    };
    RecordingSink first;
    runRenamingPass(dir.path(), true, 0, first, fs);
    ASSERT_TRUE(remount(mount_dir, "rw"));
    ASSERT_TRUE(readOnly);
    Tally tally = checkFolder(dir, files);
    RecordingSink second;
    const auto before = test::namesByContents(dir);
    runRenamingPass(dir.path(), true, 0, second);
    tally.add(checkFolder(dir, files, &second.rows, true, &before));
    for (const PlacedFile& file : files)
        EXPECT_EQ(dir.read(test::asciiCase(file.name, true)), file.contents);
    std::printf("TALLY %s read-only-remount %s\n", GetParam(), tally.text().c_str());
    EXPECT_TRUE(tally.clean()) << tally.text();
}

INSTANTIATE_TEST_SUITE_P(FileSystems, ReadOnlyRemountTest, testing::Values("exfat_ro", "ext4_ro"),
                         [](const auto& param) { return std::string(param.param); });

TEST(Faults, FullExfatVolumeLosesNothing) {
    VELMORA_MOUNTED_FOLDER(dir, "exfat_full");
    // Long names need more directory entries: a full volume refuses them.
    std::vector<PlacedFile> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back({std::string(40 + i, 'N') + std::to_string(i) + ".TXT",
                         "contents #" + std::to_string(i)});
        dir.write(files.back().name, files.back().contents);
    }
    {
        std::ofstream filler(mount_dir + "/filler", std::ios::binary);
        const std::string block(64 * 1024, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            ;
    }
    RecordingSink sink;
    const auto before = test::namesByContents(dir);
    runRenamingPass(dir.path(), true, 0, sink);
    const Tally tally = checkFolder(dir, files, &sink.rows, true, &before);
    std::remove((mount_dir + "/filler").c_str());
    std::printf("TALLY exfat full-volume %s renamed=%zu\n", tally.text().c_str(), sink.rows.size());
    EXPECT_TRUE(tally.clean()) << tally.text();
}

// Another program makes the new name (exclusively, as a program that means
// to create its own file does) just before call `at` of the pass.
class IntruderTest : public testing::TestWithParam<const char*> {};

TEST_P(IntruderTest, AnotherProgramTakingTheNewNameAtAnyStepLosesNothing) {
    Tally total;
    int setAside = 0;
    int calls = 1;
    for (int at = 0; at < calls; ++at) {
        VELMORA_MOUNTED_FOLDER(dir, GetParam());
        dir.write("ReadMe.TXT", "ours");
        HookedFileSystem fs;
        int call = 0;
        bool made = false;
        fs.beforeCall = [&](const std::string&) {
            if (call++ != at)
                return;
            const int fd = open((dir / "readme.txt").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0) {
                made = write(fd, "theirs", 6) == 6;
                close(fd);
            }
        };
        RecordingSink sink;
        const auto before = test::namesByContents(dir);
        runRenamingPass(dir.path(), true, 0, sink, fs);
        calls = std::max(calls, call + 1);
        std::vector<PlacedFile> files{{"ReadMe.TXT", "ours"}};
        if (made)
            files.push_back({"readme.txt", "theirs"});
        Tally tally = checkFolder(dir, files, &sink.rows, true, &before);
        if (made) {
            EXPECT_EQ(dir.read("readme.txt"), "theirs") << "before call " << at;
        }
        if (tally.setAside > 0) {
            // Made while ours was away under its temporary name: where case
            // is ignored, their file now holds both of our names, so ours
            // has a visible name that says so, and the pass told of it.
            ++setAside;
            EXPECT_EQ(sink.setAsides,
                      std::vector<std::string>{
                          "ReadMe.TXT -> ReadMe (velmora, name taken).TXT (name taken)"});
            // The next pass renames it as any other file.
            RecordingSink next;
            runRenamingPass(dir.path(), true, 0, next);
            EXPECT_EQ(dir.read("readme (velmora, name taken).txt"), "ours");
            tally.add(checkFolder(dir, files, &next.rows, true));
        }
        EXPECT_TRUE(tally.clean()) << "intruder before call " << at << ": " << tally.text();
        total.add(tally);
    }
    std::printf("TALLY %s intruder-at-each-step %s setAsideUnderAVisibleName=%d\n", GetParam(),
                total.text().c_str(), setAside);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, IntruderTest,
                         testing::Values("tmpfs", "exfat", "smb", "sshfs", "bindfs", "gocryptfs",
                                         "rclone_off", "rclone_writes", "archivemount", "fusezip"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
} // namespace velmora::test
