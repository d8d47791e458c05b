// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/accessibility.h"

#include "drag/keyboardplay.h"
#include "widgets/announcer.h"
#include "widgets/controls.h"
#include "widgets/formwindow.h"
#include "widgets/picturebox.h"

#include <QAccessible>

namespace {

bool installed = false;

} // namespace

AccessibleInterfaces::AccessibleInterfaces()
{
    if (installed)
        return;
    installed = true;
    // Qt asks the factories in the reverse of the order they are installed in, for each class of
    // a widget from its own up to QObject, and takes the first interface it is given.
    QAccessible::installFactory(&FormWindow::accessibleInterface);
    QAccessible::installFactory(&Announcer::accessibleInterface);
    QAccessible::installFactory(&PictureBox::accessibleInterface);
    QAccessible::installFactory(&KeyCap::accessibleInterface);
    // Last, so asked first: a key cap, picture or label that is an element of a drag layer is
    // read as a piece the pupil lifts and drops, whatever else it is.
    QAccessible::installFactory(&KeyboardPlay::accessibleInterface);
}
