// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/shipped.h"

#include "core/sidethread.h"
#include "pictures/artwork.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>

#include <future>
#include <memory>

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

// Unpacking the background takes 1 to 4 ms at the usual ratios, most of it the kernel handing out
// fresh pages for its pixels. So it begins on a thread of its own for the primary screen's ratio as
// soon as the application knows its screens, while the windows are being built, and the first
// paint finds it ready. Like the pictures' caches, this belongs to the main thread; the unpacking
// thread has only its own ratio and the resources.
struct Early
{
    qreal devicePixelRatio = 0;
    std::future<QImage> background;
    std::unique_ptr<SideThread> thread;
};
Early early;

// The thread is done before the application is.
void endEarly()
{
    if (early.thread)
        early.thread->join();
    early = {};
}

void beginEarly()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const qreal ratio = screen->devicePixelRatio();
    early.devicePixelRatio = ratio;
    auto unpack = std::make_shared<std::packaged_task<QImage()>>([ratio] {
        return Shipped::unpack(Shipped::Kind::Background, ratio, Artwork::backgroundSize * ratio);
    });
    early.background = unpack->get_future();
    early.thread = std::make_unique<SideThread>([unpack] { (*unpack)(); });
    qAddPostRoutine(endEarly);
}

} // namespace

// Called as each application is made, once its screens are known.
Q_COREAPP_STARTUP_FUNCTION(beginEarly)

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

QImage background(qreal devicePixelRatio)
{
    if (early.background.valid()) {
        QImage image = early.background.get();
        if (qFuzzyCompare(early.devicePixelRatio, devicePixelRatio))
            return image;
    }
    return unpack(Kind::Background, devicePixelRatio, Artwork::backgroundSize * devicePixelRatio);
}

} // namespace Shipped
