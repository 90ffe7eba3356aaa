// Renames the plain files of a folder and of every folder below it, and with
// `folders` the folders below too, walking the tree one folder at a time.
#pragma once

#include "engine/platform/file_system.h"
#include "engine/renaming_pass.h"

#include <string_view>

namespace velmora::engine {

struct TreeOptions {
    bool lowerMode = true;
    // Also rename the folders below the top one, each after its contents.
    bool folders = false;
    // Stay on the top folder's file system, as find -xdev does.
    bool oneFileSystem = false;
    // Report what the pass would do; change nothing.
    bool dryRun = false;
};

// Hears of a tree pass as a pass's sink does, every name a path relative to
// the top folder with '/' between names, and besides which folder it works
// on.
class TreeSink : public RowSink {
public:
    // The folder whose files come next: relative, ending in '/', or empty
    // for the top folder.
    virtual void enteringFolder(std::string_view /*relative*/) {}
};

// Walks the tree depth first. In each folder: its files as one pass over it
// (its own case rules, its own record), then each folder in it, then, with
// `folders`, the names of the folders in it, which never take a name
// another entry holds. Links to folders are never followed, nor are hidden
// folders entered. A folder below that cannot be opened or read is told as
// a kept file named by its path ending in '/', and the walk goes on; only
// a top folder that cannot be opened is folderFailed.
//
// Memory follows the largest folder, and the depth, not the tree. The pass
// is recorded as one: a tree record over the top folder names each folder's
// own record and each folder renamed, so runUndo on the top folder takes it
// all back.
void runTreePass(std::string_view folderText, const TreeOptions& options, TreeSink& sink,
                 platform::FileSystem& fileSystem = platform::nativeFileSystem());

} // namespace velmora::engine
