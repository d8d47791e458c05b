// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/fingers.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

class QPainter;

// The eight shapes of the finger-zone task: one per finger (index to little) of each hand. A shape
// is known to the pupil by its picture and to the program by its code, the shape's Russian name,
// whole or cut short, with л for the left hand or п for the right.
namespace Shapes {

// In the order of the palette.
enum class Kind {
    RhombusLeft,
    CircleLeft,
    SquareLeft,
    TriangleLeft,
    RhombusRight,
    CircleRight,
    SquareRight,
    TriangleRight,
};

struct ShapeKind
{
    Kind kind;
    std::u16string_view code;
    Shape shape;
    QColor fill;
    Hand hand;
    Finger finger;
};

// clang-format off
inline constexpr std::array<ShapeKind, 8> kinds = {{
    {Kind::RhombusLeft,   u"ромбл",  Shape::Rhombus,  QColor(0x80, 0xFF, 0xFF), Hand::Left,  Finger::Middle},
    {Kind::CircleLeft,    u"кругл",  Shape::Circle,   QColor(0x00, 0xFF, 0x00), Hand::Left,  Finger::Little},
    {Kind::SquareLeft,    u"квадл",  Shape::Square,   QColor(0xFF, 0x00, 0x80), Hand::Left,  Finger::Ring},
    {Kind::TriangleLeft,  u"треугл", Shape::Triangle, QColor(0x00, 0x80, 0xFF), Hand::Left,  Finger::Index},
    {Kind::RhombusRight,  u"ромбп",  Shape::Rhombus,  QColor(0xF8, 0x86, 0xFB), Hand::Right, Finger::Middle},
    {Kind::CircleRight,   u"кругп",  Shape::Circle,   QColor(0xFF, 0xFF, 0x80), Hand::Right, Finger::Little},
    {Kind::SquareRight,   u"квадп",  Shape::Square,   QColor(0xFF, 0x80, 0x40), Hand::Right, Finger::Ring},
    {Kind::TriangleRight, u"треугп", Shape::Triangle, QColor(0xE4, 0xE2, 0x7E), Hand::Right, Finger::Index},
}};
// clang-format on

inline constexpr int kindCount = int(kinds.size());

// The side of a shape's square bitmap, in pixels.
inline constexpr int bitmapSize = 67;

constexpr const ShapeKind &kind(Kind kind)
{
    return kinds[std::size_t(kind)];
}

inline QString code(Kind k)
{
    return QStringView(kind(k).code).toString();
}

// The kind whose code is exactly code, if there is one.
std::optional<Kind> kindForCode(QStringView code);

// Draws the kind's shape, filled with its colour and outlined in black one pixel wide, in the
// pixel coordinates of its bitmap (0 to bitmapSize each way); the painter's transform places and
// scales it. Only the shape is drawn, not the white ground.
void paint(QPainter &painter, Kind kind);

// The kind's picture: the shape on a white ground, bitmapSize pixels square at the given device
// pixel ratio, drawn aliased so that the ground stays exactly white up to the outline.
QImage bitmap(Kind kind, qreal devicePixelRatio = 1.0);

namespace Detail {

constexpr bool kindsInOrder()
{
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (std::size_t(kinds[i].kind) != i)
            return false;
    return true;
}

constexpr bool oneKindPerFinger()
{
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j)
            if (kinds[i].code == kinds[j].code
                || (kinds[i].hand == kinds[j].hand && kinds[i].finger == kinds[j].finger))
                return false;
    return true;
}

} // namespace Detail

static_assert(Detail::kindsInOrder(), "the table lists the kinds in the order of Kind");
static_assert(Detail::oneKindPerFinger(), "one code and one kind for every finger");

} // namespace Shapes
