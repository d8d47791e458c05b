// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/fonts.h"

using namespace Qt::StringLiterals;

// On Linux the faces are the system's, from Debian's packages.
QString Fonts::adviceFor(const QStringList &families)
{
    QStringList packages;
    for (const QString &family : families)
        packages.append(family == u"Cantarell" ? u"fonts-cantarell"_s : u"fonts-liberation2"_s);
    return u"install them: apt install %1"_s.arg(packages.join(u' '));
}
