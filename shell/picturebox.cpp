#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{ }

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    prepare();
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

void PictureBox::prepare()
{
    if (m_picture.isNull()) {
        m_shown = QPixmap();
    } else if (m_seeThrough) {
        QImage image = m_picture.convertToFormat(QImage::Format_ARGB32);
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
