// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtDebug>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Fonts {

namespace {

const QString &roundedFamily()
{
    static const QString family = u"Cantarell"_s;
    return family;
}

const QString &plainFamily()
{
    static const QString family = u"Liberation Sans"_s;
    return family;
}

QFont make(const QString &family, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

const QString &russianLetters()
{
    static const QString letters
        = u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"_s;
    return letters;
}

// Whether the face the system gives for the font is the family asked for and draws every Russian
// letter, capital and small, Ё and ё included.
bool drawsRussian(const QFont &font, const QString &family)
{
    // Where no face is found at all, Qt draws boxes and the raw font knows no family to ask.
    if (QFontInfo(font).family() != family)
        return false;
    const QRawFont face = QRawFont::fromFont(font);
    const QString &letters = russianLetters();
    return std::all_of(letters.begin(), letters.end(), [&face](QChar letter) {
        return face.supportsCharacter(letter);
    }) && drawsEachApart(font, letters);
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

bool drawsEachApart(const QFont &font, QStringView characters)
{
    // Each character is drawn in a cell of its own, all in one sheet; a cell left blank, or drawn
    // as another is, draws no character of its own.
    const QFontMetrics metrics(font);
    const int cell = metrics.height() + 2;
    constexpr int columns = 16;
    const int count = int(characters.size());
    QImage sheet(
        cell * columns, cell * ((count + columns - 1) / columns), QImage::Format_Grayscale8);
    sheet.fill(0);
    QPainter painter(&sheet);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (int i = 0; i < count; ++i)
        painter.drawText(QRect(i % columns * cell, i / columns * cell, cell, cell), Qt::AlignCenter,
            characters.mid(i, 1).toString());
    painter.end();

    QSet<QByteArray> shapes;
    for (int i = 0; i < count; ++i) {
        QByteArray shape;
        shape.reserve(cell * cell);
        for (int y = 0; y < cell; ++y)
            shape.append(reinterpret_cast<const char *>(sheet.constScanLine(i / columns * cell + y))
                    + i % columns * cell,
                cell);
        if (shape.count('\0') == shape.size())
            return false;
        shapes.insert(shape);
    }
    return shapes.size() == count;
}

QStringList missingFaces()
{
    // The faces the first window is painted in anyway, so that asking costs no face of its own:
    // the palette's tiles and its "." tile.
    QStringList missing;
    if (!drawsRussian(rounded(19, QFont::Bold), roundedFamily()))
        missing.append(roundedFamily());
    if (!drawsRussian(plain(27, QFont::Bold), plainFamily()))
        missing.append(plainFamily());
    return missing;
}

void warnOfMissingFaces()
{
    const QStringList missing = missingFaces();
    if (!missing.isEmpty())
        qWarning().noquote() << u"klaviatura: the fonts its windows are set in are missing or "
                                "draw no Russian letters; "_s
                + adviceFor(missing);
}

} // namespace Fonts
