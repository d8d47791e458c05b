// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

class QAccessibleInterface;

class QWidget;

// A see-through label whose text is clipped by the label's edges only, not by its line box: the
// breve of "Й" reaches above the line, and a top margin in the label keeps it whole.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A push button that lets go when its window leaves the screen: a window minimised while the mouse
// button is held on it never hears of the release, and the button would come back pressed, or
// pointed at where the pointer has long left it.
//
// It shows each look the style drew for it before: a caption in a large face takes far longer to
// lay out and draw than its finished pixels take to copy. The style draws a look the first time it
// is shown; the button keeps it among the program's drawings (Drawings) once that paint is over,
// under all that the look depends on, so that buttons that look alike, as the key caps do, share
// it.
class Button : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // Keeps a look the button is about to take, in an active window or another, with the focus or
    // without, the pointer away from it, over it or pressing it: the frame that shows it then
    // draws from what is kept.
    enum class Pointer { Away, Over, Pressing };
    void keepLook(bool activeWindow, bool focused, Pointer pointer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // All that a look depends on.
    struct LookInputs
    {
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QString text;
        qint64 icon = 0;
        QSize iconSize;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QSize size;
        qreal ratio = 1;
        qint64 palette = 0;
        QPalette::ColorGroup colours = QPalette::Active;
        QFont font;
        int dpi = 96; // logical dots per inch: the size a face given in points is drawn at
        quint64 style = 0; // a number of the style's own (see styleNumber in controls.cpp)
        bool operator==(const LookInputs &other) const;
    };

    // The key under which the look the option gives is kept.
    QString lookOf(const QStyleOptionButton &option) const;
    void keep(const QStyleOptionButton &option);

    // The look being drawn to be kept, while it is.
    const QStyleOptionButton *m_keeping = nullptr;
};

// A key cap of the drawn keyboard: a button that never takes the focus and does nothing when
// pressed. Screen readers pass over it: what a pupil works with lies on top of it.
class KeyCap : public Button
{
    Q_OBJECT

public:
    explicit KeyCap(QWidget *parent = nullptr);

    // The accessible interface Qt's factory gives a key cap; the program installs it.
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);
};

// Small builders for the elements the two windows are made of, so that each window's layout reads
// as a list of elements with their places, fonts and colours.
namespace Controls {

inline constexpr QColor navy {0x00, 0x00, 0x80};
inline constexpr QColor red {0xFF, 0x00, 0x00};
inline constexpr QColor blue {0x00, 0x00, 0xFF};
inline constexpr QColor green {0x00, 0x80, 0x00};

// A see-through label at a fixed place.
CaptionLabel *label(
    QWidget *parent, const QString &name, const QRect &geometry, const QFont &font, QColor colour);

// A push button that only the pointer presses: it never takes the keyboard focus (the first
// window's check button).
QPushButton *pointerButton(QWidget *parent, const QString &name, const QRect &geometry);

// A key cap of the keyboard at its place.
KeyCap *keyCap(QWidget *parent, const QString &name, const QRect &geometry);

// A push button that takes the focus and answers Space and Enter while it has it.
QPushButton *focusButton(QWidget *parent, const QString &name, const QRect &geometry,
    const QString &caption, const QFont &font, QColor colour);

void setTextColour(QWidget *widget, QColor colour);

// The margins that bring the whole ink of text inside a label of the given font drawn from its
// top-left corner (a face may draw some glyphs beyond the box of their line).
QMargins overshoot(const QFont &font, const QString &text);

// How far the highest of the keyboard's characters reaches above the box of its line in the font
// (the breve of "Й", in a face that draws it high). Labels that show those characters one each
// all move down by that much, so that every character stays whole and on the line of the others.
int lineOvershoot(const QFont &font);

// Sizes the label to its text on one line, growing to the right from its left edge; an empty label
// keeps the size of one space.
void fitToText(QLabel *label);

// Writes a check's verdict into a message label, sized to it. Screen readers hear of every verdict,
// one that repeats the label's text too: a label tells them of a text that changed only.
void showMessage(QLabel *label, const QString &text);

} // namespace Controls
