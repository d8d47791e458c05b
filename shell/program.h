// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drag/draglayer.h"
#include "shell/accessibility.h"
#include "shell/idlework.h"

#include <QIcon>
#include <QString>
#include <QStringView>

#include <memory>

class TForm1;
class TForm2;

// The running program: its name on the desktop, the pieces both windows' drags share, with the
// pointer's drag and the keyboard's play of them, the first window, which is the main one and
// shown at once, and the second window, hidden until "Далее" brings it up.
//
// The first window is all that the first paint needs. The second window, its pictures and its
// glyphs are made after that paint, while the event loop has nothing else to do; whatever asks for
// the second window before then gets it made on the spot.
class Program
{
public:
    Program();
    ~Program();

    TForm1 *form1() const { return m_form1.get(); }
    TForm2 *form2();
    DragLayer &drag() { return m_drag; }
    KeyboardPlay &keyboard() { return m_keyboard; }

    // What is made after the first paint; done once the second window is ready to be shown.
    const IdleWork &preparation() const { return m_preparation; }

private:
    void prepareSecondWindow();

    // First, so that every widget the program makes has its own accessible interface.
    AccessibleInterfaces m_accessibleInterfaces;
    Pieces m_pieces;
    KeyboardPlay m_keyboard {m_pieces};
    DragLayer m_drag {m_pieces, m_keyboard};
    std::unique_ptr<TForm1> m_form1;
    QIcon m_windowIcon;
    TForm2 *m_form2 = nullptr; // owned by the first window, so it has no task-bar entry of its own
    IdleWork m_preparation;
};

// The name the desktop shows for the program: its file name without the directory and without
// everything from the first "." on, every letter after the first in lower case.
QString taskbarName(QStringView programPath);
