#include "engine/internal/pass_plan.h"

#include "engine/internal/case_map.h"
#include "engine/internal/case_rename.h"
#include "engine/internal/plain_files.h"

#include <algorithm>
#include <limits>

namespace velmora::engine {

Cap::Cap(std::int32_t foundCount, std::size_t recovered) : limit_(foundCount) {
    // Files brought back from temporary names raise a cap by their number,
    // so that none keeps its case for it.
    if (limit_ > 0)
        limit_ = std::min<std::int64_t>(limit_ + static_cast<std::int64_t>(recovered),
                                        std::numeric_limits<std::int32_t>::max());
}

PassPlanner::PassPlanner(bool lowerMode, Cap cap, FolderRules rules)
    : lowerMode_(lowerMode), cap_(cap), rules_(std::move(rules)) {}

void PassPlanner::listed(std::string_view name) {
    ++spelled_[std::string(name)];
    if (rules_.ignoresCase)
        ++folded_[toLower(name)];
}

void PassPlanner::learnCaseRules(platform::Folder& folder, const NameList& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name(files[i]);
        const std::string newName = caseFor(name, lowerMode_);
        if (newName == name || spelled_.contains(newName))
            continue;
        const platform::SameFile same = folder.sameFile(name, newName);
        rules_.ignoresCase = same == platform::SameFile::Yes || same == platform::SameFile::Unknown;
        break;
    }
    if (!rules_.ignoresCase || !folded_.empty())
        return;
    for (const auto& [name, holders] : spelled_)
        folded_[toLower(name)] += holders;
}

bool PassPlanner::taken(const std::string& newName) const {
    // Where case is ignored, the file itself is one of the spellings its
    // folded name counts.
    const auto& holders = rules_.ignoresCase ? folded_ : spelled_;
    const auto found = holders.find(rules_.ignoresCase ? toLower(newName) : newName);
    const int others = rules_.ignoresCase ? 1 : 0;
    return found != holders.end() && found->second > others;
}

Decision PassPlanner::decide(std::string_view name) const {
    Decision decision{Step::Rename, caseFor(name, lowerMode_), {}};
    if (decision.newName == name)
        decision.step = rules_.writable ? Step::Listed : Step::Skipped;
    else if (taken(decision.newName))
        decision.step = Step::Taken;
    else if (rules_.refused &&
             (decision.refusal = rules_.refused(std::string(name), decision.newName)))
        decision.step = Step::Refused;
    return decision;
}

bool PassPlanner::done(std::size_t position, std::string_view oldName, std::string_view newName) {
    if (oldName != newName) {
        --spelled_[std::string(oldName)];
        ++spelled_[std::string(newName)];
    }
    ++renamed_;
    return cap_.reachedAfter(position, renamed_);
}

namespace {

PassPlan planFiles(PassPlanner& planner, const NameList& files) {
    PassPlan plan;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string_view name = files[i];
        Decision decision = planner.decide(name);
        switch (decision.step) {
        case Step::Skipped:
            continue;
        case Step::Taken:
        case Step::Refused:
            plan.kept.push_back({std::string(name), std::move(decision.newName), decision.refusal});
            continue;
        case Step::Rename:
        case Step::Listed:
            plan.rows.push_back(decision.newName);
            if (planner.done(i, name, decision.newName))
                return plan;
        }
    }
    return plan;
}

PassPlan planListing(const std::vector<ListedEntry>& listing, bool lowerMode,
                     std::int32_t foundCount, const FolderRules& rules, platform::Folder* folder) {
    PassPlanner planner(lowerMode, Cap(foundCount, 0), rules);
    NameList files;
    for (const ListedEntry& entry : listing) {
        planner.listed(entry.name);
        if (passesEntryFilter(entry.attributes) &&
            !isLeftover(platform::RawEntry{entry.name, entry.attributes}))
            files.append(entry.name);
    }
    if (folder != nullptr)
        planner.learnCaseRules(*folder, files);
    return planFiles(planner, files);
}

} // namespace

PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules) {
    return planListing(listing, lowerMode, foundCount, rules, nullptr);
}

PassPlan planPass(const std::vector<ListedEntry>& listing, bool lowerMode, std::int32_t foundCount,
                  const FolderRules& rules, platform::Folder& folder) {
    return planListing(listing, lowerMode, foundCount, rules, &folder);
}

} // namespace velmora::engine
