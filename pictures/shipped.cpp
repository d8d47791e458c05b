// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shipped.h"

#include <QByteArray>
#include <QResource>

// The resources that klaviatura-pixels draws and rcc packs into this library as "shipped". Asking
// for them by name also keeps the linker from leaving them out of the program. Outside any
// namespace, as Qt's macro must be.
static void registerShipped()
{
    Q_INIT_RESOURCE(shipped);
}

namespace {

void release(void *bytes)
{
    delete static_cast<QByteArray *>(bytes);
}

} // namespace

namespace Shipped {

QImage unpack(Kind kind, qreal devicePixelRatio, QSize pixels)
{
    registerShipped();
    const int percent = qRound(devicePixelRatio * 100);
    if (!qFuzzyCompare(percent / 100.0, devicePixelRatio) || pixels.isEmpty())
        return {};
    const QResource resource(prefix.toString() + u'/' + name(kind, percent, pixels));
    const qint64 size = qint64(pixels.width()) * pixels.height() * 4;
    if (!resource.isValid() || resource.uncompressedSize() != size)
        return {};
    // The image reads the unpacked bytes where they are, and lets them go with its last copy.
    auto *bytes = new QByteArray(resource.uncompressedData());
    if (bytes->size() != size) {
        delete bytes;
        return {};
    }
    QImage image(reinterpret_cast<const uchar *>(bytes->constData()), pixels.width(),
        pixels.height(), pixels.width() * 4, format(kind), release, bytes);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace Shipped
