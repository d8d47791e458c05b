// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QWidget>

class QAccessibleInterface;

// Tells screen readers what just happened in a window: a piece lifted, dropped or put back, the
// verdict of a check. It draws nothing; to a screen reader it is a status line of the window with
// a notification in it.
//
// Qt's accessibility has no announcement event everywhere the program runs (Qt 6.4 has none), and
// Orca reads out only some of what Qt's AT-SPI bridge sends (as Orca 43 was seen to): it passes
// over a label's name change and speaks only the focused element's changes. What
// it does speak wherever the focus is are notifications that are shown (the bridge sends
// "object:state-changed:showing" for a widget that is shown, and Orca's default script speaks a
// notification's name then); inside a status line it speaks just the text, without calling it a
// notification. So every announcement gives the notification its text as its name and tells
// screen readers that it is shown afresh.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    // The accessible interfaces Qt's factory gives the status line and its note; the program
    // installs it.
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

    void announce(const QString &text);
    // What is announced from gather() to its release() is told as one announcement as the last
    // release comes, its parts in their order. A screen reader reads the note as it comes to the
    // news that it was shown, and of several told at once would hear only the last.
    void gather();
    void release();

    // The text of the latest announcement.
    QString text() const;

protected:
    // The window closed or minimised: what was said is not said again as it comes back.
    void hideEvent(QHideEvent *event) override;

private:
    void tell(const QString &text);

    QWidget *m_note;
    int m_gathering = 0;
    QStringList m_gathered;
};
