// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The windows are laid out for "Comic Sans MS", "MS Sans Serif" and "Arial" with Cyrillic, which a
// Linux desktop does not have. These stand in for them with families that Debian ships with
// Cyrillic (fonts-comfortaa and fonts-liberation2), so the program looks the same on every machine.
// Heights are em heights in pixels.
namespace Fonts {

// The rounded hand of the instructions, tiles, slots, letters and buttons ("Comic Sans MS").
QFont rounded(int pixelSize, QFont::Weight weight = QFont::Normal);
// The plain face of the window and of the second window's texts ("MS Sans Serif").
QFont plain(int pixelSize, QFont::Weight weight = QFont::Normal);
// The face of the "." tile ("Arial", whose metrics Liberation Sans shares).
QFont dotTile(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace Fonts
