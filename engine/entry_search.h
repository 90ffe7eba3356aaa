// A folder's listing reduced to the entries that take part in a count or a
// renaming pass: plain files. Folders (with "." and ".."), hidden entries,
// system entries and volume labels are skipped.
#pragma once

#include "platform/file_system.h"

#include <string_view>

namespace velmora::engine {

// True when an entry with these attributes takes part.
bool passesEntryFilter(std::uint32_t attributes);

class EntrySearch {
public:
    explicit EntrySearch(platform::Folder& folder) : folder_(folder) {}

    // Starts the search and yields the name of the first entry that passes
    // the filter. Returns false, with the search already closed, when none
    // does. A yielded name stays valid until the next call.
    bool open(std::string_view& name);

    // Yields the next entry that passes the filter, or false at the end.
    bool next(std::string_view& name);

    // Ends the search. Safe to call on a closed search.
    void close() { open_ = false; }

private:
    platform::Folder& folder_;
    bool open_ = false;
};

} // namespace velmora::engine
