// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>

class QAccessibleInterface;

class Announcer;
class QScreen;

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

    // The accessible interface Qt's factory gives a window; the program installs it.
    static QAccessibleInterface *accessibleInterface(const QString &className, QObject *object);

    // Whether the program runs on a Wayland compositor, which keeps the windows' places and
    // states to itself.
    static bool onWayland();

    // The surface the elements are placed on, in client coordinates.
    QWidget *client() const { return m_client; }

    // Places the outer frame at framePos and gives the window a client area of clientSize, where
    // the screen's available area has room for them; on a smaller screen the window is fitted into
    // that area (fitInto), now and again once the window system tells the real frame. Whenever a
    // screen's area changes, or the window goes to another screen, a window still where it was
    // fitted is fitted again from its given place and size; one the pupil moved or sized is left
    // as they made it unless part of it now lies off every screen's area, and then it moves (or
    // shrinks) just enough to lie within its screen's.
    void setFormGeometry(QPoint framePos, QSize clientSize);

    /* widget is a child of client() */
    void alignToClient(QWidget *widget);

    // Shows the window and brings it to the front, activated and in its normal state, also when
    // it was minimised or closed while minimised. Where a Wayland compositor has not made a window
    // on the screen active soon after it was asked (weston lets no program activate a window of
    // its own), the window is taken off the screen and shown again, which such a compositor
    // activates, at a place of its choosing.
    void bringToFront();

    // Whether the window is leaving the screen only to come back at once, in bringToFront: what
    // it holds stays as it is.
    bool isReappearing() const { return m_reappearing; }

    // The window's task, as its instruction says it. Screen readers are told it with the window's
    // hint as the window first comes up (Orca 48 reads no window's description then, and Orca 43
    // would read it before the hint); once the pupil has heard that, as they press a key in the
    // window or leave it, the window is described by its task, which Orca 43 reads as the window
    // comes up again, and either reads as the pupil asks where they are.
    void setTask(const QString &task) { m_task = task; }
    QString task() const { return m_task; }
    void taskTold() { m_taskTold = true; }
    QString description() const;

    // Tells screen readers of what just happened in this window (see Announcer), and what that
    // was, last.
    void announce(const QString &text);
    QString announcement() const;
    // While one lives, what its window announces is told as one announcement, as it ends.
    class OneAnnouncement
    {
    public:
        explicit OneAnnouncement(FormWindow *form);
        ~OneAnnouncement();
        OneAnnouncement(const OneAnnouncement &) = delete;
        OneAnnouncement &operator=(const OneAnnouncement &) = delete;

    private:
        QPointer<Announcer> m_announcer;
    };

protected:
    // Minimising a window takes the windows it owns off the screen with it; restoring it brings
    // them back as they were.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // How far the frame is fitted to the screen: at its given place and size with the frame the
    // windows were designed for, then with the frame the window system reports, then left alone
    // (the pupil may move and size it as they like).
    enum class Fit { Designed, AwaitingFrame, Done };

    void windowStateChanged(Qt::WindowState state);
    void takeOwnedAlong(bool minimised);
    void fitToScreen();
    void fitToFrame();
    void refit();
    // Whether the window is still where the program last fitted it.
    bool wherePlaced() const;
    bool frameKnown() const;
    bool framedByCompositor() const;
    QMargins frameMargins() const;
    void watchScreen(QScreen *screen);
    void updateExtent();
    void setExtent(QSize extent);
    void fitAligned();

    QWidget *m_client;
    Announcer *m_announcer;
    QRect m_given; // the client area's size with the frame's place on the screen
    QPoint m_placed; // where the frame was last fitted to
    QSize m_fitted; // and the size the window was given then
    Fit m_fit = Fit::Designed;
    bool m_hiddenWithOwner = false;
    bool m_behindOwner = false; // back with its owner, which comes in front of it once it is shown
    QDeadlineTimer m_justMinimised; // running from a minimising on Wayland until told inactive
    bool m_reappearing = false;
    QList<QPointer<QWidget>> m_aligned;
    QSize m_extent;
    QString m_task;
    bool m_taskTold = false;
};

// The frame moved up and left just enough to lie within area, but never past its top or left
// edge; a frame larger than area in a direction takes area's extent in it.
QRect fitInto(QRect outer, const QRect &area);
