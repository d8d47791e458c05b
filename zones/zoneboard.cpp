// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zoneboard.h"

#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

const QString ZoneBoard::praise = u"Молодец! Ты справился с заданием"_s;
const QString ZoneBoard::retry = u"Попробуй еще раз"_s;

namespace {

// The number in a target's name: "Image44" is 44.
int targetNumber(const Keyboard::Key &key)
{
    return Keyboard::name(key.target).mid(qsizetype(std::string_view("Image").size())).toInt();
}

// The keys of one finger, in the order of their targets' numbers.
QList<const Keyboard::Key *> keysOf(Shapes::Kind shape)
{
    QList<const Keyboard::Key *> keys;
    for (const Keyboard::Key &key : Keyboard::keys)
        if (ZoneBoard::expected(key) == shape)
            keys.append(&key);
    std::sort(keys.begin(), keys.end(), [](const Keyboard::Key *a, const Keyboard::Key *b) {
        return targetNumber(*a) < targetNumber(*b);
    });
    return keys;
}

} // namespace

void ZoneBoard::drop(int key, std::optional<Shapes::Kind> shape)
{
    Target &target = m_targets[std::size_t(key)];
    target.shape = shape;
    target.tooltipOn = true;
}

bool ZoneBoard::check()
{
    // Finger by finger; the first key without its finger's shape ends the check.
    for (Shapes::Kind shape : Zones::checkOrder) {
        for (const Keyboard::Key *key : keysOf(shape)) {
            if (m_targets[std::size_t(Keyboard::indexOf(*key))].shape != shape) {
                m_message = retry;
                return false;
            }
        }
    }
    m_message = praise;
    return true;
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
