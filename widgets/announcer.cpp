// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/announcer.h"

#include "widgets/screenreader.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The note inside the status line: a widget of its own class, so screen readers are told its role.
class Note : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

} // namespace

QAccessibleInterface *Announcer::accessibleInterface(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == u"Announcer")
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == u"Note")
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
    , m_note(new Note(this))
{
    // Shown, so that its note can be, but a single transparent pixel in the corner: the pupil sees
    // the same things happen on the board.
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    m_note->setObjectName(QStringLiteral("announcement"));
    m_note->setGeometry(0, 0, 1, 1);
    m_note->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_note->hide();
}

void Announcer::announce(const QString &text)
{
    if (m_gathering > 0)
        m_gathered.append(text);
    else
        tell(text);
}

void Announcer::gather()
{
    ++m_gathering;
}

void Announcer::release()
{
    if (m_gathering == 0 || --m_gathering > 0 || m_gathered.isEmpty())
        return;
    const QString text = m_gathered.join(u". ");
    m_gathered.clear();
    tell(text);
}

void Announcer::tell(const QString &text)
{
    m_note->setAccessibleName(text);
    ScreenReader::tell(text);
    if (m_note->isHidden()) {
        m_note->show();
    } else if (m_note->isVisible()) {
        // Screen readers hear of it as of a note shown afresh. The note stays on: a widget shown
        // under the pointer makes Qt ask the windowing system where the pointer is.
        QAccessibleEvent event(m_note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

void Announcer::hideEvent(QHideEvent *event)
{
    // A note that is shown again with its window is told to screen readers again.
    m_note->hide();
    QWidget::hideEvent(event);
}

QString Announcer::text() const
{
    return m_note->accessibleName();
}

#include "announcer.moc"
