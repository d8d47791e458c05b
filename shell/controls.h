#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QPushButton;
class QWidget;

// Small builders for the elements the two windows are made of, so that each window's layout reads
// as a list of elements with their places, fonts and colours.
namespace Controls {

inline constexpr QColor navy {0x00, 0x00, 0x80};
inline constexpr QColor red {0xFF, 0x00, 0x00};
inline constexpr QColor blue {0x00, 0x00, 0xFF};
inline constexpr QColor green {0x00, 0x80, 0x00};

// A see-through label at a fixed place.
QLabel *label(
    QWidget *parent, const QString &name, const QRect &geometry, const QFont &font, QColor colour);

// A push button that never takes the keyboard focus: a key cap, or the first window's check button.
QPushButton *speedButton(QWidget *parent, const QString &name, const QRect &geometry);

// A push button that takes the focus and answers Space and Enter while it has it.
QPushButton *bitButton(QWidget *parent, const QString &name, const QRect &geometry,
    const QString &caption, const QFont &font, QColor colour);

void setTextColour(QWidget *widget, QColor colour);

// Sizes the label to its text on one line, growing to the right from its left edge; an empty label
// keeps the size of one space.
void fitToText(QLabel *label);

} // namespace Controls
