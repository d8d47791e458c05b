// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fonts.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace Fonts {

namespace {

QFont make(const QString &family, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    // A pixel size keeps the em height independent of the screen's DPI; it must be above zero,
    // since Qt refuses anything else with a warning.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // Where the family is not installed, the hint steers Qt's substitute towards a sans-serif
    // face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

QFont rounded(int pixelSize, QFont::Weight weight)
{
    return make(u"Comfortaa"_s, pixelSize, weight);
}

QFont plain(int pixelSize, QFont::Weight weight)
{
    return make(u"Liberation Sans"_s, pixelSize, weight);
}

QFont dotTile(int pixelSize, QFont::Weight weight)
{
    return make(u"Liberation Sans"_s, pixelSize, weight);
}

} // namespace Fonts
