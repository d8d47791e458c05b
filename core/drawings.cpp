// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/drawings.h"

#include <QCoreApplication>
#include <QHash>
#include <QPaintEngine>
#include <QTransform>

namespace {

// Made with the first drawing kept and let go of as the application ends, so that no image
// outlives what it was drawn for.
QHash<QString, QImage> *kept = nullptr;

void letGo()
{
    delete kept;
    kept = nullptr;
}

} // namespace

namespace Drawings {

QString key(QStringView name, QSize size, qreal devicePixelRatio, QStringView more)
{
    QString key = name.toString() + u':' + QString::number(size.width()) + u'x'
        + QString::number(size.height()) + u'@' + QString::number(devicePixelRatio);
    if (!more.isEmpty()) {
        key += u':';
        key += more;
    }
    return key;
}

void fitToRatio(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    const qreal ratio
        = engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatio() : 1;
    if (ratio >= 1 || ratio <= 0)
        return;
    // A Qt that brings the painter to the device's ratio itself (6.8 does) leaves nothing to do.
    const QTransform placed = painter.deviceTransform();
    if (qAbs(placed.m11() - ratio) < 1e-9)
        return;
    // The painter has come to the widget's place in the device at 1:1; at the device's ratio that
    // place lies nearer the corner, and everything is drawn smaller about it.
    painter.setWorldTransform(
        QTransform(ratio, 0, 0, ratio, placed.dx() * (ratio - 1), placed.dy() * (ratio - 1)));
}

QImage find(const QString &key)
{
    return kept ? kept->value(key) : QImage();
}

void keep(const QString &key, const QImage &drawing)
{
    if (!QCoreApplication::instance())
        return;
    if (!kept) {
        kept = new QHash<QString, QImage>;
        qAddPostRoutine(letGo);
    }
    kept->insert(key, drawing);
}

} // namespace Drawings
