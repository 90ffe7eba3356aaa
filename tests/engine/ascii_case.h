// The tests' one written-out case map, kept apart from the engine's so that
// an expectation never comes from the code under test: only the 26 ASCII
// letters change.
#pragma once

#include <string>

namespace velmora::test {

inline std::string asciiCase(std::string name, bool lowerMode) {
    for (char& c : name) {
        if (lowerMode && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        else if (!lowerMode && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    }
    return name;
}

} // namespace velmora::test
