/*
 * Converts names between UTF-16 and WTF-8, one character at a time. Towards WTF-8, surrogate pairs
 * are joined before encoding, and a lone surrogate is encoded like any other unit. The way back
 * decodes a character, advances by the bytes it used and writes one or two units. Neither
 * direction reports an error: malformed bytes turn into replacement characters.
 */
#include "engine/platform/wtf8.h"

#include <type_traits>

namespace velmora::engine::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isLead(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isTrail(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

template <class Char> void appendUtf16(std::basic_string<Char>& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<Char>(c);
    } else {
        // For U+1F600 this leaves 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
        // 0x200, give 0xDE00.
        c -= 0x10000;
        out += static_cast<Char>(0xD800 + (c >> 10));
        out += static_cast<Char>(0xDC00 + (c & 0x3FF));
    }
}

// The character that starts at `at`, and how many bytes it takes; a byte
// that starts none gives U+FFFD and one byte.
char32_t decodeOne(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    length = 1;
    if (first < 0x80)
        return first;
    std::size_t count = 0;
    char32_t c = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (first >= 0xC2 && first <= 0xDF) {
        count = 1;
        c = first & 0x1F;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        count = 2;
        c = first & 0x0F;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        count = 3;
        c = first & 0x07;
        least = 0x10000;
    } else {
        return kReplacement;
    }
    // The lead byte and its `count` followers must all fit, or the loop below would read past the
    // end.
    if (text.size() - at <= count)
        return kReplacement;
    for (std::size_t i = 1; i <= count; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    // Surrogates pass on purpose: ED A0 80 decodes to 0xD800, which lone surrogates need to
    // survive the round trip. E0 80 80 gives 0, below 0x800, and is refused.
    if (c < least || c > 0x10FFFF)
        return kReplacement; // an overlong form, or beyond Unicode
    // Set only on success, so after a failure the caller moves one byte and tries the next as a
    // possible start.
    length = count + 1;
    return c;
}

} // namespace

template <class Char> std::string wtf8FromUtf16(std::basic_string_view<Char> utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const auto unit = static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(utf16[i]));
        if (isLead(unit) && i + 1 < utf16.size()) {
            const auto next =
                static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(utf16[i + 1]));
            if (isTrail(next)) {
                // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // Reached by plain units, a trail with no lead before it, and a lead with no trail after
        // it.
        appendUtf8(out, unit);
    }
    return out;
}

template <class Char> std::basic_string<Char> utf16FromWtf8(std::string_view wtf8) {
    std::basic_string<Char> out;
    out.reserve(wtf8.size());
    for (std::size_t i = 0; i < wtf8.size();) {
        std::size_t length = 0;
        const char32_t c = decodeOne(wtf8, i, length);
        appendUtf16(out, c);
        i += length;
    }
    return out;
}

// The template bodies are visible only here, so each character type that callers use must be
// instantiated here to link.
template std::string wtf8FromUtf16<char16_t>(std::u16string_view);
template std::u16string utf16FromWtf8<char16_t>(std::string_view);
#ifdef _WIN32
template std::string wtf8FromUtf16<wchar_t>(std::wstring_view);
template std::wstring utf16FromWtf8<wchar_t>(std::string_view);
#endif

} // namespace velmora::engine::platform
