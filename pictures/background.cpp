// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/artwork.h"

#include "core/fonts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace Artwork {

namespace {

// The soft colours the letters are cut from.
namespace Glass {
constexpr QRgb pink = 0xFF8FC4;
constexpr QRgb violet = 0xB69CFF;
constexpr QRgb green = 0x86DB7A;
constexpr QRgb yellow = 0xFFD75E;
constexpr QRgb blue = 0x6EB8FF;
constexpr QRgb orange = 0xFFA95E;
} // namespace Glass

struct Ornament
{
    char16_t character;
    QPointF centre;
    int size; // the font's pixel size
    qreal angle; // degrees, clockwise
    QRgb colour;
};

// The letters and digits keep to the margins that both windows leave free: the left and right
// strips beside the keyboard, the corners and the bottom beside the hands and the buttons. They
// stay whole within the smaller of the two client areas, 890×516.
// clang-format off
constexpr std::array ornaments = {
    // top corners
    Ornament{u'А', {33, 30},   54, -10, Glass::pink},
    Ornament{u'Д', {858, 34},  56,  10, Glass::violet},
    // left edge, top to bottom
    Ornament{u'5', {30, 192},  54,   8, Glass::blue},
    Ornament{u'Б', {34, 266},  58,  -8, Glass::green},
    Ornament{u'Ж', {40, 346},  56,  10, Glass::orange},
    Ornament{u'3', {58, 428},  60, -12, Glass::violet},
    Ornament{u'Я', {96, 486},  56,   8, Glass::yellow},
    Ornament{u'1', {24, 484},  46, -14, Glass::pink},
    // right edge, top to bottom
    Ornament{u'2', {852, 118}, 58,  -8, Glass::yellow},
    Ornament{u'Ф', {850, 202}, 62,   6, Glass::blue},
    Ornament{u'9', {846, 288}, 56, -10, Glass::pink},
    Ornament{u'Ш', {848, 364}, 56,   8, Glass::green},
    Ornament{u'7', {858, 444}, 44,  14, Glass::orange},
    // bottom, between the first window's message at its longest and "Далее"
    Ornament{u'Щ', {674, 488}, 44,  -6, Glass::orange},
    Ornament{u'8', {727, 492}, 36,  10, Glass::blue},
};
// clang-format on

QColor mixed(QColor colour, const QColor &with, qreal amount)
{
    return QColor::fromRgbF(colour.redF() + (with.redF() - colour.redF()) * amount,
        colour.greenF() + (with.greenF() - colour.greenF()) * amount,
        colour.blueF() + (with.blueF() - colour.blueF()) * amount);
}

void paintWash(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), backgroundSize);
    // A round gradient stretched to the picture's proportions: lightest in the middle, where the
    // keyboard lies, and pale cyan towards the corners.
    QRadialGradient wash(QPointF(0, 0), 1.0);
    wash.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    wash.setColorAt(0.45, QColor(0xF4, 0xFC, 0xFE));
    wash.setColorAt(1.0, QColor(0xC4, 0xEC, 0xF7));
    QBrush brush(wash);
    brush.setTransform(QTransform::fromScale(area.width() * 0.62, area.height() * 0.66)
        * QTransform::fromTranslate(area.center().x(), area.center().y() * 0.96));
    painter.fillRect(area, brush);
}

// A letter of coloured glass: lighter above, with a bright band across its upper half, a darker
// rim and a faint shadow on the wash.
void paintOrnament(QPainter &painter, const QFont &face, const Ornament &ornament)
{
    // Every letter's outline comes from the face at one size and is scaled to its own: each size
    // asked of the font would cost a font engine of its own.
    QPainterPath outline;
    outline.addText(0, 0, face, QString(QChar(ornament.character)));
    const qreal scale = qreal(ornament.size) / face.pixelSize();
    QPainterPath glyph = QTransform::fromScale(scale, scale).map(letterOutline(outline));
    const QRectF box = glyph.boundingRect();
    glyph.translate(-box.center());

    painter.save();
    painter.translate(ornament.centre);
    painter.rotate(ornament.angle);

    // The shadow is faint enough to go without antialiasing, which halves the cost of a letter.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(glyph.translated(2.0, 3.0), QColor(0x20, 0x60, 0x80, 0x1C));
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor colour(ornament.colour);
    const qreal top = -box.height() / 2;
    const qreal bottom = box.height() / 2;
    QLinearGradient glass(0, top, 0, bottom);
    glass.setColorAt(0.0, mixed(colour, Qt::white, 0.72));
    glass.setColorAt(0.46, mixed(colour, Qt::white, 0.40));
    glass.setColorAt(0.50, colour);
    glass.setColorAt(1.0, mixed(colour, Qt::white, 0.25));
    painter.setOpacity(0.85);
    // A hairline rim: one device pixel whatever the scale, and cheap to draw.
    QPen rim(colour.darker(130), 1.0);
    rim.setCosmetic(true);
    painter.setPen(rim);
    painter.setBrush(glass);
    painter.drawPath(glyph);

    painter.restore();
}

} // namespace

QPainterPath letterOutline(const QPainterPath &contours)
{
    // A font's contours fill what they wind around, overlaps included; Qt hands a text's outline
    // over with the odd-even rule, which would make holes of the overlaps.
    QPainterPath area = contours;
    area.setFillRule(Qt::WindingFill);
    return area.simplified();
}

void paintBackground(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintWash(painter);

    QFont face = Fonts::rounded(64, QFont::Bold);
    face.setHintingPreference(QFont::PreferNoHinting);
    for (const Ornament &ornament : ornaments)
        paintOrnament(painter, face, ornament);
    painter.restore();
}

} // namespace Artwork
