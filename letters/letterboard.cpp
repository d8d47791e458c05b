// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letterboard.h"

using namespace Qt::StringLiterals;

const QString LetterBoard::praise = u"Молодец! Приступай к следущему заданию"_s;
const QString LetterBoard::retry = u"Подумай еще"_s;

void LetterBoard::drop(int key, const QString &caption)
{
    Slot &slot = m_slots[std::size_t(key)];
    slot.caption = caption;
    slot.enlarged = true;
}

bool LetterBoard::check()
{
    // The lowest row first, each row from the left; the first wrong slot ends the check.
    for (int row = Keyboard::rowCount; row >= 1; --row) {
        for (const Keyboard::Key &key : Keyboard::keys) {
            if (key.row != row)
                continue;
            if (m_slots[std::size_t(Keyboard::indexOf(key))].caption != Keyboard::text(key)) {
                m_message = retry;
                return false;
            }
        }
    }
    m_message = praise;
    m_nextEnabled = true;
    return true;
}
