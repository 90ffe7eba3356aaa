#include "tools/velmora-cli/quoting.h"

#include "engine/visible_name.h"

namespace velmora::cli {

using engine::appendEscape;
using engine::holdsControl;
using engine::isControlByte;

bool needsQuoting(std::string_view name) {
    return name.empty() || holdsControl(name);
}

std::string quotedName(std::string_view name) {
    if (name.empty())
        return "''";
    if (!holdsControl(name))
        return std::string(name);

    // Like ls, the name opens with a quote even where a control byte comes
    // first.
    bool inDollar = false;
    std::string out = "'";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControlByte(byte)) {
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
    return out;
}

} // namespace velmora::cli
