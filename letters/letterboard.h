// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/keyboardgrid.h"

#include <QString>

#include <array>

// The letter task without its window: one slot per key of the keyboard, which the pupil fills by
// dropping characters on it, and the check that judges the whole board. Slots are numbered as the
// keys of Keyboard::keys.
class LetterBoard
{
public:
    struct Slot
    {
        QString caption;
        bool enlarged = false; // the slot's font grows once anything has been dropped on it
    };

    static const QString praise;
    static const QString retry;

    /* 0 <= key < Keyboard::keyCount */
    const Slot &slot(int key) const { return m_slots[std::size_t(key)]; }

    // A drop copies the dropped label's caption into the slot, an empty one included.
    /* 0 <= key < Keyboard::keyCount */
    void drop(int key, const QString &caption);

    // Judges the board and writes the message; the first success enables the next task for good.
    // Returns whether every slot holds its key's character.
    bool check();

    const QString &message() const { return m_message; }
    bool isNextEnabled() const { return m_nextEnabled; }

private:
    std::array<Slot, Keyboard::keyCount> m_slots;
    QString m_message;
    bool m_nextEnabled = false;
};
