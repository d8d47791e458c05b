// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

// What a screen reader is told beyond what Qt's accessibility tells it. On a desktop Qt's bridge
// carries the announcer's note, and the screen reader reads a window's title as it is activated,
// so there is nothing more to tell. In the browser Qt 6.8's bridge gives the page an element for
// each button, text and description, but tells the screen reader of no change: the page's live
// region (an element of index.html) is told instead, which the browser reads out wherever its
// own focus is: within the page that stays on the window, whichever element has Qt's.
namespace ScreenReader {

// An announcement of the window's announcer, as its note is given it.
void tell(const QString &text);

// A window is being shown, made for the screen already but not yet on it.
void shown(QWidget *window);

// A window became the active one.
void activated(const QWidget *window);

// Called as a window is made. In the browser, where Qt tells the screen reader nothing of the
// keyboard focus, each element the focus comes to is then told as a desktop's screen reader reads
// it: the list it is in, as the focus comes into that list, its name and its description; unless
// the program's own announcement at the same time says it.
void followFocus();

} // namespace ScreenReader
