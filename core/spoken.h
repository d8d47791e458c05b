// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/fingers.h"
#include "core/keyboardgrid.h"

#include <QString>

// Everything a screen reader says of the two windows, in Russian. A slot is named by its key's
// place, never by the key's character, and a target says which finger its shape marks, never
// whether that finger is the key's own: those are the answers the pupil is to find.
namespace Spoken {

// Characters and keys.

// A character of the keyboard: "буква А", "цифра 1", "точка".
QString character(QChar character);
// The word a key is called by: its letter or digit itself, or the name of its sign ("точка").
QString keyWord(QChar character);

// Both windows.

// The description of the message that tells the check's verdict.
extern const QString message;
// The first window's verdict that opens «Далее», with how to go on: "<verdict>. теперь можно
// нажать «Далее»: Tab и пробел".
QString withNextOpen(const QString &verdict);
// A character lifted by the keyboard: "буква Ж взята", "плюс взят", "тире взято".
QString liftedCharacter(QChar character);
// A piece named with a feminine word, such as "фигура", lifted: "<piece> взята".
QString lifted(const QString &piece);
// An empty key lifted, which clears the key it is put on.
extern const QString emptyKeyLifted;
// What a piece was put down on a place as: "Ж — на десятую клавишу третьего ряда"; the place
// as a drop goes to it.
QString droppedOn(const QString &piece, const QString &place);
// An empty key's piece put down on a key that held something, and on one that held nothing.
extern const QString cleared;
extern const QString alreadyEmpty;
// The lift ended with nothing changed: put down (Esc), or refused by the place it was put on.
extern const QString cancelled;
extern const QString refused;
// Said of a place while a piece is carried: what is carried (an empty key when piece is empty),
// or that the place refuses it.
QString carrying(const QString &piece);
extern const QString refusedHere;
// Said when an arrow key, Home or End finds the focus already at the end it goes to.
extern const QString rowStart;
extern const QString rowEnd;
extern const QString topRow;
extern const QString bottomRow;
// Said when the keyboard looks for a key that holds nothing and finds none, in each window.
extern const QString noEmptyKey;
extern const QString noKeyWithoutShape;
// How the keyboard plays each window, said once as it first comes up and again on F1.
extern const QString firstWindowHint;
extern const QString secondWindowHint;

// The lists a screen reader is given of the keys and the palettes: a row of keys ("третий ряд"),
// the letters of a row of the second window ("буквы третьего ряда"), the first window's palette
// and the second's.
QString rowName(int row);
QString lettersOfRow(int row);
extern const QString letterPalette;
extern const QString shapePalette;

// The first window's slots: "десятая клавиша", in the list of its row; a slot as a drop goes to it,
// "десятую клавишу третьего ряда"; what a slot holds ("пусто" when nothing); what it carries to
// another (its character's key word, nothing when empty); and its lift.
QString slotName(const Keyboard::Key &key);
QString slotPlace(const Keyboard::Key &key);
QString slotContents(const QString &caption);
QString slotCarries(const QString &caption);
QString slotLifted(const QString &caption);

// The second window.

extern const QString hands;
extern const QString handsDescription;
// The finger a shape marks: "мизинец левой руки".
QString finger(Shapes::Hand hand, Shapes::Finger finger);
// A shape of the palette: the digit that chooses it, and its finger: "1 — мизинец левой руки".
QString paletteShape(Shapes::Hand hand, Shapes::Finger finger);
// The shape of a finger as a lifted piece: "фигура мизинца левой руки".
QString fingersShape(Shapes::Hand hand, Shapes::Finger finger);
QString shape(Shapes::Shape shape);
// A target: "клавиша Ж"; a target with no shape on it; where a drop puts a shape: "клавишу Ж",
// "клавишу с точкой".
QString targetName(const Keyboard::Key &key);
extern const QString noShape;
QString targetPlace(const Keyboard::Key &key);

} // namespace Spoken
