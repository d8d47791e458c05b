// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/drawings.h"

#include <QCoreApplication>
#include <QHash>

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
