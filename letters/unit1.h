// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drag/pieces.h"
#include "letters/letterboard.h"
#include "letters/palette.h"
#include "widgets/formwindow.h"

#include <array>
#include <functional>

class KeyboardPlay;
class PictureBox;
class QLabel;
class QPushButton;

// The first window: the letter task. The pupil drags characters from the palette onto the blank
// keys, presses "Проверка", and once the board is right "Далее" leads to the next task.
class TForm1 : public FormWindow, private DropHandler
{
    Q_OBJECT

public:
    explicit TForm1(Pieces &pieces, KeyboardPlay &keyboard, QWidget *parent = nullptr);

    // Gives what "Далее" does: bring up the next task's window; asked each time it is pressed.
    void setNextTask(std::function<void()> nextTask) { m_nextTask = std::move(nextTask); }

    const LetterBoard &board() const { return m_board; }

    // Handlers. The drag handlers serve every slot alike: told what is dragged, and the drop the
    // slot's key.
    bool Label3DragOver(QWidget *source) const;
    void Label3DragDrop(const Keyboard::Key &key, QWidget *source);
    void SpeedButton1Click();
    void BitBtn2Click();

private:
    // A drag over a slot, or a drop on it, runs that slot's handler.
    bool dragOver(const QWidget *target, QWidget *source) const override;
    void dragDrop(const QWidget *target, QWidget *source) override;

    void createCheckButton();
    void createKeyCaps();
    void createLabels(Pieces &pieces, KeyboardPlay &keyboard);
    QLabel *createTile(const Palette::Tile &tile, Pieces &pieces, KeyboardPlay &keyboard);
    QLabel *createSlot(const Keyboard::Key &key, Pieces &pieces, KeyboardPlay &keyboard);
    void showSlot(int key);
    void showMessage();

    LetterBoard m_board;
    std::function<void()> m_nextTask;

    PictureBox *Image1;
    QPushButton *SpeedButton1;
    QLabel *label1;
    QLabel *Label94;
    QPushButton *BitBtn2;
    std::array<QLabel *, Keyboard::keyCount> m_slots {}; // in key order
};
