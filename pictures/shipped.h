// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The pictures drawn when the program is built, by the same code that draws them at run time
// (klaviatura-pixels, pixels.cpp): the background and the window icon at each of
// Artwork::shippedRatios, as raw pixels that the resource compiler packs into the program with
// zstd. The first window opens with them unpacked, which takes a fraction of painting them.
namespace Shipped {

enum class Kind { Background, WindowIcon };

// The format of a kind's pixels, 4 bytes to a pixel.
constexpr QImage::Format format(Kind kind)
{
    return kind == Kind::Background ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

// A picture's name among the program's resources, by its kind, the ratio it is drawn for in
// percent and its size in device pixels.
inline QString name(Kind kind, int ratioPercent, QSize pixels)
{
    return QStringLiteral("%1-%2-%3x%4")
        .arg(
            kind == Kind::Background ? QStringLiteral("background") : QStringLiteral("window-icon"))
        .arg(ratioPercent)
        .arg(pixels.width())
        .arg(pixels.height());
}

// Where the program keeps them among its resources.
inline constexpr QStringView prefix = u"/klaviatura/shipped";

// The kind's picture drawn for the device pixel ratio at the given size in device pixels, unpacked,
// with the ratio set; a null image if none such is shipped.
QImage unpack(Kind kind, qreal devicePixelRatio, QSize pixels);

// The background for the device pixel ratio, as unpack gives it; the one for the primary screen is
// unpacked ahead, from the moment the application knows its screens.
QImage background(qreal devicePixelRatio);

} // namespace Shipped
