/*
 * Decides for each file in listing order whether it is renamed, listed or left alone, and builds a
 * folder's plan from those decisions without renaming anything. The constructor counts names that
 * clash once case is ignored; decide reads the counts, and done updates them, so done must follow
 * a rename before the next decide. learnCaseRules comes before the first decide, since its answer
 * picks the count that settles a clash.
 */
#include "engine/internal/pass_plan.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/plain_files.h"

#include <algorithm>
#include <limits>

namespace velmora::engine {

// A count of zero or below stays as given and is never met, since the number of renames compared
// with it starts at one.
Cap::Cap(std::int32_t foundCount, std::size_t recovered) : limit_(foundCount) {
    // Files brought back from temporary names raise a cap by their number,
    // so that none keeps its case for it.
    if (limit_ > 0)
        limit_ = std::min<std::int64_t>(limit_ + static_cast<std::int64_t>(recovered),
                                        std::numeric_limits<std::int32_t>::max());
}

namespace {

// A hash of the name in lower case (FNV-1a), without making it.
std::uint64_t foldedHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : name) {
        // Only A to Z fold: setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so README and
        // readme share one hash.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
        hash = (hash ^ static_cast<unsigned char>(lower)) * 0x100000001b3u;
    }
    return hash;
}

} // namespace

PassPlanner::PassPlanner(bool lowerMode, Cap cap, FolderRules rules, const NameList& files,
                         const NameList& others)
    : lowerMode_(lowerMode), cap_(cap), rules_(std::move(rules)) {
    std::vector<std::uint64_t> hashes;
    hashes.reserve(files.size() + others.size());
    for (const NameList* entries : {&files, &others}) {
        for (std::size_t i = 0; i < entries->size(); ++i)
            hashes.push_back(foldedHash((*entries)[i]));
    }
    // Sorting brings equal hashes together and leaves sharedHashes_ sorted, as the binary search
    // in shared needs. Hashes 3, 5, 5, 5, 9 give a single 5.
    std::sort(hashes.begin(), hashes.end());
    for (std::size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i] == hashes[i - 1] &&
            (sharedHashes_.empty() || sharedHashes_.back() != hashes[i]))
            sharedHashes_.push_back(hashes[i]);
    }
    for (const NameList* entries : {&files, &others}) {
        for (std::size_t i = 0; i < entries->size() && !sharedHashes_.empty(); ++i) {
            const std::string_view name = (*entries)[i];
            if (shared(name)) {
                ++spelled_[std::string(name)];
                ++folded_[toLower(name)];
            }
        }
    }
}

bool PassPlanner::shared(std::string_view name) const {
    return !sharedHashes_.empty() &&
           std::binary_search(sharedHashes_.begin(), sharedHashes_.end(), foldedHash(name));
}

// done lowers a count to zero without erasing it, so finding the name is not enough.
bool PassPlanner::held(const std::string& newName) const {
    const auto found = spelled_.find(newName);
    return found != spelled_.end() && found->second > 0;
}

void PassPlanner::learnCaseRules(platform::Folder& folder, const NameList& files) {
    std::string newName;
    for (std::size_t i = 0; i < files.size(); ++i) {
        newName.assign(files[i]);
        // A name already in case tells nothing, and a new name that an entry holds would lead to
        // that entry instead of the file.
        if (!mapCase(newName.data(), newName.size(), lowerMode_) ||
            (shared(newName) && held(newName)))
            continue;
        const platform::SameFile same = folder.sameFile(std::string(files[i]), newName);
        // Unknown counts as ignoring case, which can only make taken keep more names.
        rules_.ignoresCase = same == platform::SameFile::Yes || same == platform::SameFile::Unknown;
        return;
    }
}

// With case told apart, AB and Ab in lower mode go in turn: AB becomes ab, then Ab finds ab held
// and stays. With case ignored their folded count is 2, so both stay.
bool PassPlanner::taken(const std::string& newName) const {
    if (!shared(newName))
        return false; // no entry but the file itself folds to it
    if (!rules_.ignoresCase)
        return held(newName);
    // The file itself is one of the spellings its folded name counts.
    const auto found = folded_.find(toLower(newName));
    return found != folded_.end() && found->second > 1;
}

void PassPlanner::decide(std::string_view name, Decision& decision) const {
    decision.newName.assign(name);
    // The decision is reused from file to file, so the last one's refusal must not linger.
    decision.refusal.clear();
    decision.step = Step::Rename;
    if (!mapCase(decision.newName.data(), decision.newName.size(), lowerMode_))
        decision.step = rules_.writable ? Step::Listed : Step::Skipped;
    else if (taken(decision.newName))
        decision.step = Step::Taken;
    else if (rules_.refused &&
             (decision.refusal = rules_.refused(std::string(name), decision.newName)))
        decision.step = Step::Refused;
}

bool PassPlanner::done(std::size_t position, std::string_view oldName, std::string_view newName) {
    // Old and new name fold alike, so testing one covers both and folded_ needs no change.
    if (oldName != newName && shared(oldName)) {
        --spelled_[std::string(oldName)];
        ++spelled_[std::string(newName)];
    }
    ++renamed_;
    return cap_.reachedAfter(position, renamed_);
}

namespace {

PassPlan planFiles(PassPlanner& planner, const NameList& files) {
    PassPlan plan;
    Decision decision;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string_view name = files[i];
        planner.decide(name, decision);
        switch (decision.step) {
        case Step::Skipped:
            continue;
        // Kept files do not go through done, so they use up none of the cap.
        case Step::Taken:
        case Step::Refused:
            plan.kept.push_back({std::string(name), decision.newName, decision.refusal});
            continue;
        case Step::Rename:
        case Step::Listed:
            plan.rows.push_back(decision.newName);
            // With a cap of 2 and three files to rename, the second, at position 1, ends the plan;
            // the third is in neither rows nor kept.
            if (planner.done(i, name, decision.newName))
                return plan;
        }
    }
    return plan;
}

PassPlan planListing(const std::vector<ListedEntry>& listing, bool lowerMode,
                     std::int32_t foundCount, const FolderRules& rules, platform::Folder* folder) {
    NameList files;
    NameList others;
    // Entries that a pass does not visit still hold their names, so they can make a new name
    // taken.
    for (const ListedEntry& entry : listing) {
        if (passesEntryFilter(entry.attributes) &&
            !isLeftover(platform::RawEntry{entry.name, entry.attributes}))
            files.append(entry.name);
        else
            others.append(entry.name);
    }
    PassPlanner planner(lowerMode, Cap(foundCount, 0), rules, files, others);
    if (folder != nullptr)
        planner.learnCaseRules(*folder, files);
    return planFiles(planner, files);
}

} // namespace

// With no folder to ask, the caller's ignoresCase stands.
PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules) {
    return planListing(listing, lowerMode, foundCount, rules, nullptr);
}

PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules, platform::Folder& folder) {
    return planListing(listing, lowerMode, foundCount, rules, &folder);
}

} // namespace velmora::engine
