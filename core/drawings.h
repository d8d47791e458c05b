// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringView>

// The program's one cache of drawings: the pictures its boxes show and the looks its buttons
// keep, each under a key of one scheme: its name, its size in logical pixels and the pixel ratio
// it is drawn for, then whatever else it depends on ("see-through:337x153@2:…"). A drawing is
// kept from the first time a window draws it until the application ends; nothing is drawn ahead
// into it, and nothing of it outlives the application.
namespace Drawings {

QString key(QStringView name, QSize size, qreal devicePixelRatio, QStringView more = {});

// Qt's painter draws at a pixel ratio of 1 at the least: on a device of a lower ratio (a screen
// at 50 % or 75 %, a picture drawn for it) it draws everything at its full size, so that a
// picture shows its top-left part blown up, and a widget away from its window's top-left corner
// falls outside the part of the window it paints, where nothing of it shows. Everything that
// paints brings its painter to its device's ratio first, as Qt does from 1 up.
void fitToRatio(QPainter &painter);

// The drawing kept under key; a null image if there is none.
QImage find(const QString &key);
// Keeps drawing under key, in place of what was kept there; with no application, keeps nothing.
void keep(const QString &key, const QImage &drawing);

// The drawing kept under key, made by make and kept if there is none yet.
template<typename Make>
QImage findOrMake(const QString &key, Make make)
{
    QImage found = find(key);
    if (found.isNull()) {
        found = make();
        keep(key, found);
    }
    return found;
}

} // namespace Drawings
