// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keyboardgrid.h"

namespace Keyboard {

// The first match in keys wins: a cap's name counts for either window, a slot's only for the
// first, a target's or letter's only for the second. No match gives nullptr.
const Key *keyForControl(Window window, QAnyStringView controlName)
{
    for (const Key &key : keys) {
        if (controlName == name(key.cap))
            return &key;
        if (window == Window::First && controlName == name(key.slot))
            return &key;
        if (window == Window::Second
            && (controlName == name(key.target) || controlName == name(key.letter)))
            return &key;
    }
    return nullptr;
}

} // namespace Keyboard
