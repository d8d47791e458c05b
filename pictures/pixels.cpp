// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws, at build time, the pictures the program ships ready: the background and the window icon
// at each of the shipped ratios, as raw pixels, and an assembler file that puts them into the
// program with a table of what they are (read by pictures.cpp as ShippedImage).
//
//     klaviatura-pixels <directory>
//
// writes <directory>/shipped.S and the raw files it includes.

#include "pictures/artwork.h"

#include "core/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

// The kinds in the table; pictures.cpp reads the same numbers.
enum Kind { Background = 1, WindowIcon = 2 };

struct Written
{
    QString file;
    Kind kind;
    int ratioPercent;
    QImage image;
};

} // namespace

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

    QList<Written> written;
    for (const qreal ratio : Artwork::shippedRatios) {
        const int percent = qRound(ratio * 100);
        written.append({QStringLiteral("background-%1.raw").arg(percent), Background, percent,
            Artwork::renderBackground(ratio)});
        for (const QSize size : Artwork::iconSizes(Artwork::windowIconSize))
            written.append({QStringLiteral("window-icon-%1-%2.raw").arg(size.width()).arg(percent),
                WindowIcon, percent,
                Artwork::renderIcon(
                    Artwork::paintWindowIcon, Artwork::windowIconSize, size * ratio, ratio)});
    }

    QFile assembler(directory.filePath(QStringLiteral("shipped.S")));
    if (!assembler.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(assembler.fileName()));
        return 1;
    }
    QTextStream out(&assembler);
    out << "/* Written by klaviatura-pixels when the program is built. */\n"
           "    .section .data.rel.ro, \"aw\"\n"
           "    .balign 16\n"
           "    .globl klaviatura_shipped_images\n"
           "klaviatura_shipped_images:\n";
    for (int i = 0; i < written.size(); ++i) {
        const Written &w = written.at(i);
        out << "    .dc.a .Lpixels" << i << "\n    .long " << w.kind << ", " << w.ratioPercent
            << ", " << w.image.width() << ", " << w.image.height() << "\n";
    }
    out << "    .dc.a 0\n    .long 0, 0, 0, 0\n"
           "    .section .rodata\n";
    for (int i = 0; i < written.size(); ++i) {
        const Written &w = written.at(i);
        QFile raw(directory.filePath(w.file));
        if (!raw.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || raw.write(reinterpret_cast<const char *>(w.image.constBits()), w.image.sizeInBytes())
                != w.image.sizeInBytes()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(raw.fileName()));
            return 1;
        }
        out << "    .balign 64\n.Lpixels" << i << ":\n    .incbin \"" << raw.fileName() << "\"\n";
    }
    // The program's stack stays not executable.
    out << "    .section .note.GNU-stack, \"\", %progbits\n";
    return out.status() == QTextStream::Ok && assembler.flush() ? 0 : 1;
}
