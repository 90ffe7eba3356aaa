// The keys both windows answer besides typing, in one table: each presses
// the control a click would, through the same route. A text box keeps
// every key it types with; these are Alt and Ctrl chords, Enter, Esc and F1.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmora::forms {

enum class Modifier { None, Alt, Ctrl };
enum class Key { Letter, Enter, Escape, F1 };

struct KeyCommand {
    Modifier modifier;
    Key key;
    char letter; // 'A' to 'Z' for Key::Letter, else 0
    // The control whose click the key stands for, by its layout name (a
    // route of kMainClicks or kAboutClicks).
    std::string_view control;
};

inline constexpr KeyCommand kMainKeys[] = {
    {Modifier::Alt, Key::Letter, 'F', "FindAc"},   {Modifier::Ctrl, Key::Letter, 'O', "FindAc"},
    {Modifier::Alt, Key::Letter, 'R', "RenameAc"}, {Modifier::None, Key::Enter, 0, "RenameAc"},
    {Modifier::Alt, Key::Letter, 'U', "UPin"},     {Modifier::Alt, Key::Letter, 'L', "LOin"},
    {Modifier::None, Key::F1, 0, "AboutAc"},
};

inline constexpr KeyCommand kAboutKeys[] = {
    {Modifier::None, Key::Escape, 0, "OKac"},
    {Modifier::None, Key::Enter, 0, "OKac"},
};

// How a key is written for people and screen readers: "Alt+F", "Enter".
inline std::string keyText(const KeyCommand& command) {
    std::string text = command.modifier == Modifier::Alt    ? "Alt+"
                       : command.modifier == Modifier::Ctrl ? "Ctrl+"
                                                            : "";
    switch (command.key) {
    case Key::Letter:
        return text + command.letter;
    case Key::Enter:
        return text + "Enter";
    case Key::Escape:
        return text + "Esc";
    case Key::F1:
        return text + "F1";
    }
    return text;
}

// Every key that presses `control`, as keyText writes them, in table order,
// joined by ", ".
inline std::string keysFor(std::span<const KeyCommand> keys, std::string_view control) {
    std::string text;
    for (const KeyCommand& command : keys) {
        if (command.control == control)
            text += (text.empty() ? "" : ", ") + keyText(command);
    }
    return text;
}

} // namespace velmora::forms
