// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

// A top-level window of the program: a title bar with the system menu, minimise and close but no
// maximise, a sizing border, and a client area on which the elements stand at fixed places. When
// the client area is smaller than the elements reach, scroll bars come up and the elements scroll;
// the scroll range follows the elements as they change size. Widgets aligned to the client fill it
// (the larger of the viewport and the scroll range), scroll with it and do not count in the range.
class FormWindow : public QScrollArea
{
    Q_OBJECT

public:
    // parent: the window this one belongs to (it then has no task-bar entry of its own).
    explicit FormWindow(QWidget *parent = nullptr);

    // The surface the elements are placed on, in client coordinates.
    QWidget *client() const { return m_client; }

    // Places the outer frame at framePos and gives the window a client area of clientSize.
    void setFormGeometry(QPoint framePos, QSize clientSize);

    /* widget is a child of client() */
    void alignToClient(QWidget *widget);

    // Shows the window and brings it to the front, activated; a minimised window stays minimised.
    void bringToFront();

    // How far the elements reach to the right and down, the aligned widgets not counted.
    QSize extent() const { return m_extent; }

protected:
    // Minimising a window takes the windows it owns off the screen with it; restoring it brings
    // them back as they were.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateExtent();
    void setExtent(QSize extent);
    void fitAligned();

    QWidget *m_client;
    bool m_hiddenWithOwner = false;
    QList<QPointer<QWidget>> m_aligned;
    QSize m_extent;
};
