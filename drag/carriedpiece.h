// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// What a drag shows of itself: the piece being carried, drawn half-transparent just above the point
// where the finger or the pointer holds it, so that a finger does not hide it, and a frame round
// the target that would take it there. A pointer's cursor is all a pupil saw before, and on a touch
// screen or a classroom board it is nowhere near the hand.
//
// It draws on a see-through sheet laid over the window the point is in, which lets the mouse
// through and is left out of the window's scrolling; a window it leaves keeps nothing of it.
class CarriedPiece : public QObject
{
    Q_OBJECT

public:
    explicit CarriedPiece(QObject *parent = nullptr);
    ~CarriedPiece() override;

    enum class Hold { Pointer, Finger };

    // Takes up source's looks as they are now, held as hold says; nothing is drawn until the first
    // follow().
    void carry(QWidget *source, Hold hold);
    // The piece is held at pos of window (nullptr: over none of the program's windows), and target,
    // a widget of that window, would take it there (nullptr: nothing would).
    void follow(QWidget *window, QPoint pos, QWidget *target);
    // Only the target is marked: the windowing system's drag and drop draws the piece itself.
    void markOnly(QWidget *window, QWidget *target);
    // Nothing is carried any more; nothing of it stays on the screen.
    void putDown();

    bool isCarrying() const { return !m_look.isNull(); }
    // Whether widget is one of the sheets the piece is drawn on.
    bool isSheet(const QObject *widget) const;

    // The piece's looks, drawn as they appear under the finger, at the source's pixel ratio.
    QPixmap look() const { return m_look; }
    // Where the piece is drawn in the window it is held over, relative to the point held: the
    // point lies lift() below the middle of its lower edge.
    QRect placeAround(QPoint pos) const;
    int lift() const { return m_lift; }

    // Where each drawing stands in the window's coordinates, empty when it is not drawn.
    QRect pieceRect() const { return m_pieceRect; }
    QRect markRect() const { return m_markRect; }
    QWidget *window() const { return m_window; }

    // How far above the held point the piece's lower edge stands, in pixels: clear of the tip of
    // the pointer's arrow, and of a child's fingertip, whose pad reaches about this far above the
    // point the screen takes for the touch.
    static constexpr int pointerLift = 6;
    static constexpr int fingerLift = 28;
    // How opaque the piece is drawn: the keys under it still show through.
    static constexpr qreal opacity = 0.7;

private:
    class Sheet;

    Sheet *sheetFor(QWidget *window);
    void show(QWidget *window, QRect piece, QRect mark);

    QPixmap m_look;
    int m_lift = pointerLift;
    // Not QPointer<Sheet>: a sheet being destroyed, no longer a Sheet, is still asked of.
    std::vector<QPointer<QObject>> m_sheets;
    QPointer<QWidget> m_window;
    QRect m_pieceRect;
    QRect m_markRect;
};
