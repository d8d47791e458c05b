// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/shapes.h"
#include "keys.h"
#include "letters/palette.h"
#include "pointer.h"
#include "widgets/picturebox.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

// The elements of the two windows found as a pupil knows them, by the character or shape they
// stand for, through the names the windows give them.

// The element of the window with the given name; a test that asks for a missing one stops.
template<typename T = QWidget>
T *element(const QWidget *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no element %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return widget;
}

// The first window's palette tile and slot of a character.
inline QLabel *tile(const QWidget *form1, char16_t character)
{
    for (const Palette::Tile &t : Palette::tiles)
        if (t.character == character)
            return element<QLabel>(form1, Keyboard::name(t.name));
    qFatal("no tile for U+%04X", unsigned(character));
}

inline QLabel *slot(const QWidget *form1, char16_t character)
{
    return element<QLabel>(form1, Keyboard::name(keyOf(character).slot));
}

// The second window's target and letter of a character, and its palette picture of a shape.
inline PictureBox *target(const QWidget *form2, char16_t character)
{
    return element<PictureBox>(form2, Keyboard::name(keyOf(character).target));
}

inline QLabel *letter(const QWidget *form2, char16_t character)
{
    return element<QLabel>(form2, Keyboard::name(keyOf(character).letter));
}

// The palette's pictures in the order of the shape table.
inline QString paletteName(Shapes::Kind kind)
{
    constexpr std::array<QStringView, Shapes::kindCount> names
        = {u"Image2", u"Image3", u"Image4", u"Image5", u"Image6", u"Image7", u"Image8", u"Image9"};
    return names[std::size_t(kind)].toString();
}

inline PictureBox *palette(const QWidget *form2, Shapes::Kind kind)
{
    return element<PictureBox>(form2, paletteName(kind));
}

// A click with the pointer on a window's check button.
inline void clickCheck(Pointer &pointer, const QWidget *button)
{
    const QPoint check = Pointer::at(button);
    pointer.press(check);
    pointer.release(check);
}

// How far apart two colours stand for the eye: the ratio of their relative luminances as WCAG
// defines them for sRGB, from 1 (the same) to 21 (black on white).
inline qreal contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto linear = [](int channel) {
            const qreal c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb))
            + 0.0722 * linear(qBlue(rgb));
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline int inkPixels(const QImage &image)
{
    const QRgb ground = image.pixel(image.width() - 1, image.height() - 1);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != ground ? 1 : 0;
    return count;
}

// How many pixels the label's text covers on screen, and how many on one line with room all
// around it: the two differ when the label cuts a glyph or wraps the text.
inline std::pair<int, int> shownAndWholeInk(QLabel *label)
{
    QImage shown(label->size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    label->render(&shown, {}, {}, QWidget::DrawChildren);
    QImage whole(label->size() + QSize(400, 40), QImage::Format_RGB32);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(label->contentsRect().translated(20, 20),
        int(label->alignment()) | Qt::TextDontClip | Qt::TextSingleLine, label->text());
    painter.end();
    return {inkPixels(shown), inkPixels(whole)};
}
