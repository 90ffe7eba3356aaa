// The shared key table's keys as Qt writes them.
#pragma once

#include "forms/keys.h"

#include <QKeySequence>
#include <QList>

namespace velmora::qt {

// Enter comes from the main keys and from the number pad alike.
inline QList<QKeySequence> keySequences(const forms::KeyCommand& command) {
    const Qt::KeyboardModifiers modifier =
        command.modifier == forms::Modifier::Alt    ? Qt::AltModifier
        : command.modifier == forms::Modifier::Ctrl ? Qt::ControlModifier
                                                    : Qt::NoModifier;
    const auto with = [modifier](Qt::Key key) {
        return QKeySequence(QKeyCombination(modifier, key));
    };
    switch (command.key) {
    case forms::Key::Letter:
        return {with(static_cast<Qt::Key>(Qt::Key_A + (command.letter - 'A')))};
    case forms::Key::Enter:
        return {with(Qt::Key_Return), with(Qt::Key_Enter)};
    case forms::Key::Escape:
        return {with(Qt::Key_Escape)};
    case forms::Key::F1:
        return {with(Qt::Key_F1)};
    }
    return {};
}

} // namespace velmora::qt
