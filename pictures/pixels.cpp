// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws, at build time, the pictures the program ships ready: the background and the window icon
// at each of the shipped ratios, as raw pixels, and the Qt resource collection that names them,
// which the resource compiler packs into the program (read by shipped.cpp).
//
//     klaviatura-pixels <directory>
//
// writes <directory>/shipped.qrc and the raw files it names.

#include "pictures/artwork.h"
#include "pictures/shipped.h"

#include "core/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QString>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    // The letters of the background need fonts, and fonts an application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Pixels drawn in a stand-in face would be shipped as if they were the background.
    const QFont face = Fonts::rounded(64, QFont::Bold);
    if (QFontInfo(face).family() != face.family()) {
        std::fprintf(stderr, "the background's face %s is not installed\n",
            qPrintable(face.family()));
        return 1;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    if (!directory.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }

    QFile collection(directory.filePath(QStringLiteral("shipped.qrc")));
    if (!collection.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(collection.fileName()));
        return 1;
    }
    QTextStream out(&collection);
    out << "<!-- Written by klaviatura-pixels when the program is built. -->\n"
           "<RCC>\n    <qresource prefix=\"" << Shipped::prefix << "\">\n";
    const auto write = [&](Shipped::Kind kind, int percent, const QImage &image) {
        const QString name = Shipped::name(kind, percent, image.size());
        if (image.format() != Shipped::format(kind)) {
            std::fprintf(stderr, "%s is drawn in format %d\n", qPrintable(name), image.format());
            return false;
        }
        QFile raw(directory.filePath(name));
        if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || raw.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
                != image.sizeInBytes()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(raw.fileName()));
            return false;
        }
        out << "        <file>" << name << "</file>\n";
        return true;
    };
    for (const qreal ratio : Artwork::shippedRatios) {
        const int percent = qRound(ratio * 100);
        if (!write(Shipped::Kind::Background, percent, Artwork::renderBackground(ratio)))
            return 1;
        for (const QSize size : Artwork::iconSizes(Artwork::windowIconSize))
            if (!write(Shipped::Kind::WindowIcon, percent,
                    Artwork::renderIcon(
                        Artwork::paintWindowIcon, Artwork::windowIconSize, size * ratio, ratio)))
                return 1;
    }
    out << "    </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok && collection.flush() ? 0 : 1;
}
