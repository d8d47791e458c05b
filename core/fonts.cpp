// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

#include <QFontInfo>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Fonts {

namespace {

struct Family
{
    QString name;
    QString package; // the Debian package that installs it
};

const Family &roundedFamily()
{
    static const Family family {u"Cantarell"_s, u"fonts-cantarell"_s};
    return family;
}

const Family &plainFamily()
{
    static const Family family {u"Liberation Sans"_s, u"fonts-liberation2"_s};
    return family;
}

QFont make(const Family &family, int pixelSize, QFont::Weight weight)
{
    QFont font(family.name);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Whether the face the system gives for the font is the family asked for and has a glyph for
// every Russian letter, capital and small, Ё and ё included.
bool drawsRussian(const QFont &font, const Family &family)
{
    // Where no face is found at all, Qt draws boxes and the raw font knows no family to ask.
    if (QFontInfo(font).family() != family.name)
        return false;
    const QRawFont face = QRawFont::fromFont(font);
    const QString letters = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"_s;
    return std::all_of(letters.begin(), letters.end(),
        [&face](QChar letter) { return face.supportsCharacter(letter); });
}

} // namespace

QFont rounded(int pixelSize, QFont::Weight weight)
{
    return make(roundedFamily(), pixelSize, weight);
}

QFont plain(int pixelSize, QFont::Weight weight)
{
    return make(plainFamily(), pixelSize, weight);
}

void warnOfMissingFaces()
{
    // The faces the first window is painted in anyway, so that asking costs no face of its own:
    // the palette's tiles and its "." tile.
    QStringList missing;
    if (!drawsRussian(rounded(19, QFont::Bold), roundedFamily()))
        missing.append(roundedFamily().package);
    if (!drawsRussian(plain(27, QFont::Bold), plainFamily()))
        missing.append(plainFamily().package);
    if (!missing.isEmpty())
        qWarning().noquote() << u"klaviatura: the fonts its windows are set in are missing or "
                                "draw no Russian letters; install them: apt install %1"_s.arg(
                                    missing.join(u' '));
}

} // namespace Fonts
