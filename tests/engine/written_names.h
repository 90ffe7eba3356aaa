// Temporary names exactly as version 1.0.0.10 writes them, typed out by
// hand. Fixtures take their leftovers from here, never from
// temporaryName(), so that a change of the hash or of the layout fails the
// tests that bring these back instead of passing with both sides changed.
// Users' files sit under these names across upgrades: every later version
// must still read them.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::test {

struct WrittenName {
    std::string_view name;
    std::string_view oldName;
    bool lowerMode;
    std::uint32_t process;
    std::uint32_t attempt;
};

namespace written {

// ASCII, a Latin-1 byte that is no UTF-8, and UTF-8 names, in both cases,
// with ids from 0 to the largest.
inline constexpr WrittenName kPhoto{".~velmora-4000-1-l-f2cf756a~Photo.JPG", "Photo.JPG", true,
                                    4000, 1};
inline constexpr WrittenName kIndex{".~velmora-4000-2-u-4776d094~index.html", "index.html", false,
                                    4000, 2};
inline constexpr WrittenName kLatin1Menu{".~velmora-77-0-l-b7d7db6c~Caf\xe9 Menu.TXT",
                                         "Caf\xe9 Menu.TXT", true, 77, 0};
inline constexpr WrittenName kUtf8Menu{".~velmora-12345-3-u-50cdb32a~Caf\xc3\xa9 Menu.TXT",
                                       "Caf\xc3\xa9 Menu.TXT", false, 12345, 3};
inline constexpr WrittenName kLargestIds{
    ".~velmora-4294967295-4294967295-l-727a7925~\xc3\x9cn\xc3\xaf"
    "c\xc3\xb6"
    "d\xc3\xa9.txt",
    "\xc3\x9cn\xc3\xaf"
    "c\xc3\xb6"
    "d\xc3\xa9.txt",
    true, 4294967295u, 4294967295u};
inline constexpr WrittenName kGreek{
    ".~velmora-1-0-l-48eaea52~\xce\x95\xce\x9b\xce\x9b\xce\x97\xce\x9d\xce\x99\xce\x9a\xce\x91.TXT",
    "\xce\x95\xce\x9b\xce\x9b\xce\x97\xce\x9d\xce\x99\xce\x9a\xce\x91.TXT", true, 1, 0};
inline constexpr WrittenName kStrasse{".~velmora-4000000-7-u-6dba5be2~stra\xc3\x9f"
                                      "e.md",
                                      "stra\xc3\x9f"
                                      "e.md",
                                      false, 4000000, 7};
inline constexpr WrittenName kReadme{".~velmora-0-0-u-9738f82d~README", "README", false, 0, 0};

// The leftovers the pass and platform tests plant.
inline constexpr WrittenName kD{".~velmora-4000000-1-l-664bddff~D.TXT", "D.TXT", true, 4000000, 1};
inline constexpr WrittenName kTaken{".~velmora-4000000-1-l-d6951e38~Taken.TXT", "Taken.TXT", true,
                                    4000000, 1};
inline constexpr WrittenName kTakenSecond{".~velmora-4000000-2-l-e317222d~Taken.TXT", "Taken.TXT",
                                          true, 4000000, 2};
inline constexpr WrittenName kFree{".~velmora-4000000-1-l-9d2389e3~Free.TXT", "Free.TXT", true,
                                   4000000, 1};
inline constexpr WrittenName kLeft{".~velmora-4000000-1-l-bbf4e748~Left.TXT", "Left.TXT", true,
                                   4000000, 1};
inline constexpr WrittenName kLeftAway{".~velmora-4000001-7-l-bc43397b~Left.TXT", "Left.TXT", true,
                                       4000001, 7};
inline constexpr WrittenName kIndexAway{".~velmora-4000-3-l-cd9b2da0~Index.HTML", "Index.HTML",
                                        true, 4000, 3};
inline constexpr WrittenName kKeep{".~velmora-12-3-l-dbe1a1c9~Keep.TXT", "Keep.TXT", true, 12, 3};

inline constexpr WrittenName kAll[] = {
    kPhoto, kIndex, kLatin1Menu,  kUtf8Menu, kLargestIds, kGreek,    kStrasse,   kReadme,
    kD,     kTaken, kTakenSecond, kFree,     kLeft,       kLeftAway, kIndexAway, kKeep};

// Well formed and checked, but carrying a name no file can have: made by
// the same rule, and never taken for the pass's own.
inline constexpr std::string_view kCarriesDotDot = ".~velmora-1-1-l-814141aa~..";
inline constexpr std::string_view kCarriesDot = ".~velmora-1-2-u-da8189ca~.";
inline constexpr std::string_view kCarriesSlash = ".~velmora-1-3-l-290821a6~a/b";

} // namespace written
} // namespace velmora::test
