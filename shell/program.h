// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draglayer.h"

#include <QString>
#include <QStringView>

#include <memory>

class TForm1;
class TForm2;

// The running program: the drag layer both windows share, the first window, which is the main
// one and shown at once, and the second window, created hidden and brought up by "Далее".
class Program
{
public:
    Program();
    ~Program();

    TForm1 *form1() const { return m_form1.get(); }
    TForm2 *form2() const { return m_form2; }
    DragLayer &drag() { return m_drag; }

private:
    DragLayer m_drag;
    std::unique_ptr<TForm1> m_form1;
    TForm2 *m_form2; // owned by the first window, so it has no task-bar entry of its own
};

// The name the desktop shows for the program: its file name without the directory and without
// everything from the first "." on, every letter after the first in lower case.
QString taskbarName(QStringView programPath);
