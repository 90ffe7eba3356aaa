#include "engine/internal/temporary_name.h"

#include <charconv>
#include <cstdio>

namespace velmora::engine {
namespace {

constexpr std::string_view kMark = ".~velmora-";

std::uint32_t fnv1a(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

} // namespace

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
    if (oldName.empty() || check != hex8(fnv1a(std::string(head) + std::string(oldName))))
        return std::nullopt;
    return Leftover{std::string(oldName), lowerMode};
}

} // namespace velmora::engine
