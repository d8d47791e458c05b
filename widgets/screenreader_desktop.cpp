// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/screenreader.h"

// Qt's own bridge tells the desktop's screen reader all of it.
namespace ScreenReader {

void tell(const QString &) { }

void shown(QWidget *) { }

void activated(const QWidget *) { }

void followFocus() { }

} // namespace ScreenReader
