// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/keyboardgrid.h"
#include "core/shapes.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The finger-zone task without its window: one target per key, which the pupil marks by dropping
// a shape on it, and the check that judges the whole board. Targets are numbered as the keys of
// Keyboard::keys.
class ZoneBoard
{
public:
    struct Target
    {
        // The shape the key is marked with; its picture and its code both come from it.
        std::optional<Shapes::Kind> shape;
        // The code shows as a tooltip once anything has been dropped on the target.
        bool tooltipOn = false;

        QString code() const { return shape ? Shapes::code(*shape) : QString(); }
        // What the target's tooltip shows: nothing while it is off or the target is empty.
        QString tooltip() const { return tooltipOn ? code() : QString(); }
    };

    static const QString praise;
    static const QString retry;

    /* 0 <= key < Keyboard::keyCount */
    const Target &target(int key) const { return m_targets[std::size_t(key)]; }

    // A drop copies the dropped picture's shape onto the target, none from an empty target, and
    // turns the target's tooltip on.
    /* 0 <= key < Keyboard::keyCount */
    void drop(int key, std::optional<Shapes::Kind> shape);

    // Judges the board and writes the message. Returns whether every key carries the shape of
    // its finger.
    bool check();

    const QString &message() const { return m_message; }

    // The shape that marks the finger typing the key: this exercise's answer key.
    static Shapes::Kind expected(const Keyboard::Key &key);

private:
    std::array<Target, Keyboard::keyCount> m_targets;
    QString m_message;
};

namespace Zones {

struct Zone
{
    Shapes::Kind shape;
    std::u16string_view characters; // the keys the finger types
};

// Each finger's keys, read along the key grid: the left little finger has the two leftmost
// digits, the first key of each letter row and "Ц"; the right little finger has everything right
// of "0", "З", "Д" and "Ю".
inline constexpr std::array<Zone, Shapes::kindCount> zones = {{
    {Shapes::Kind::CircleLeft, u"12ЙЦФЯ"},
    {Shapes::Kind::SquareLeft, u"3УЫЧ"},
    {Shapes::Kind::RhombusLeft, u"4КВС"},
    {Shapes::Kind::TriangleLeft, u"56ЕНАПМИ"},
    {Shapes::Kind::TriangleRight, u"78ГШРОТЬ"},
    {Shapes::Kind::RhombusRight, u"9ЩЛБ"},
    {Shapes::Kind::SquareRight, u"0ЗДЮ"},
    {Shapes::Kind::CircleRight, u"-+\\ХЪЖЭ."},
}};

namespace Detail {

constexpr int zoneCount(char16_t character)
{
    int count = 0;
    for (const Zone &zone : zones)
        for (char16_t c : zone.characters)
            count += c == character ? 1 : 0;
    return count;
}

constexpr bool everyKeyInOneZone()
{
    std::size_t characters = 0;
    for (const Zone &zone : zones)
        characters += zone.characters.size();
    if (characters != Keyboard::keys.size())
        return false;
    for (const Keyboard::Key &key : Keyboard::keys)
        if (zoneCount(key.character) != 1)
            return false;
    return true;
}

constexpr bool everyShapeOnce(const auto &shapes, auto shapeOf)
{
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            if (shapeOf(shapes[i]) == shapeOf(shapes[j]))
                return false;
    return true;
}

} // namespace Detail

static_assert(Detail::everyKeyInOneZone(), "every key of the keyboard lies in exactly one zone");
static_assert(Detail::everyShapeOnce(zones, [](const Zone &zone) { return zone.shape; }),
    "one zone for every shape");

} // namespace Zones
