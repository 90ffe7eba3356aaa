/*
 * Builds record names, and judges by a name alone whether a record is worth reading for a folder.
 * newRecordName and mayBeRecordOf rest on the same two checksums and the same layout, so a change
 * to a key, its width or its separators must reach both, or a folder's own records are passed
 * over.
 */
#include "engine/internal/record_name.h"

#include "engine/platform/hex8.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace velmora::engine {
namespace {

constexpr std::size_t kKeyDigits = 8;
// ".FFFFFFFF-PPPPPPPP"
constexpr std::size_t kKeysLength = 2 * kKeyDigits + 2;

std::uint32_t folderKey(const platform::FolderIdentity& folder) {
    std::string bytes;
    // Shifting the bytes out fixes their order, so the key does not depend on the machine's own: a
    // volume of 1 gives 01, then seven zero bytes.
    for (const std::uint64_t value : {folder.volume, folder.file}) {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return journal::checksum(bytes);
}

std::optional<std::uint32_t> hexKey(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        // Eight digits fill the 32 bits exactly; a longer text would lose its leading ones.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

} // namespace

std::string recordKeys(const platform::FolderIdentity& folder, std::string_view path) {
    return "." + platform::hex8(folderKey(folder)) + "-" + platform::hex8(journal::checksum(path));
}

std::string newRecordName(const journal::Header& header) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds);
    const std::time_t time = static_cast<std::time_t>(seconds.count());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &time);
#else
    gmtime_r(&time, &utc);
#endif
    char text[64];
    // Zero padding keeps text order equal to time order: March is 03 and sorts before 11.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%09lldZ-%u", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<long long>(nanoseconds.count()),
                  static_cast<unsigned>(platform::processId()));
    return std::string(text) + recordKeys(header.folder, header.path) + std::string(kRecordSuffix);
}

bool mayBeRecordOf(std::string_view name, const platform::FolderIdentity& folder,
                   std::string_view path) {
    if (!name.ends_with(kRecordSuffix))
        return false;
    name.remove_suffix(kRecordSuffix.size());
    // Without this test the subtraction below would wrap round for a short name.
    if (name.size() < kKeysLength)
        return true;
    // Of these 18 characters the dot is at 0, the folder's digits at 1 to 8, the dash at 9 and the
    // path's digits at 10 to 17.
    const std::string_view keys = name.substr(name.size() - kKeysLength);
    const auto folderPart = hexKey(keys.substr(1, kKeyDigits));
    const auto pathPart = hexKey(keys.substr(2 + kKeyDigits));
    if (keys[0] != '.' || keys[1 + kKeyDigits] != '-' || !folderPart || !pathPart)
        return true; // an older name, without keys
    // One matching key is enough, so a folder whose path changed is still found by its identity. A
    // default identity or an empty path matches nothing.
    return (folder != platform::FolderIdentity{} && *folderPart == folderKey(folder)) ||
           (!path.empty() && *pathPart == journal::checksum(path));
}

} // namespace velmora::engine
