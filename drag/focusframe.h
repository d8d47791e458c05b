// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

// A frame drawn around an element for the pupil who plays with the keyboard: a solid one around
// the element that has the focus, a dashed one around the piece that is lifted. It lies above the
// element's neighbours and lets the mouse through.
class FocusFrame : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Focus, Lifted };

    // Dark enough against the pale background and the grey key caps: about 7:1 against white and
    // 6:1 against the key caps, where 3:1 is asked of a focus indicator.
    static constexpr QColor colour {0xA0, 0x00, 0x6E};
    static constexpr int width = 3; // pixels of the frame's line
    static constexpr int margin = 3; // pixels between the element and the frame's outer edge

    explicit FocusFrame(Kind kind);

    // Shows the frame around element, on element's parent; hides it for nullptr.
    void frame(QWidget *element);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
