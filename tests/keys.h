// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/keyboardgrid.h"

#include <QAnyStringView>
#include <QString>

// The keys as the tests name them, and the texts both windows answer a check with, written out
// here by hand so that a test compares the program with what it should say, not with itself.
namespace Texts {

inline const QString firstPraise = QStringLiteral("Молодец! Приступай к следущему заданию");
inline const QString firstRetry = QStringLiteral("Подумай еще");
inline const QString secondPraise = QStringLiteral("Молодец! Ты справился с заданием");
inline const QString secondRetry = QStringLiteral("Попробуй еще раз");

} // namespace Texts

// The key that carries the character; a test that asks for any other character is wrong.
inline const Keyboard::Key &keyOf(char16_t character)
{
    const Keyboard::Key *key = Keyboard::keyForCharacter(character);
    if (!key)
        qFatal("no key for U+%04X", unsigned(character));
    return *key;
}

inline int keyIndex(char16_t character)
{
    return Keyboard::indexOf(keyOf(character));
}

// The key a control of the given window sits on, known by the control's name as a test sees it;
// nullptr for a control that sits on no key.
inline const Keyboard::Key *keyForControl(Keyboard::Window window, QAnyStringView controlName)
{
    for (const Keyboard::Key &key : Keyboard::keys) {
        if (controlName == Keyboard::name(key.cap))
            return &key;
        if (window == Keyboard::Window::First && controlName == Keyboard::name(key.slot))
            return &key;
        if (window == Keyboard::Window::Second
            && (controlName == Keyboard::name(key.target)
                || controlName == Keyboard::name(key.letter)))
            return &key;
    }
    return nullptr;
}
