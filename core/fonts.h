// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// The families of the windows whose faces are missing, or do not draw every Russian letter as
// they are really drawn: a system may give a face of another family in their place, or one
// whose character map promises letters that it draws as boxes (Windows' GDI does).
QStringList missingFaces();

// Whether the font draws each of the characters, each as a shape of its own: where its face has
// none, Qt draws a box or nothing, the same for every character it lacks.
bool drawsEachApart(const QFont &font, QStringView characters);

// Says once on stderr, when a face the windows are set in is missing or cannot draw every Russian
// letter, what would bring it; then the windows show whatever the system finds.
void warnOfMissingFaces();

// What brings the faces of the families back, as this system has them (faceadvice_<system>.cpp):
// the Debian packages to install on Linux, the program's own folder on Windows.
QString adviceFor(const QStringList &families);

} // namespace Fonts
