/*
 * Walks an open platform folder entry by entry and hands back the names whose attribute bits touch
 * no excluded class; open starts the listing and has to succeed before next yields anything.
 */
#include "entry_search.h"

namespace velmora::engine {

namespace {
// Attribute classes that keep an entry out, i.e. every class outside {archive}.
constexpr std::uint32_t kExcluded =
    platform::kHidden | platform::kSystem | platform::kVolumeLabel | platform::kDirectory;
} // namespace

bool passesEntryFilter(std::uint32_t attributes) { return (attributes & kExcluded) == 0; }

bool EntrySearch::open(std::string_view& name) {
    open_ = folder_.startListing();
    if (open_ && next(name))
        return true;
    close();
    return false;
}

bool EntrySearch::next(std::string_view& name) {
    if (!open_)
        return false;
    platform::RawEntry entry{};
    while (folder_.nextEntry(entry)) {
        if (passesEntryFilter(entry.attributes)) {
            name = entry.name;
            return true;
        }
    }
    // Running out leaves open_ set; only open closes the search by itself.
    return false;
}

} // namespace velmora::engine
