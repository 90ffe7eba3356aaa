#include "tools/velmora-cli/quoting.h"

namespace velmora::cli {
namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

void appendEscape(std::string& out, unsigned char c) {
    switch (c) {
    case '\a':
        out += "\\a";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\v':
        out += "\\v";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += '\\';
        out += static_cast<char>('0' + ((c >> 6) & 7));
        out += static_cast<char>('0' + ((c >> 3) & 7));
        out += static_cast<char>('0' + (c & 7));
    }
}

} // namespace

std::string quotedName(std::string_view name) {
    std::string out;
    appendQuotedName(out, name);
    return out;
}

void appendQuotedName(std::string& out, std::string_view name) {
    if (name.empty()) {
        out += "''";
        return;
    }
    bool plain = true;
    for (const char c : name)
        plain = plain && !isControl(static_cast<unsigned char>(c));
    if (plain) {
        out += name;
        return;
    }

    // Like ls, the name opens with a quote even where a control byte comes
    // first.
    bool inDollar = false;
    out += '\'';
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            if (!inDollar)
                out += "'$'"; // close the quote, open $'...'
            inDollar = true;
            appendEscape(out, byte);
            continue;
        }
        if (inDollar)
            out += "''"; // close $'...', open a quote
        inDollar = false;
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
}

} // namespace velmora::cli
