#include "engine/internal/temporary_name.h"

#include "engine/platform/hex8.h"

#include <charconv>

namespace velmora::engine {
namespace {

using platform::hex8;

constexpr std::string_view kMark = kTemporaryMark;

std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

bool canNameAFile(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameBytes)
        return false;
        // Either separator would name an entry of another folder (Windows takes
        // both), and a colon a stream of another file there.
#ifdef _WIN32
    constexpr std::string_view kRefused{"/\\:\0", 4};
#else
    constexpr std::string_view kRefused{"/\0", 2};
#endif
    return name.find_first_of(kRefused) == std::string_view::npos;
}

std::string setAsideName(std::string_view oldName, std::string_view reason, int copy) {
    // The extension stays last, so the file still opens as before.
    std::size_t dot = oldName.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || oldName.size() - dot > 16)
        dot = oldName.size();
    // Only characters that every file system takes: no colon (exFAT, FAT,
    // NTFS and Windows refuse it).
    std::string tail = " (velmora, " + std::string(reason);
    if (copy > 1)
        tail += ' ' + std::to_string(copy);
    tail += ')';
    tail += oldName.substr(dot);
    std::string_view stem = oldName.substr(0, dot);
    if (stem.size() + tail.size() > kMaxNameBytes) {
        std::size_t keep = kMaxNameBytes > tail.size() ? kMaxNameBytes - tail.size() : 0;
        // Cut before a continuation byte never, so a UTF-8 name stays whole.
        while (keep > 0 && keep < stem.size() &&
               (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80)
            --keep;
        stem = stem.substr(0, keep);
    }
    std::string name(stem);
    name += tail;
    // A name made only of the tail must not start with the mark or a dot.
    if (stem.empty() || name.front() == '.')
        name.insert(name.begin(), '_');
    return name.size() <= kMaxNameBytes ? name : name.substr(0, kMaxNameBytes);
}

std::optional<std::string> temporaryName(std::string_view oldName, bool lowerMode,
                                         std::uint32_t process, std::uint32_t attempt) {
    std::string name(kMark);
    name += std::to_string(process);
    name += '-';
    name += std::to_string(attempt);
    name += lowerMode ? "-l-" : "-u-";
    const std::string checked = name.substr(kMark.size()) + std::string(oldName);
    name += hex8(fnv1a(checked));
    name += '~';
    name += oldName;
    if (name.size() > kMaxNameBytes)
        return std::nullopt;
    return name;
}

std::optional<Leftover> parseTemporaryName(std::string_view name) {
    if (!name.starts_with(kMark))
        return std::nullopt;
    std::string_view rest = name.substr(kMark.size());
    const auto skipNumber = [&rest]() {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (error != std::errc{} || end == rest.data() || end == rest.data() + rest.size() ||
            *end != '-')
            return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
        return true;
    };
    const std::string_view afterMark = rest;
    if (!skipNumber() || !skipNumber())
        return std::nullopt;
    if (rest.size() < 2 + 8 + 1 || (rest[0] != 'l' && rest[0] != 'u') || rest[1] != '-' ||
        rest[10] != '~')
        return std::nullopt;
    const bool lowerMode = rest[0] == 'l';
    const std::string_view check = rest.substr(2, 8);
    const std::string_view oldName = rest.substr(11);
    const std::string_view head = afterMark.substr(0, afterMark.size() - rest.size() + 2);
    if (!canNameAFile(oldName) || check != hex8(fnv1a(std::string(head) + std::string(oldName))))
        return std::nullopt;
    return Leftover{std::string(oldName), lowerMode};
}

} // namespace velmora::engine
