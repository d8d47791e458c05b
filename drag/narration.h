// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What screen readers are told of the keyboard's play, in the words of the spoken texts: each step
// is announced through the announcer of the window it happens in. A window tells how each of its
// elements is to be spoken of; the play says only what happened.
class Narration
{
public:
    // How an element is spoken of when the keyboard lifts it or drops something on it.
    struct Speech
    {
        std::function<QString()> lifted; // a source lifted: "буква Ж взята"
        std::function<QString()> carried; // what a source carries: "Ж"; nothing, when empty
        std::function<QString()> place; // a target, as a drop on it is told: "на <place>"
    };
    void setSpeech(const QWidget *element, Speech speech);
    void forget(const QObject *element);

    void lifted(const QWidget *source) const;
    // What a drop of source on target is told as, in the words of before the drop (a slot dropped
    // on itself holds the same after it); told by dropped() once the drop is done.
    QString dropOf(const QWidget *source, const QWidget *target) const;
    void dropped(const QWidget *target, const QString &drop) const;
    void refused(const QWidget *target) const;
    void cancelled(const QWidget *where) const;
    // What is said of a place while source is carried: what it is, or that the place refuses it.
    QString carrying(const QWidget *source, bool refusedHere) const;
    // What source carries, told where the pupil is: as a window comes in with it, or after a
    // button's click that left it lifted.
    void carried(const QWidget *where, const QWidget *source) const;
    // The keyboard found no target that holds nothing: noneLeft, in the words of where's window.
    void noneLeft(const QWidget *where, const QString &noneLeft) const;
    void hint(const QWidget *window, const QString &hint) const;
    // The first element a window's keyboard focuses, with the list it is in: "первый ряд, первая
    // клавиша, пусто". Orca 43, when it is slow to answer the window's first key (Qt then goes on
    // without its answer), presents that key only after the focus has moved, takes the new focus
    // as its own in silence and says nothing of it. When Orca answers in time it says the element
    // itself, and it is heard twice.
    void firstFocus(const QWidget *element, const QString &list) const;
    // An arrow key, Home or End that found the focus at the end it goes to already.
    enum class Edge { RowStart, RowEnd, Top, Bottom };
    void edge(const QWidget *where, Edge edge) const;

private:
    static void announce(const QWidget *where, const QString &text);

    QHash<const QObject *, Speech> m_speech;
};
