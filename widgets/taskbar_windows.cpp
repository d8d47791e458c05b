// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/taskbar.h"

#include <QWindow>

#include <windows.h>

// Windows gives every window a task-bar button but those another window owns, and keeps an owned
// window above its owner for good, hidden with it. Qt makes the window of a widget with a parent
// one that the parent's window owns; the program's second window is owned instead by a window of
// its own that never shows: no button of its own, and above none of the pupil's windows.
namespace Taskbar {

namespace {

QWindow *hiddenOwner()
{
    static QWindow *const owner = [] {
        // Never shown, and so never minimised or closed: it lives as long as the program.
        auto *window = new QWindow;
        window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window->create();
        return window;
    }();
    return owner;
}

} // namespace

void prepare()
{
    hiddenOwner();
}

void leaveOff(QWindow *window)
{
    QWindow *owner = hiddenOwner();
    // Qt tells Windows the owner again from the window's transient parent as it shows it.
    window->setTransientParent(owner);
    SetWindowLongPtrW(
        reinterpret_cast<HWND>(window->winId()), GWLP_HWNDPARENT, LONG_PTR(owner->winId()));
}

} // namespace Taskbar
