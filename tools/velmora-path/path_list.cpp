/*
 * Splits a PATH value at its semicolons into views, compares them with a folder, and joins the
 * list again with one entry added or taken out. Splitting and joining undo each other, empty
 * entries included, so the other entries come back unchanged. The views point into the caller's
 * text until joined copies them into a new string.
 */
#include "tools/velmora-path/path_list.h"

#include <vector>

namespace velmora::path {
namespace {

constexpr wchar_t kSeparator = L';';

// An empty value has no entries; "a;" has two, the second empty.
std::vector<std::wstring_view> entriesOf(std::wstring_view path) {
    std::vector<std::wstring_view> entries;
    if (path.empty())
        return entries;
    for (;;) {
        const auto end = path.find(kSeparator);
        entries.push_back(path.substr(0, end));
        if (end == std::wstring_view::npos)
            return entries;
        path.remove_prefix(end + 1);
    }
}

std::wstring joined(const std::vector<std::wstring_view>& entries) {
    std::wstring path;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            path += kSeparator;
        path += entries[i];
    }
    return path;
}

std::wstring_view bare(std::wstring_view name) {
    // A lone quote is both front and back; the length test keeps size() - 2 from wrapping.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
        name = name.substr(1, name.size() - 2);
    // Quotes go first, so that a backslash just inside them is found too.
    if (!name.empty() && name.back() == L'\\')
        name.remove_suffix(1);
    return name;
}

} // namespace

bool namesFolder(std::wstring_view entry, std::wstring_view folder, EqualIgnoringCase equal) {
    const auto name = bare(entry);
    return !name.empty() && equal(name, bare(folder));
}

std::optional<std::wstring> withFolder(std::wstring_view path, std::wstring_view folder,
                                       EqualIgnoringCase equal) {
    auto entries = entriesOf(path);
    for (const auto entry : entries) {
        if (namesFolder(entry, folder, equal))
            return std::nullopt;
    }
    // A value that ends in a semicolon keeps ending in one.
    auto at = entries.end();
    // "a;b;" splits into a, b and an empty entry; F goes before that one, giving "a;b;F;".
    if (!entries.empty() && entries.back().empty())
        --at;
    entries.insert(at, folder);
    return joined(entries);
}

std::optional<std::wstring> withoutFolder(std::wstring_view path, std::wstring_view folder,
                                          EqualIgnoringCase equal) {
    auto entries = entriesOf(path);
    for (auto at = entries.end(); at != entries.begin();) {
        --at;
        if (namesFolder(*at, folder, equal)) {
            entries.erase(at);
            // Taking out the only entry gives an empty text, which is a change, unlike nullopt.
            return joined(entries);
        }
    }
    return std::nullopt;
}

} // namespace velmora::path
