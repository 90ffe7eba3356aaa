// The note's words for what a command met, from a literal table: one line
// per kind of trouble, the first file named, nothing when all went well.
#include "engine/platform/name_errors.h"
#include "forms/pass_note.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using velmora::engine::KeptFile;
using velmora::engine::KeptReason;
using velmora::forms::PassTrouble;
namespace platform = velmora::engine::platform;

// One row of the table: reports plays what a command would tell a PassTrouble, and note is the
// whole text expected from it. The reports are functions because each kind of trouble is told by a
// different call with its own arguments.
struct NoteCase {
    const char* name;
    std::function<void(PassTrouble&)> reports;
    const char* note;
};

// GoogleTest finds this by the argument's type and prints the row's name on a failure, in place of
// the raw bytes of the struct.
void PrintTo(const NoteCase& row, std::ostream* out) {
    *out << row.name;
}

const NoteCase kNotes[] = {
    {"nothing", [](PassTrouble&) {}, ""},
    {"missing_folder",
     [](PassTrouble& t) {
         t.folderFailed(std::make_error_code(std::errc::no_such_file_or_directory));
     },
     "Could not open the folder: No such file or directory"},
    {"file_as_folder",
     [](PassTrouble& t) { t.folderFailed(std::make_error_code(std::errc::not_a_directory)); },
     "Could not open the folder: Not a directory"},
    {"unreadable_folder_wins_over_the_rest",
     [](PassTrouble& t) {
         // A folder that failed is the whole note: the file reported after it gets no line.
         t.folderFailed(std::make_error_code(std::errc::permission_denied));
         t.keptFile(KeptFile{"A.txt", "a.txt", KeptReason::Taken, {}});
     },
     "Could not open the folder: Permission denied"},
    {"one_twin",
     [](PassTrouble& t) {
         // The error code is empty here, so the words after the colon come from the reason, Taken,
         // and not from a system message.
         t.keptFile(KeptFile{"A.txt", "a.txt", KeptReason::Taken, {}});
     },
     "A.txt kept its name: a name was taken"},
    {"unwritable_folder_names_the_first",
     [](PassTrouble& t) {
         // Both files share a reason and an error, so they make one line with a count of 2. C.TXT
         // shows only in that count.
         const auto denied = std::make_error_code(std::errc::permission_denied);
         t.keptFile(KeptFile{"B.TXT", "b.txt", KeptReason::Permission, denied});
         t.keptFile(KeptFile{"C.TXT", "c.txt", KeptReason::Permission, denied});
     },
     "2 files kept their names, first B.TXT: Permission denied"},
    {"read_only",
     [](PassTrouble& t) {
         t.keptFile(KeptFile{"B.TXT", "b.txt", KeptReason::ReadOnly,
                             std::make_error_code(std::errc::read_only_file_system)});
     },
     "B.TXT kept its name: Read-only file system"},
    {"reason_of_our_own",
     [](PassTrouble& t) {
         // The code comes from the program's own set of errors instead of the system's, and its
         // message ends the line in the same way.
         t.keptFile(
             KeptFile{"CON.TXT", "con.txt", KeptReason::Error, platform::NameError::ReservedName});
     },
     "CON.TXT kept its name: reserved name"},
    {"set_aside", [](PassTrouble& t) { t.setAside("Photo.JPG", "Photo (name taken).JPG"); },
     "Photo.JPG is now Photo (name taken).JPG: its names were taken"},
    {"kept_and_set_aside",
     [](PassTrouble& t) {
         // Each kind keeps its own count and its own first file: one file kept gives the singular
         // wording, two set aside give the plural. The lines are parted by a newline, with none
         // after the last.
         t.keptFile(KeptFile{"A.txt", "a.txt", KeptReason::Taken, {}});
         t.setAside("P.JPG", "P (name taken).JPG");
         t.setAside("Q.JPG", "Q (name taken).JPG");
     },
     "A.txt kept its name: a name was taken\n"
     "2 files were set aside, first P.JPG as P (name taken).JPG"},
    {"stranded",
     [](PassTrouble& t) { t.stranded("Photo.JPG", ".~velmora-1-0-l-00000000~Photo.JPG"); },
     "Stopped: Photo.JPG is left as .~velmora-1-0-l-00000000~Photo.JPG; the next pass "
     "brings it back"},
    {"record_of_a_part_gone",
     [](PassTrouble& t) {
         // The name is a folder's, and its closing slash goes into the note unchanged.
         t.keptFile(KeptFile{"Sub/", "Sub/", KeptReason::Forgotten, {}});
     },
     "Sub/ kept its name: its record is gone"},
    {"undo_found_nothing", [](PassTrouble& t) { t.nothingToUndo(); },
     "Nothing left to take back in this folder"},
    {"no_record",
     [](PassTrouble& t) { t.recordFailed(std::make_error_code(std::errc::no_space_on_device)); },
     "This pass cannot be taken back: No space left on device"},
};

class NoteTest : public testing::TestWithParam<NoteCase> {};

// Every row starts from a fresh PassTrouble, so no report carries over from one row to the next,
// and the note is compared whole, line breaks included.
TEST_P(NoteTest, SaysWhatTheCommandMet) {
    PassTrouble trouble;
    GetParam().reports(trouble);
    EXPECT_EQ(trouble.note(), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(Table, NoteTest, testing::ValuesIn(kNotes),
                         [](const testing::TestParamInfo<NoteCase>& row) {
                             // GoogleTest takes only letters, digits and underscores here, and no
                             // name twice, which binds the names in the table.
                             return row.param.name;
                         });

} // namespace
