// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/picturebox.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QPainter>

namespace {

// Qt tells every widget of a window that has come to another screen, whose ratio may be the same;
// from Qt 6.6 on it also tells them when their screen changes its ratio.
bool mayChangeRatio(QEvent::Type type)
{
    switch (type) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        return true;
    default:
        return false;
    }
}

// The same picture is often shown by many boxes (a shape on every key that carries it): each
// picture is made ready for painting once, the see-through colour cleared where it must be.
// Images, not pixmaps, so that what is kept for the whole run needs no windowing system to go.
QImage shownFor(const QImage &picture, bool seeThrough)
{
    static QHash<std::pair<qint64, bool>, QImage> ready;
    const std::pair key(picture.cacheKey(), seeThrough);
    if (const auto found = ready.constFind(key); found != ready.cend())
        return *found;

    QImage shown = picture;
    if (seeThrough) {
        shown = picture.convertToFormat(QImage::Format_ARGB32);
        const QRgb clear = shown.pixel(0, shown.height() - 1);
        for (int y = 0; y < shown.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if (line[x] == clear)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        shown.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    ready.insert(key, shown);
    return shown;
}

// A picture stretched over a box of size device pixels, drawn once for every box of that size
// that shows it. Drawn whole and then copied, it looks the same whatever part of the box is
// painted again: Qt's smooth scaling of a part, under a clip, is a pixel off here and there from
// the same part of the whole (a carried piece passing over a box paints parts of it again).
QImage stretchedFor(const QImage &shown, QSize device)
{
    static QHash<std::pair<qint64, std::pair<int, int>>, QImage> ready;
    const std::pair key(shown.cacheKey(), std::pair(device.width(), device.height()));
    if (const auto found = ready.constFind(key); found != ready.cend())
        return *found;
    QImage stretched(device, QImage::Format_ARGB32_Premultiplied);
    stretched.fill(Qt::transparent);
    QPainter painter(&stretched);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(stretched.rect(), shown);
    painter.end();
    ready.insert(key, stretched);
    return stretched;
}

// Screen readers call a picture a picture, not a blank stretch of the window. A picture without a
// name, the background, is decoration, and they pass over it.
class PictureInterface : public QAccessibleWidget
{
public:
    explicit PictureInterface(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->accessibleName().isEmpty())
            state.invisible = true;
        return state;
    }
};

} // namespace

QAccessibleInterface *PictureBox::accessibleInterface(const QString &className, QObject *object)
{
    if (className == u"PictureBox" && object->isWidgetType())
        return new PictureInterface(static_cast<QWidget *>(object));
    return nullptr;
}

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{ }

void PictureBox::setSource(Source source)
{
    m_source = std::move(source);
    invalidate();
}

const QImage &PictureBox::picture() const
{
    ensure();
    return m_picture;
}

void PictureBox::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void PictureBox::setSeeThrough(bool seeThrough)
{
    if (m_seeThrough == seeThrough)
        return;
    m_seeThrough = seeThrough;
    invalidate();
}

bool PictureBox::event(QEvent *event)
{
    if (mayChangeRatio(event->type()) && m_source
        && !qFuzzyCompare(m_picture.devicePixelRatio(), devicePixelRatioF()))
        invalidate();
    return QWidget::event(event);
}

void PictureBox::invalidate()
{
    m_stale = true;
    m_picture = QImage();
    m_shown = QImage();
    update();
}

void PictureBox::ensure() const
{
    if (!m_stale)
        return;
    m_stale = false;
    m_picture = m_source ? m_source(devicePixelRatioF()) : QImage();
    m_shown = m_picture.isNull() ? QImage() : shownFor(m_picture, m_seeThrough);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    ensure();
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    if (m_stretch) {
        const qreal ratio = devicePixelRatioF();
        QImage stretched = stretchedFor(m_shown, (QSizeF(size()) * ratio).toSize());
        stretched.setDevicePixelRatio(ratio);
        painter.drawImage(0, 0, stretched);
    } else {
        painter.drawImage(0, 0, m_shown);
    }
}
