// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letters/letterboard.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// "следущему" is the program's own spelling of the praise, kept as it is on purpose.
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
    // Every failure gives the same message, so the order in which the slots are looked at does
    // not show.
    const bool right = std::all_of(
        Keyboard::keys.begin(), Keyboard::keys.end(), [this](const Keyboard::Key &key) {
            return slot(Keyboard::indexOf(key)).caption == QStringView(&key.character, 1);
        });
    if (right)
        m_nextEnabled = true;
    m_message = right ? praise : retry;
    return right;
}
