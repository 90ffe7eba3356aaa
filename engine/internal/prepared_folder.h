// What a pass and an undo both do first: open and lock the folder, open the
// state folder, settle what killed passes left, and list the plain files.
#pragma once

#include "engine/internal/case_rename.h"
#include "engine/internal/fence.h"
#include "engine/name_list.h"
#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora::engine {

struct PreparedFolder {
    std::unique_ptr<platform::Folder> folder;
    // Null where the state folder cannot be had, for stateError.
    std::unique_ptr<platform::StateFiles> state;
    std::error_code stateError;
    // The plain files, and where the folder numbers files stably, the
    // number the listing gave each (0 where it gave none).
    NameList names;
    std::vector<std::uint64_t> numbers;
    // The other entries (folders, hidden and system entries): they may hold
    // a plain file's new name.
    NameList others;
    // The folders a pass over a tree enters (passesFolderFilter).
    std::vector<std::string> folders;
    // Files that recovery brought back from temporary names.
    std::size_t recovered = 0;
};

// Opens the folder that the text names, waits for its lock, settles what
// killed passes and undos left, and lists it. False, with the failure told
// to the sink (folderFailed), where the folder cannot be opened, locked or
// read; an empty text opens nothing and tells nothing.
bool prepareFolder(std::string_view folderText, RowSink& sink, platform::FileSystem& fileSystem,
                   PreparedFolder& prepared);

// The same for a folder already open (a folder below, in a pass over a
// tree): locked, settled and listed.
bool prepareOpenFolder(std::unique_ptr<platform::Folder> folder, RowSink& sink,
                       platform::FileSystem& fileSystem, PreparedFolder& prepared);

// Tells the sink of a file set aside by recovery or a rename.
SetAsideReport setAsideReportTo(RowSink& sink);

// Tells the sink of a file that no method could bring out of its temporary
// name.
StrandedReport strandedReportTo(RowSink& sink);

} // namespace velmora::engine
