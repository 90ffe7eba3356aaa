// The bytes of a pass's record. A record file is the mark below, then
// records, each framed as
//
//   KIND (1 byte) | LENGTH (u32) | PAYLOAD (LENGTH bytes) | CRC-32 (u32)
//
// where the CRC-32 (IEEE, as zlib's) covers KIND, LENGTH and PAYLOAD, and
// every number is little-endian; a name is a u32 length and its bytes. The
// first record is the header; then one planned record per file the pass
// means to rename, all written and flushed before the first rename; then
// steps as the pass goes, and an end. A record that is cut short or fails
// its check ends the file there: a crash while appending loses only what
// it was writing, and is never misread.
//
//   'H' header:  version u8 (1), operation u8 ('p' pass, 'u' undo), case u8
//                ('l', 'u'), numbers u8 (1 where file numbers alone tell
//                files apart), time i64 (seconds since 1970), folder volume
//                u64, folder number u64, path name, undoes name (the record
//                an undo takes back; empty for a pass)
//   'F' planned: old name, new name, file u64, size u64, modified i64 (ns),
//                links u32
//   'S' step:    planned index u32, kind u8 ('t' temporary name, 'p'
//                placeholder, 'd' done), name, file u64, size u64, modified
//                i64, links u32. 'd' is read but not written now.
//   'E' end:     renamed u32, complete u8 (0 when stopped or recovered)
//
// A pass over a tree keeps, besides an ordinary record of each folder whose
// files it renamed, one tree record over the top folder: the header as
// above with version 2 (which programs that know only version 1 skip), then
// events in the order they happened, each written before what it tells of:
//
//   'P' part:    folder path name (relative, '/' between names, empty for
//                the top), record name (that folder's own record), folder
//                volume u64, folder number u64
//   'G' folder:  parent path name, old name, new name, folder volume u64,
//                folder number u64 (a folder below, renamed)
//   'O' own:     parent path name, name to go back to, name of the pass's
//                own, folder volume u64, folder number u64: what a folder's
//                rename leaves under a name of its own while it runs. With
//                no name to go back to, the empty folder made to hold the new
//                name where the system cannot refuse a rename over another
//                entry; else the folder itself, on its way to a new spelling
//                by a name of its own (Wine). Programs written before this
//                kind stop reading a tree record at it.
//   'E' end:     as above
//
// An undo of a tree is a version-2 header with operation 'u' that names the
// tree record it takes back, and an end.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine::journal {

inline constexpr std::string_view kMark = "velmora journal\n";
inline constexpr std::uint8_t kVersion = 1;
inline constexpr std::uint8_t kTreeVersion = 2;

enum class Operation : char { Pass = 'p', Undo = 'u' };

struct Header {
    Operation operation = Operation::Pass;
    bool lowerMode = true;
    bool stableNumbers = false;
    std::int64_t time = 0;
    platform::FolderIdentity folder;
    std::string path;
    std::string undoes;
    bool tree = false; // written as version 2
};

struct PlannedFile {
    std::string oldName;
    std::string newName;
    platform::FileIdentity identity;
};

enum class StepKind : char { Temporary = 't', Placeholder = 'p', Done = 'd' };

struct Step {
    std::uint32_t file = 0; // index among the planned files
    StepKind kind = StepKind::Done;
    std::string name;
    platform::FileIdentity identity;
};

struct End {
    std::uint32_t renamed = 0;
    bool complete = true;
};

// Appenders, each adding one framed record (the first also the mark).
void appendHeader(std::string& out, const Header& header);
void appendPlanned(std::string& out, std::string_view oldName, std::string_view newName,
                   const platform::FileIdentity& identity);
void appendStep(std::string& out, const Step& step);
void appendEnd(std::string& out, const End& end);

struct Journal {
    Header header;
    std::vector<PlannedFile> files;
    std::vector<Step> steps;
    std::optional<End> end;
};

// One event of a tree record.
struct TreeEvent {
    enum class Kind : char { Part = 'P', Folder = 'G', Own = 'O' } kind = Kind::Part;
    std::string path;    // the folder (Part) or the parent (Folder, Own), relative
    std::string record;  // Part: that folder's record
    std::string oldName; // Folder; Own: the name to go back to, or empty
    std::string newName; // Folder; Own: the name of the pass's own
    platform::FolderIdentity folder;
};

void appendTreeEvent(std::string& out, const TreeEvent& event);

struct TreeJournal {
    Header header;
    std::vector<TreeEvent> events;
    std::optional<End> end;
};

// Reads a tree record; null where it is not one.
std::optional<TreeJournal> decodeTree(std::string_view bytes);

// Reads a record file; null where the mark or the header is missing, torn
// or of another version. Records after the first bad one are ignored.
std::optional<Journal> decode(std::string_view bytes);

// The end record, where it is a file's last record: `tail` holds the last
// kEndBytes bytes of the file.
inline constexpr std::size_t kEndBytes = 14;
std::optional<End> decodeEnd(std::string_view tail);

// The header alone, from the start of a file.
std::optional<Header> decodeHeader(std::string_view bytes);

// How many bytes of a file's start hold its header at most.
// (A path longer than that is cut to fit.)
inline constexpr std::size_t kHeaderBytesMax = 8192;

// Whether `now` is still the file recorded as `then`: by its number where
// numbers tell files apart (a file written since is still the same file),
// else by its size and modification time.
bool sameFile(const platform::FileIdentity& then, const platform::FileIdentity& now,
              bool stableNumbers);

// The CRC-32 that frames each record (IEEE, as zlib's).
std::uint32_t checksum(std::string_view bytes);

} // namespace velmora::engine::journal
