// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program.h"

#include "letters/unit1.h"
#include "pictures/pictures.h"
#include "zones/unit2.h"

#include <QGuiApplication>
#include <QIcon>

using namespace Qt::StringLiterals;

Program::Program()
    : m_form1(std::make_unique<TForm1>(m_drag))
{
    QGuiApplication::setWindowIcon(Pictures::applicationIcon());
    // Lets the desktop find the entry, and so the icon, that belong to the program's windows.
    QGuiApplication::setDesktopFileName(u"io.github.klaviatura.klaviatura"_s);
    // One icon for both windows, so each of its sizes is drawn once.
    const QIcon windowIcon = Pictures::windowIcon();
    m_form1->setWindowIcon(windowIcon);
    m_form1->show();
    m_form2 = new TForm2(m_drag, m_form1.get());
    m_form2->setWindowIcon(windowIcon);
    m_form1->setNextTask(m_form2);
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
