// The file systems that the test set-up mounts (tests/mounts/mount_table.sh),
// and checks that key every file by its unique contents.
#pragma once

#include "tests/engine/ascii_case.h"
#include "tests/engine/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// This kernel has no vfat, exfat, ntfs3, cifs or casefold drivers, so those
// are not covered; FAT, exFAT, NTFS and the Samba share go through FUSE.
// sshfs, bindfs and gocryptfs (over exFAT; its names are ciphertext, so it
// keeps case) have no refusing rename. Neither have rclone (without and with
// its write cache), archivemount and fuse-zip, whose link fails as well, each
// with its own error (tests/mounts/mount_table.sh says which). All four keep
// Index.HTML and index.html as two files, tried on each.
struct MountKind {
    const char* name;
    bool ignoresCase;
};

inline const std::vector<MountKind>& mountTable() {
    static const std::vector<MountKind> table{
        {"tmpfs", false},         {"ext4", false},         {"xfs", false},
        {"btrfs", false},         {"exfat", true},         {"fat", true},
        {"ntfs", false},          {"smb", true},           {"sshfs", false},
        {"bindfs", false},        {"gocryptfs", false},    {"rclone_off", false},
        {"rclone_writes", false}, {"archivemount", false}, {"fusezip", false},
    };
    return table;
}

// Mounts that cannot be written, each holding the folder "case" that the
// set-up fills: Index.HTML, already.txt, LOGO.GIF, .Hidden and the folder Sub.
inline const std::vector<const char*>& readOnlyTable() {
    static const std::vector<const char*> table{"robind", "squashfs"};
    return table;
}

// The folder of a mounted kind, or empty when it is not mounted.
inline std::string mountedFolder(const std::string& kind) {
    const char* root = std::getenv("VELMORA_MOUNTS");
    if (root == nullptr)
        return {};
    const std::string folder = kind == "smb" ? std::string(root) + "/smb/127.0.0.1/velmora"
                                             : std::string(root) + "/" + kind;
    return std::filesystem::exists(folder + "/.velmora-mounted") ? folder : std::string{};
}

// The Samba share's own folder on the server side, where names that differ
// only in case can live side by side.
inline std::string sambaStore() {
    const char* root = std::getenv("VELMORA_MOUNTS");
    return root == nullptr ? std::string{} : std::string(root) + "/smb-state/store";
}

// A fresh folder on the mounted kind; fails under CI=true when the kind is
// missing, skips otherwise.
#define VELMORA_MOUNTED_FOLDER(dir, kind)                                                          \
    const std::string mount_##dir = ::velmora::test::mountedFolder(kind);                          \
    if (mount_##dir.empty()) {                                                                     \
        const char* ci = std::getenv("CI");                                                        \
        if (ci != nullptr && std::string(ci) == "true")                                            \
            FAIL() << kind << " is not mounted; CI must mount it (the tests run as root)";         \
        GTEST_SKIP() << kind << " is not mounted (run the tests as root to mount it)";             \
    }                                                                                              \
    ::velmora::test::TempFolder dir(mount_##dir)

inline bool looksTemporary(const std::string& name) {
    return name.rfind(".~velmora-", 0) == 0;
}

// The visible names a file that could take neither of its names may be set
// aside under: "Stem (velmora, name taken[ N]).Ext", in any case, where N
// counts the copies from 2 on.
inline bool setAsideFrom(const std::string& now, const std::string& name) {
    // Set aside from any spelling the file had by then, perhaps more than
    // once, and renamed in either case since, by later passes.
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = stem.size() == name.size() ? "" : name.substr(stem.size());
    const std::string folded = asciiCase(now, true);
    const std::string start = asciiCase(stem, true) + " (velmora, name taken";
    const std::string end = asciiCase(ext, true);
    return folded.starts_with(start) && folded.size() >= start.size() + end.size() &&
           folded.ends_with(end) && folded.find(')', start.size()) != std::string::npos;
}

// What the checks found; the figures add up over runs.
struct Tally {
    int runs = 0;
    int lost = 0;           // a file's contents found nowhere, or twice
    int stranded = 0;       // a file left under a temporary name
    int foreign = 0;        // a file under a name it never had nor was given
    int missedRows = 0;     // a file renamed by the pass without its row
    int falseSuccesses = 0; // a row for a name the folder does not hold
    int setAside = 0;       // a file under a visible name that tells why (no fault)

    bool clean() const {
        return lost == 0 && stranded == 0 && foreign == 0 && missedRows == 0 && falseSuccesses == 0;
    }
    void add(const Tally& other) {
        runs += other.runs;
        lost += other.lost;
        stranded += other.stranded;
        foreign += other.foreign;
        missedRows += other.missedRows;
        falseSuccesses += other.falseSuccesses;
        setAside += other.setAside;
    }
    std::string text() const {
        return "runs=" + std::to_string(runs) + " lost=" + std::to_string(lost) +
               " stranded=" + std::to_string(stranded) + " foreign=" + std::to_string(foreign) +
               " missedRows=" + std::to_string(missedRows) +
               " falseSuccesses=" + std::to_string(falseSuccesses) +
               " setAside=" + std::to_string(setAside);
    }
};

struct PlacedFile {
    std::string name;     // as made
    std::string contents; // unique in its folder
};

// Checks one folder after one or more passes. Every file must be found once,
// by its contents, under its own name or one of its case maps; `rows`, when
// given, are the last pass's rows, which must name files on disk in
// `lowerMode`'s case, one for every file whose name that pass changed.
inline Tally checkFolderImpl(const TempFolder& dir, const std::vector<PlacedFile>& files,
                             const std::vector<std::string>* rows, bool lowerMode,
                             const std::map<std::string, std::string>* before, bool afterKill) {
    Tally tally;
    tally.runs = 1;
    std::map<std::string, std::vector<std::string>> namesOf; // contents -> names
    for (const std::string& name : dir.names()) {
        if (looksTemporary(name)) {
            ++tally.stranded;
            std::printf("stranded: %s%s\n", name.c_str(),
                        std::filesystem::is_directory(dir / name) ? " (a folder)" : "");
        }
        if (std::filesystem::is_regular_file(dir / name))
            namesOf[dir.read(name)].push_back(name);
    }
    for (const PlacedFile& file : files) {
        const auto found = namesOf.find(file.contents);
        // A kill between the link of the new name and the removal of the
        // old one (or of a temporary one) leaves one file under both; the
        // next pass must leave one, so only a check right after a kill
        // takes two. A temporary name is counted as stranded above.
        const auto ownName = [&file](const std::string& name) {
            return looksTemporary(name) || name == file.name ||
                   name == asciiCase(file.name, true) || name == asciiCase(file.name, false);
        };
        const bool twoNamesOfAKill =
            afterKill && found != namesOf.end() && found->second.size() == 2 &&
            ownName(found->second[0]) && ownName(found->second[1]) &&
            !(looksTemporary(found->second[0]) && looksTemporary(found->second[1]));
        if (found == namesOf.end() || (found->second.size() != 1 && !twoNamesOfAKill)) {
            ++tally.lost;
            continue;
        }
        const std::string& now = looksTemporary(found->second.front()) && twoNamesOfAKill
                                     ? found->second.back()
                                     : found->second.front();
        if (looksTemporary(now))
            continue;
        if (setAsideFrom(now, file.name))
            ++tally.setAside;
        else if (now != file.name && now != asciiCase(file.name, true) &&
                 now != asciiCase(file.name, false)) {
            ++tally.foreign;
            std::printf("foreign: %s is %s\n", file.name.c_str(), now.c_str());
        }
    }
    if (rows == nullptr)
        return tally;
    std::map<std::string, int> rowCount;
    for (const std::string& row : *rows)
        ++rowCount[row];
    const auto onDisk = dir.names();
    for (const auto& [row, count] : rowCount) {
        if (!onDisk.contains(row) || asciiCase(row, lowerMode) != row || count != 1)
            ++tally.falseSuccesses;
    }
    if (before != nullptr) {
        for (const PlacedFile& file : files) {
            const auto found = namesOf.find(file.contents);
            if (found == namesOf.end() || found->second.size() != 1)
                continue;
            const auto was = before->find(file.contents);
            const std::string& now = found->second.front();
            // A file set aside is told of apart, with no row.
            if (was != before->end() && was->second != now && !rowCount.contains(now) &&
                !setAsideFrom(now, file.name))
                ++tally.missedRows;
        }
    }
    return tally;
}

inline Tally checkFolder(const TempFolder& dir, const std::vector<PlacedFile>& files,
                         const std::vector<std::string>* rows = nullptr, bool lowerMode = true,
                         const std::map<std::string, std::string>* before = nullptr) {
    return checkFolderImpl(dir, files, rows, lowerMode, before, false);
}

// Right after a kill: one file may also show under two visible names, its
// old and its new one, which the next pass or an undo settles.
inline Tally checkFolderAfterKill(const TempFolder& dir, const std::vector<PlacedFile>& files) {
    return checkFolderImpl(dir, files, nullptr, true, nullptr, true);
}

// Contents -> name, for the folder as it is now.
inline std::map<std::string, std::string> namesByContents(const TempFolder& dir) {
    std::map<std::string, std::string> result;
    for (const std::string& name : dir.names()) {
        if (std::filesystem::is_regular_file(dir / name))
            result[dir.read(name)] = name;
    }
    return result;
}

} // namespace velmora::test
