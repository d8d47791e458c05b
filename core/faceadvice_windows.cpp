// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

using namespace Qt::StringLiterals;

// On Windows the program carries its faces, in the folder "fonts" beside klaviatura.exe.
QString Fonts::adviceFor(const QStringList &families)
{
    return u"the faces of %1 come with the program, in the folder \"fonts\" beside "
           "klaviatura.exe: installing the program again brings them back"_s.arg(
               families.join(u" and "_s));
}
