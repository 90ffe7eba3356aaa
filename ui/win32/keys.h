// The shared key table's keys as accelerators.
#pragma once

#include "forms/keys.h"

#include <windows.h>

namespace velmora::win32 {

// The accelerator for a key, with its command still to be set.
inline ACCEL acceleratorOf(const forms::KeyCommand& command) {
    ACCEL accel{};
    accel.fVirt = FVIRTKEY;
    if (command.modifier == forms::Modifier::Alt)
        accel.fVirt |= FALT;
    else if (command.modifier == forms::Modifier::Ctrl)
        accel.fVirt |= FCONTROL;
    switch (command.key) {
    case forms::Key::Letter:
        accel.key = static_cast<WORD>(command.letter);
        break;
    case forms::Key::Enter:
        accel.key = VK_RETURN;
        break;
    case forms::Key::Escape:
        accel.key = VK_ESCAPE;
        break;
    case forms::Key::F1:
        accel.key = VK_F1;
        break;
    }
    return accel;
}

} // namespace velmora::win32
