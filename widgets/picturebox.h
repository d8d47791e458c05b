// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QAccessibleInterface;

// A picture on a window: drawn at its own size from the top-left corner, or scaled to the box
// (stretch). A see-through picture lets whatever lies beneath show wherever it has the colour of
// its bottom-left pixel.
//
// The box does not hold a bitmap of its own making: it asks its source for the picture rendered
// at the device pixel ratio of the screen it is on, and asks again when it comes to a screen of
// another ratio, so that the picture is never drawn from fewer pixels than the screen shows.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    // The accessible interface Qt's factory gives a picture box; the program installs it.
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

    // Renders the picture for a device pixel ratio: an image with that ratio set, at least as many
    // pixels as its size in logical pixels times the ratio. Called once when set and once for each
    // change of the box's ratio; a source whose pictures are costly keeps them for each ratio.
    using Source = std::function<QImage(qreal devicePixelRatio)>;

    explicit PictureBox(QWidget *parent = nullptr);

    // An empty source empties the box. The source is asked when the picture is first needed, to
    // be painted or read, so that a box on a hidden window draws nothing at start-up.
    void setSource(Source source);
    // The source's picture for the ratio the box is shown at; null while the box is empty. A
    // see-through box keeps only what it shows, and asks its source again.
    QImage picture() const;

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    void setSeeThrough(bool seeThrough);
    bool isSeeThrough() const { return m_seeThrough; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void invalidate();
    void ensure() const;

    Source m_source;
    // Made from the source when first needed after a change: the picture and what is shown of
    // it, the same image but in a see-through box, where it has its see-through colour cleared.
    mutable QImage m_picture;
    mutable QImage m_shown;
    mutable bool m_stale = false;
    bool m_stretch = false;
    bool m_seeThrough = false;
};
