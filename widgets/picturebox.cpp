// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/picturebox.h"

#include "core/drawings.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>

namespace {

// Qt tells every widget of a window that has come to another screen, whose ratio may be the same;
// a Qt that has DevicePixelRatioChange also tells them when their screen changes its ratio.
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

// The picture with its see-through colour, that of its bottom-left pixel, cleared.
QImage cleared(const QImage &picture)
{
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = shown.pixel(0, shown.height() - 1);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (line[x] == clear)
                line[x] = qRgba(0, 0, 0, 0);
    }
    shown.convertTo(QImage::Format_ARGB32_Premultiplied);
    return shown;
}

// The same picture is often shown by many boxes (a shape on every key that carries it): a picture
// that is kept is made see-through once, and kept too. One that only this box holds is not kept
// twice.
QImage seeThrough(QImage picture)
{
    if (picture.isDetached())
        return cleared(picture);
    const QString key = Drawings::key(u"see-through",
        (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize(), picture.devicePixelRatio(),
        QString::number(picture.cacheKey()));
    return Drawings::findOrMake(key, [&picture] { return cleared(picture); });
}

// A picture stretched over a box of this size, drawn once for every box of that size that shows
// it. Drawn whole and then copied, it looks the same whatever part of the box is painted again:
// Qt's smooth scaling of a part, under a clip, is a pixel off here and there from the same part of
// the whole (a carried piece passing over a box paints parts of it again).
QImage stretchedFor(const QImage &shown, QSize size, qreal ratio)
{
    const QString key
        = Drawings::key(u"stretched", size, ratio, QString::number(shown.cacheKey()));
    return Drawings::findOrMake(key, [&] {
        QImage stretched((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(stretched.rect(), shown);
        painter.end();
        stretched.setDevicePixelRatio(ratio);
        return stretched;
    });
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

QImage PictureBox::picture() const
{
    ensure();
    if (m_seeThrough && !m_shown.isNull())
        return m_source(m_shown.devicePixelRatio());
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
        && !qFuzzyCompare(m_shown.devicePixelRatio(), devicePixelRatioF()))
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
    QImage picture = m_source ? m_source(devicePixelRatioF()) : QImage();
    m_shown = m_seeThrough && !picture.isNull() ? seeThrough(std::move(picture)) : picture;
    m_picture = m_seeThrough ? QImage() : picture;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    ensure();
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    Drawings::fitToRatio(painter);
    if (m_stretch) {
        painter.drawImage(0, 0, stretchedFor(m_shown, size(), devicePixelRatioF()));
    } else {
        painter.drawImage(0, 0, m_shown);
    }
}
