// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the application icon for the desktop's icon theme, at build time: a PNG for every size
// asked for and an SVG for the scalable one, all from the program's own drawing.
//
//     klaviatura-icontheme <theme directory> <icon name> <size>...
//
// fills <theme directory>/<size>x<size>/apps/<icon name>.png and .../scalable/apps/<icon name>.svg.

#include "pictures/artwork.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include <cstdio>

namespace {

bool writePng(const QString &theme, const QString &name, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    if (!QDir().mkpath(folder))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const qreal scale = qreal(size) / Artwork::applicationIconSize.width();
    painter.scale(scale, scale);
    Artwork::paintApplicationIcon(painter);
    painter.end();
    return image.save(QStringLiteral("%1/%2.png").arg(folder, name));
}

bool writeSvg(const QString &theme, const QString &name)
{
    const QString folder = theme + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(folder))
        return false;
    QSvgGenerator svg;
    svg.setFileName(QStringLiteral("%1/%2.svg").arg(folder, name));
    svg.setSize(Artwork::applicationIconSize);
    svg.setViewBox(QRect(QPoint(0, 0), Artwork::applicationIconSize));
    svg.setTitle(QStringLiteral("Клавиатура"));
    svg.setDescription(QStringLiteral("A blue globe resting on an open hand"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    Artwork::paintApplicationIcon(painter);
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <theme directory> <icon name> <size>...\n", argv[0]);
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int size = QByteArray(argv[i]).toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", argv[i]);
            return 2;
        }
        if (!writePng(theme, name, size)) {
            std::fprintf(stderr, "cannot write the %d pixel icon into %s\n", size, argv[1]);
            return 1;
        }
    }
    if (!writeSvg(theme, name)) {
        std::fprintf(stderr, "cannot write the scalable icon into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
