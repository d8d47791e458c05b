// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/shapes.h"
#include "drag/keyboardplay.h"
#include "drag/pieces.h"
#include "widgets/formwindow.h"
#include "zones/zoneboard.h"

#include <array>

class PictureBox;
class ShapePicture;
class QLabel;
class QPushButton;

// The second window: the finger-zone task. The pupil drags the shapes of the palette onto the
// lettered keys, one shape for the finger that types each key, and presses "Проверка".
class TForm2 : public FormWindow, private DropHandler
{
    Q_OBJECT

public:
    explicit TForm2(Pieces &pieces, KeyboardPlay &keyboard, QWidget *parent = nullptr);

    // Brings the window to the front as the task begins, "Проверка" focused, so that Enter
    // checks the board at once: also when it comes back after being closed with the focus on a
    // shape.
    void showTask();

    const ZoneBoard &board() const { return m_board; }

    // Handlers. The drag handlers serve every target alike: told what is dragged, and the drop the
    // target's key.
    bool Image31DragOver(QWidget *source) const;
    void Image10DragDrop(const Keyboard::Key &key, QWidget *source);
    void BitBtn1Click();

private:
    // A drag over a target, or a drop on it, runs that target's handler.
    bool dragOver(const QWidget *target, QWidget *source) const override;
    void dragDrop(const QWidget *target, QWidget *source) override;

    void createPalette(Pieces &pieces, KeyboardPlay &keyboard);
    void createKeyCaps();
    void createTargets(Pieces &pieces, KeyboardPlay &keyboard);
    void createLetters(Pieces &pieces, KeyboardPlay &keyboard);
    // What screen readers are told when the keyboard lifts the picture: the shape it carries.
    static KeyboardPlay::Speech shapeSpeech(const ShapePicture *picture);
    void showTarget(int key);
    void showMessage();

    ZoneBoard m_board;

    PictureBox *Image1;
    QLabel *label1;
    PictureBox *Image11;
    QLabel *Label48;
    QPushButton *BitBtn1;
    std::array<ShapePicture *, Shapes::kindCount> m_palette {}; // in palette order
    std::array<ShapePicture *, Keyboard::keyCount> m_targets {}; // in key order
    std::array<QLabel *, Keyboard::keyCount> m_letters {}; // in key order
};
