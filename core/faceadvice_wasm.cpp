// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

using namespace Qt::StringLiterals;

// In the browser the program carries its faces inside itself: only its build can leave them out.
QString Fonts::adviceFor(const QStringList &families)
{
    return u"the faces of %1 were left out of the program as it was built"_s.arg(
        families.join(u" and "_s));
}
