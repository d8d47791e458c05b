// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/program.h"

#include "core/fonts.h"
#include "letters/unit1.h"
#include "pictures/pictures.h"
#include "widgets/controls.h"
#include "widgets/taskbar.h"
#include "zones/unit2.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

Program::Program()
    : m_form1(std::make_unique<TForm1>(m_pieces, m_keyboard))
    // One icon for both windows, so each of its sizes is drawn once.
    , m_windowIcon(Pictures::windowIcon())
    , m_preparation(m_form1.get())
{
    QGuiApplication::setApplicationName(taskbarName(QGuiApplication::applicationFilePath()));
    // Lets the desktop find the entry, and so the icon, that belong to the program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(KLAVIATURA_ID));
    m_form1->setWindowIcon(m_windowIcon);
    m_form1->setNextTask([this] { form2()->showTask(); });
    // At its own size: show() would make it fill the page in the browser.
    m_form1->setVisible(true);
    // Once the first window is there: a window made while the application has an icon is first
    // given that one, drawn in vain, and then its own.
    QGuiApplication::setWindowIcon(Pictures::applicationIcon());
    m_preparation.add([this] { form2(); });
    m_preparation.add([this] { prepareSecondWindow(); });
    m_preparation.add(&Taskbar::prepare);
    // Qt gives a window the application's icon when it makes it, before the window's own: drawn
    // now, it is ready when «Далее» makes the second window.
    m_preparation.add([] {
        const QIcon icon = QGuiApplication::windowIcon();
        for (const QSize size : icon.availableSizes())
            icon.pixmap(size);
    });
    // Whether the faces draw what the windows show is judged by drawing the letters, which the
    // first window's paint need not wait for: what is missing is said once it is up.
    m_preparation.add(&Fonts::warnOfMissingFaces);
}

TForm2 *Program::form2()
{
    if (!m_form2) {
        m_form2 = new TForm2(m_pieces, m_keyboard, m_form1.get());
        m_form2->setWindowIcon(m_windowIcon);
    }
    return m_form2;
}

// Draws the second window once off the screen, at its screen's pixel ratio: that makes every
// picture its boxes show, lays out and caches the glyphs of its texts and the looks of its key
// caps, so that showing it draws from what is ready. The drawing itself is thrown away.
void Program::prepareSecondWindow()
{
    TForm2 *window = form2();
    QImage scratch(window->size() * window->devicePixelRatioF(), QImage::Format_RGB32);
    scratch.setDevicePixelRatio(window->devicePixelRatioF());
    window->render(&scratch);
    // Qt tells screen readers of every widget the window shows, and makes each widget's
    // accessible interface to do so, whether a screen reader listens or not: made now, they are
    // there when the window comes up.
    QAccessible::queryAccessibleInterface(window);
    for (QWidget *widget : window->findChildren<QWidget *>())
        QAccessible::queryAccessibleInterface(widget);
    // The looks the buttons take as the window comes up, first inactive, then active with the
    // focus on the button that takes it ("Проверка", TForm2::showTask), while the first window
    // goes inactive. Only those looks are kept ahead: the key caps share theirs.
    using Pointer = Button::Pointer;
    for (Button *button : window->findChildren<Button *>()) {
        button->keepLook(false, false, Pointer::Away);
        button->keepLook(true, button->focusPolicy() != Qt::NoFocus, Pointer::Away);
    }
    // The first window's, active as the pupil works there, go inactive as the second comes up;
    // the one that takes the focus there, "Далее", is pressed and let go of first, and keeps the
    // pointer.
    for (Button *button : m_form1->findChildren<Button *>()) {
        if (button->window() != m_form1.get())
            continue;
        if (button->focusPolicy() == Qt::NoFocus) {
            button->keepLook(true, false, Pointer::Away);
            button->keepLook(false, false, Pointer::Away);
            // «Проверка», which the pointer presses: the first check after start would otherwise
            // have the style draw it pressed and then pointed at, a third of that check's time.
            // The key caps are pressed on no such path.
            if (!qobject_cast<KeyCap *>(button)) {
                button->keepLook(true, false, Pointer::Pressing);
                button->keepLook(true, false, Pointer::Over);
            }
            continue;
        }
        button->keepLook(true, true, Pointer::Pressing);
        button->keepLook(true, true, Pointer::Over);
        button->keepLook(false, false, Pointer::Over);
    }
}

Program::~Program() = default;

QString taskbarName(QStringView programPath)
{
    QStringView name = programPath;
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0)
        name = name.mid(slash + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    if (name.isEmpty())
        return {};
    return name.left(1).toString() + name.mid(1).toString().toLower();
}
