// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The windows are laid out for "Comic Sans MS", "MS Sans Serif" and "Arial" with Cyrillic, which a
// Linux desktop does not have. These stand in for them with families that Debian ships, chosen for
// letters a Russian pupil knows from the keyboard and the primer, so the program looks the same on
// every machine. Heights are em heights in pixels.
namespace Fonts {

// The friendly hand of the instructions, tiles, slots, letters and buttons ("Comic Sans MS"):
// Cantarell, open and round, with the Russian printed forms (Д and Л on feet and with flat tops,
// т, п and и as in a primer) and Й and Ё inside the line at every size the windows use.
QFont rounded(int pixelSize, QFont::Weight weight = QFont::Normal);
// The plain face of the window and of the second window's texts ("MS Sans Serif").
QFont plain(int pixelSize, QFont::Weight weight = QFont::Normal);

// Says once on stderr which Debian font packages to install when a face the windows are set in is
// missing or cannot draw every Russian letter; then the windows show whatever the system finds.
void warnOfMissingFaces();

} // namespace Fonts
