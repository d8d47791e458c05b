// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures/pictures.h"

#include "core/drawings.h"
#include "pictures/artwork.h"
#include "pictures/shipped.h"

#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace Pictures {

namespace {

using Artwork::Painting;

QImage render(
    QSize size, qreal devicePixelRatio, QImage::Format format, QColor ground, Painting paint)
{
    QImage image(size * devicePixelRatio, format);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(ground);
    QPainter painter(&image);
    Drawings::fitToRatio(painter);
    paint(painter);
    return image;
}

// An icon drawn from its vector painting at whatever size a window, a task bar or a menu asks
// for. The program shows its icons only where they have no disabled or selected look, so every
// mode and state looks alike.
class ArtworkIconEngine : public QIconEngine
{
public:
    ArtworkIconEngine(Painting paint, QSize size)
        : m_paint(paint)
        , m_size(size)
    { }

    QIconEngine *clone() const override { return new ArtworkIconEngine(m_paint, m_size); }
    QString key() const override { return QStringLiteral("klaviatura-artwork"); }

    // Its own size and the title bar's and task bar's smaller ones, each drawn afresh: a window
    // manager that takes every size offered, as X11 ones do, then shrinks none of them into a
    // blur. Every size offered is drawn when a window is first shown, so they are few.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return Artwork::iconSizes(m_size);
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(
            qreal(rect.width()) / m_size.width(), qreal(rect.height()) / m_size.height());
        m_paint(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Qt asks for a size and the ratio the pixmap is to be shown at. Up to Qt 6.7 the size is in
    // device pixels already; from Qt 6.8 on it is the icon's own size, in logical pixels, and the
    // pixmap returned is shown at its width over that size (a pixmap of the size given would be
    // shown at 1×, and blurred on a screen of 200 %).
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        const QSize pixels = (QSizeF(size) * scale).toSize();
#else
        const QSize pixels = size;
#endif
        for (const QPixmap &pixmap : std::as_const(m_pixmaps))
            if (pixmap.size() == pixels && qFuzzyCompare(pixmap.devicePixelRatio(), scale))
                return pixmap;
        QImage image = m_paint == Artwork::paintWindowIcon
            ? Shipped::unpack(Shipped::Kind::WindowIcon, scale, pixels)
            : QImage();
        if (image.isNull())
            image = Artwork::renderIcon(m_paint, m_size, pixels, scale);
        m_pixmaps.append(QPixmap::fromImage(image));
        return m_pixmaps.constLast();
    }

private:
    Painting m_paint;
    QSize m_size;
    QList<QPixmap> m_pixmaps;
};

} // namespace

QImage background(qreal devicePixelRatio)
{
    return Drawings::findOrMake(
        Drawings::key(u"background", Artwork::backgroundSize, devicePixelRatio), [=] {
            const QImage image = Shipped::background(devicePixelRatio);
            return image.isNull() ? Artwork::renderBackground(devicePixelRatio) : image;
        });
}

QImage hands(qreal devicePixelRatio)
{
    // Shown only see-through, which is what the box keeps: drawn afresh when it is asked for.
    return render(
        Artwork::handsSize, devicePixelRatio, QImage::Format_RGB32, Qt::white, Artwork::paintHands);
}

QImage shape(Shapes::Kind kind, qreal devicePixelRatio)
{
    return Drawings::findOrMake(
        Drawings::key(u"shape", QSize(Shapes::bitmapSize, Shapes::bitmapSize), devicePixelRatio,
            QString::number(int(kind))),
        [=] { return Shapes::bitmap(kind, devicePixelRatio); });
}

QIcon windowIcon()
{
    return QIcon(new ArtworkIconEngine(Artwork::paintWindowIcon, Artwork::windowIconSize));
}

QIcon applicationIcon()
{
    return QIcon(
        new ArtworkIconEngine(Artwork::paintApplicationIcon, Artwork::applicationIconSize));
}

} // namespace Pictures
