#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture on a window: drawn at its own size from the top-left corner, or scaled to the box
// (stretch). A see-through picture lets whatever lies beneath show wherever it has the colour of
// its bottom-left pixel.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // A null image empties the box.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    void setSeeThrough(bool seeThrough);
    bool isSeeThrough() const { return m_seeThrough; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void prepare();

    QImage m_picture;
    QPixmap m_shown; // m_picture with its see-through colour cleared
    bool m_stretch = false;
    bool m_seeThrough = false;
};
