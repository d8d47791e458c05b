// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/narration.h"

#include "core/spoken.h"
#include "widgets/formwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

// Turns the steps of a keyboard drag into sentences for screen readers. Each element's speech
// functions are kept under its address and called only as a step is told, so the words can follow
// what the element holds at that moment. Most steps choose a text and pass it to announce(), which
// finds the window to say it in; dropOf() and carrying() only return theirs. A drop thus takes two
// calls: dropOf() before it, dropped() after.
void Narration::setSpeech(const QWidget *element, Speech speech)
{
    m_speech.insert(element, std::move(speech));
}

void Narration::forget(const QObject *element)
{
    m_speech.remove(element);
}

void Narration::lifted(const QWidget *source) const
{
    // An element with no speech set yields a Speech of empty functions, so each is tested before
    // it is called; the empty text that results is left unsaid by announce().
    const Speech speech = m_speech.value(source);
    announce(source, speech.lifted ? speech.lifted() : QString());
}

QString Narration::dropOf(const QWidget *source, const QWidget *target) const
{
    const Speech carried = m_speech.value(source);
    const Speech place = m_speech.value(target);
    const QString piece = carried.carried ? carried.carried() : QString();
    // With nothing carried, the target's own content decides the words: a target holding "Ж" is
    // told as cleared, one holding nothing as already empty.
    if (piece.isEmpty()) {
        const QString held = place.carried ? place.carried() : QString();
        return held.isEmpty() ? Spoken::alreadyEmpty : Spoken::cleared;
    }
    return Spoken::droppedOn(piece, place.place ? place.place() : QString());
}

void Narration::dropped(const QWidget *target, const QString &drop) const
{
    announce(target, drop);
}

void Narration::refused(const QWidget *target) const
{
    announce(target, Spoken::refused);
}

void Narration::cancelled(const QWidget *where) const
{
    announce(where, Spoken::cancelled);
}

QString Narration::carrying(const QWidget *source, bool refusedHere) const
{
    if (refusedHere)
        return Spoken::refusedHere;
    const Speech speech = m_speech.value(source);
    return Spoken::carrying(speech.carried ? speech.carried() : QString());
}

void Narration::carried(const QWidget *where, const QWidget *source) const
{
    announce(where, carrying(source, false));
}

void Narration::noneLeft(const QWidget *where, const QString &noneLeft) const
{
    announce(where, noneLeft);
}

void Narration::hint(const QWidget *window, const QString &hint) const
{
    announce(window, hint);
}

void Narration::firstFocus(const QWidget *element, const QString &list) const
{
    // As a screen reader reads it: a button by its caption.
    QAccessibleInterface *read
        = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(element));
    QStringList parts = {list, read ? read->text(QAccessible::Name) : element->accessibleName(),
        read ? read->text(QAccessible::Description) : element->accessibleDescription()};
    // Empty parts go before the join, or stray commas would be read: a list "A", a name "B" and no
    // description give "A, B".
    parts.removeAll(QString());
    announce(element, parts.join(u", "_s));
}

void Narration::edge(const QWidget *where, Edge edge) const
{
    switch (edge) {
    case Edge::RowStart:
        announce(where, Spoken::rowStart);
        break;
    case Edge::RowEnd:
        announce(where, Spoken::rowEnd);
        break;
    case Edge::Top:
        announce(where, Spoken::topRow);
        break;
    case Edge::Bottom:
        announce(where, Spoken::bottomRow);
        break;
    }
}

void Narration::announce(const QWidget *where, const QString &text)
{
    if (!where || text.isEmpty())
        return;
    auto *form = qobject_cast<FormWindow *>(where->window());
    // A step in a window that is closed is told in one that is still there.
    if (form && !form->isVisible()) {
        // The search does not stop at the first match, so the last visible form in the list
        // speaks; with none visible, form stays null and nothing is said.
        form = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<FormWindow *>(window); open && open->isVisible())
                form = open;
    }
    if (form)
        form->announce(text);
}
