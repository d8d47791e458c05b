// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/screenreader.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <emscripten/val.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace ScreenReader {

namespace {

// How long after the first window is shown Qt is asked for the windows' elements (see shown()).
constexpr int elementsDelay = 100; // ms

// The page's live region is a log: what is told comes as a line of its own, added after the
// others, so that the same words told twice are read twice. The lines stay (a few thousand
// characters in a whole play): Orca 48 reads a log out whole when its first lines are taken away.
void addLine(const QString &text)
{
    using emscripten::val;
    const val document = val::global("document");
    const val region = document.call<val>("getElementById", val("spoken"));
    if (region.isNull() || region.isUndefined())
        return;
    val line = document.call<val>("createElement", val("p"));
    line.set("textContent", text.toStdString());
    region.call<void>("appendChild", line);
}

// What the events being handled tell: the window that came in front, the element the focus came
// to, and the announcements. They go to the page as one line (Orca 48 passes over a second change
// of the region that comes just after the first), a moment after the first of them: Orca drops
// every line it has not read yet when it hears of a key press, and it may hear of the key that
// caused a line after Qt has handled it. Where the focus moves on meanwhile, only where it came
// last is told.
constexpr int lineDelay = 150; // ms
QString activatedTitle;
QPointer<QWidget> focusCame;
QStringList told;
bool lineComing = false;
// The list the focus was last told in: a list is named as the focus comes into it.
QString lastList;

// The element the focus came to, as a desktop's screen reader reads it; nothing where the
// program's announcements say where the focus went (the first Page Down of a window does).
QString focusText(const QStringList &announced)
{
    QWidget *focused = std::exchange(focusCame, nullptr);
    if (!focused || !focused->hasFocus())
        return {};
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(focused);
    if (!read)
        return {};
    const QString name = read->text(QAccessible::Name);
    QAccessibleInterface *parent = read->parent();
    const QString list = parent && parent->role() == QAccessible::List
        ? parent->text(QAccessible::Name)
        : QString();
    const bool newList = list != lastList;
    lastList = list;
    QStringList parts = {name, read->text(QAccessible::Description)};
    parts.removeAll(QString());
    const QString itself = parts.join(u", "_s);
    // A sentence of the announcements that ends with what is said of the element says it
    // already, as the first Page Down of a window does ("первый ряд, первая клавиша, пусто").
    for (const QString &text : announced)
        for (const QString &sentence : text.split(u". "_s))
            if (!itself.isEmpty() && sentence.endsWith(itself))
                return {};
    if (newList && !list.isEmpty())
        parts.prepend(list);
    return parts.join(u", "_s);
}

void sendLine()
{
    lineComing = false;
    const QStringList announced = std::exchange(told, {});
    QStringList parts = {std::exchange(activatedTitle, {}), focusText(announced)};
    parts += announced;
    parts.removeAll(QString());
    QString line;
    for (const QString &part : std::as_const(parts)) {
        if (!line.isEmpty())
            line += QStringView(u".!?:;").contains(line.back()) ? u" "_s : u". "_s;
        line += part;
    }
    if (!line.isEmpty())
        addLine(line);
}

void lineToCome()
{
    if (!lineComing && qApp) {
        lineComing = true;
        QTimer::singleShot(lineDelay, qApp, &sendLine);
    }
}

void focusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    focusCame = now;
    lineToCome();
}

} // namespace

void tell(const QString &text)
{
    if (text.isEmpty())
        return;
    told.append(text);
    lineToCome();
}

void shown(QWidget *)
{
    // Qt gives a screen reader the windows' elements only once it is asked to, through a hidden
    // English button ("Enable Screen Reader") it puts in each window as it makes it; a screen
    // reader would read that button out. It is hidden from screen readers here, before the page
    // is drawn with it, and pressed once the first window is on the screen: making the elements
    // for both windows' pieces takes the page a while, which the first window's paint does not
    // wait for. Once pressed Qt makes no more of them.
    using emscripten::val;
    const val host
        = val::global("document").call<val>("getElementById", val("qt-shadow-container"));
    if (host.isNull() || host.isUndefined() || host["shadowRoot"].isNull())
        return;
    const val buttons = host["shadowRoot"].call<val>(
        "querySelectorAll", val("button.hidden-visually-read-by-screen-reader"));
    const int count = buttons["length"].as<int>();
    for (int i = 0; i < count; ++i)
        buttons[i].call<void>("setAttribute", val("aria-hidden"), val("true"));
    if (count > 0 && qApp)
        QTimer::singleShot(elementsDelay, qApp, [button = buttons[0]] {
            if (button["isConnected"].as<bool>())
                button.call<void>("click");
        });
}

void activated(const QWidget *window)
{
    // The browser's screen reader reads the page's title, and of a window in it only what the
    // focus is in.
    if (!window)
        return;
    activatedTitle = window->windowTitle();
    lineToCome();
}

void followFocus()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

} // namespace ScreenReader
