#include "engine/platform/win32_twins.h"

#include <algorithm>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::engine::platform {
namespace {

// The name as the system compares it: upper case by the invariant table,
// which is the file system's simple mapping. ASCII names, nearly all, need
// no call.
std::wstring folded(std::wstring_view name) {
    std::wstring text(name);
    bool ascii = true;
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - 32);
        else if (c > 0x7F)
            ascii = false;
    }
    if (!ascii && !text.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(),
                      static_cast<int>(text.size()), text.data(), static_cast<int>(text.size()),
                      nullptr, nullptr, 0);
    return text;
}

} // namespace

std::uint64_t NameTwins::key(std::wstring_view name) {
    // FNV-1a over the folded name's code units.
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const wchar_t c : folded(name)) {
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 0x100000001B3u;
    }
    return hash;
}

void NameTwins::add(std::wstring_view name, std::wstring_view shortName) {
    const std::uint64_t own = key(name);
    keys_.push_back(own);
    // A short name that is the long one in another case answers nothing new.
    if (!shortName.empty()) {
        const std::uint64_t alias = key(shortName);
        if (alias != own)
            keys_.push_back(alias);
    }
}

void NameTwins::finish() {
    std::sort(keys_.begin(), keys_.end());
    // Only the keys met more than once are kept, once each.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 1 < keys_.size();) {
        if (keys_[i] != keys_[i + 1]) {
            ++i;
            continue;
        }
        keys_[kept++] = keys_[i];
        const std::uint64_t twin = keys_[i];
        while (i < keys_.size() && keys_[i] == twin)
            ++i;
    }
    keys_.resize(kept);
    keys_.shrink_to_fit();
}

bool NameTwins::shared(std::wstring_view name) const {
    return std::binary_search(keys_.begin(), keys_.end(), key(name));
}

} // namespace velmora::engine::platform
