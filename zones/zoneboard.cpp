// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zones/zoneboard.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QString ZoneBoard::praise = u"Молодец! Ты справился с заданием"_s;
const QString ZoneBoard::retry = u"Попробуй еще раз"_s;

void ZoneBoard::drop(int key, std::optional<Shapes::Kind> shape)
{
    Target &target = m_targets[std::size_t(key)];
    target.shape = shape;
    target.tooltipOn = true;
}

bool ZoneBoard::check()
{
    // Every failure gives the same message, so the order in which the keys are looked at does not
    // show.
    const bool right = std::all_of(
        Keyboard::keys.begin(), Keyboard::keys.end(), [this](const Keyboard::Key &key) {
            return target(Keyboard::indexOf(key)).shape == expected(key);
        });
    m_message = right ? praise : retry;
    return right;
}

Shapes::Kind ZoneBoard::expected(const Keyboard::Key &key)
{
    const auto zone
        = std::find_if(Zones::zones.begin(), Zones::zones.end(), [&](const Zones::Zone &z) {
              return z.characters.find(key.character) != std::u16string_view::npos;
          });
    Q_ASSERT(zone != Zones::zones.end()); // every key lies in one zone, checked at compile time
    return zone->shape;
}
