/*
 * Draws a picture that a callback supplies for the widget's current device pixel ratio. Setting
 * the source, or a screen event that leaves the image's ratio out of date, fetches the image anew;
 * that or a see-through change rebuilds the pixmap that painting draws. A change of stretch only
 * repaints, as scaling happens at paint time.
 */
#include "picturebox.h"

#include <QEvent>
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

} // namespace

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{ }

void PictureBox::setSource(Source source)
{
    m_source = std::move(source);
    fetch();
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
    prepare();
}

bool PictureBox::event(QEvent *event)
{
    // The ratio compared is the one the image carries: a source that leaves it at 1 on a screen of
    // ratio 2 is asked again at each such event.
    if (mayChangeRatio(event->type()) && m_source
        && !qFuzzyCompare(m_picture.devicePixelRatio(), devicePixelRatioF()))
        fetch();
    return QWidget::event(event);
}

void PictureBox::fetch()
{
    m_picture = m_source ? m_source(devicePixelRatioF()) : QImage();
    prepare();
}

void PictureBox::prepare()
{
    if (m_picture.isNull()) {
        m_shown = QPixmap();
    } else if (m_seeThrough) {
        // This format has the alpha that clearing needs and lets a scan line be read as QRgb.
        QImage image = m_picture.convertToFormat(QImage::Format_ARGB32);
        // Copied before the loop clears this very pixel; only exact matches are cleared, so a
        // neighbouring shade stays.
        const QRgb clear = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == clear)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        m_shown = QPixmap::fromImage(image);
    } else {
        m_shown = QPixmap::fromImage(m_picture);
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    if (m_stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_shown);
    } else {
        painter.drawPixmap(0, 0, m_shown);
    }
}
