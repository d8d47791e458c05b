// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/narration.h"

#include "core/spoken.h"
#include "widgets/formwindow.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

// A second call for the same element replaces its speech. The callables are stored, not their
// words, so each announcement asks for the text of that moment.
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
    // An element with no speech set yields a default Speech whose functions are empty. Calling an
    // empty std::function would throw, hence the test before each call.
    const Speech speech = m_speech.value(source);
    announce(source, speech.lifted ? speech.lifted() : QString());
}

QString Narration::dropOf(const QWidget *source, const QWidget *target) const
{
    const Speech carried = m_speech.value(source);
    const Speech place = m_speech.value(target);
    const QString piece = carried.carried ? carried.carried() : QString();
    // A source that carries nothing is told as clearing, whatever the target's place is called.
    if (piece.isEmpty())
        return Spoken::cleared;
    return Spoken::droppedOn(piece, place.place ? place.place() : QString());
}

// The play passes a guarded target, null if the drop destroyed it; announce() then says nothing.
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
    // A refusal replaces the carried piece's words, so the source's speech is not consulted.
    if (refusedHere)
        return Spoken::refusedHere;
    const Speech speech = m_speech.value(source);
    return Spoken::carrying(speech.carried ? speech.carried() : QString());
}

void Narration::noEmptyKey(const QWidget *where) const
{
    announce(where, Spoken::noEmptyKey);
}

void Narration::hint(const QWidget *window, const QString &hint) const
{
    announce(window, hint);
}

void Narration::firstFocus(const QWidget *element) const
{
    const QString description = element->accessibleDescription();
    announce(element,
        description.isEmpty() ? element->accessibleName()
                              : element->accessibleName() + u", "_s + description);
}

void Narration::announce(const QWidget *where, const QString &text)
{
    if (!where || text.isEmpty())
        return;
    // A widget outside any FormWindow gives null here, and the text is dropped without looking for
    // another window.
    auto *form = qobject_cast<FormWindow *>(where->window());
    // A step in a window that is closed is told in one that is still there.
    if (form && !form->isVisible()) {
        form = nullptr;
        // With several visible forms the last one listed is used; with none, form stays null and
        // nothing is told.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *open = qobject_cast<FormWindow *>(window); open && open->isVisible())
                form = open;
    }
    if (form)
        form->announce(text);
}
