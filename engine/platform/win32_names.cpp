#include "engine/platform/win32_names.h"

#include "engine/platform/name_errors.h"

#include <array>

namespace velmora::engine::platform {
namespace {

bool sameLetters(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != upper[i])
            return false;
    }
    return true;
}

// The device a base name (the part before the first dot) calls up. The
// system ignores spaces at its end, so "CON " is the console too.
bool isDevice(std::string_view base) {
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kPlain) {
        if (sameLetters(base, device))
            return true;
    }
    if (base.size() < 4 ||
        !(sameLetters(base.substr(0, 3), "COM") || sameLetters(base.substr(0, 3), "LPT")))
        return false;
    const std::string_view number = base.substr(3);
    if (number.size() == 1)
        return number[0] >= '1' && number[0] <= '9';
    // Superscript one, two and three in UTF-8.
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool forbidden(unsigned char c) {
    return c < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '/' || c == '\\' ||
           c == '|' || c == '?' || c == '*';
}

} // namespace

std::error_code windowsNameRefusal(std::string_view name) {
    if (isDevice(name.substr(0, name.find('.'))))
        return NameError::ReservedName;
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return NameError::NotAllowed;
    for (const char c : name) {
        if (forbidden(static_cast<unsigned char>(c)))
            return NameError::NotAllowed;
    }
    return {};
}

} // namespace velmora::engine::platform
