// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/spoken.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace Spoken {

namespace {

// Builds the Russian phrases spoken for the two windows out of word tables and short functions
// that feed one another. Rows and columns count from 1, so the tables are read at the number less
// one. Russian changes a word's ending with its role, which is why the same row, place or finger
// is stored in more than one form. The phrase functions keep no state: a piece and a place are
// worded separately and then joined by droppedOn or carrying.
constexpr std::array<std::u16string_view, Keyboard::rowCount> rows
    = {u"первый ряд", u"второй ряд", u"третий ряд", u"четвёртый ряд"};
constexpr std::array<std::u16string_view, Keyboard::rowCount> ofRows
    = {u"первого ряда", u"второго ряда", u"третьего ряда", u"четвёртого ряда"};
// Thirteen entries, as the longest row of the keyboard has 13 keys.
constexpr std::array<std::u16string_view, 13> places
    = {u"первая", u"вторая", u"третья", u"четвёртая", u"пятая", u"шестая", u"седьмая", u"восьмая",
        u"девятая", u"десятая", u"одиннадцатая", u"двенадцатая", u"тринадцатая"};
// The same, as a drop goes to the place: "на десятую".
constexpr std::array<std::u16string_view, 13> toPlaces
    = {u"первую", u"вторую", u"третью", u"четвёртую", u"пятую", u"шестую", u"седьмую", u"восьмую",
        u"девятую", u"десятую", u"одиннадцатую", u"двенадцатую", u"тринадцатую"};
// This checks the size of the table, not its words: an array given too few words would still
// compile and leave empty views at its end.
static_assert(std::all_of(Keyboard::keys.begin(), Keyboard::keys.end(),
                  [](const Keyboard::Key &key) { return key.column <= int(places.size()); }),
    "every key's place in its row has a name");

// A finger's name, and the same name as a figure's: "мизинец", "фигура мизинца".
struct FingerWords
{
    std::u16string_view name;
    std::u16string_view ofFinger;
};

// The views point to string literals, which live as long as the program, so the result may be kept
// after the call.
FingerWords fingerWords(Shapes::Finger finger)
{
    switch (finger) {
    case Shapes::Finger::Index:
        return {u"указательный палец", u"указательного пальца"};
    case Shapes::Finger::Middle:
        return {u"средний палец", u"среднего пальца"};
    case Shapes::Finger::Ring:
        return {u"безымянный палец", u"безымянного пальца"};
    case Shapes::Finger::Little:
        return {u"мизинец", u"мизинца"};
    }
    // Reached only by a value outside the enumeration; both names are then empty.
    return {};
}

// The leading space belongs to the result, so callers append it directly: "мизинец" becomes
// "мизинец левой руки".
QString ofHand(Shapes::Hand hand)
{
    return hand == Shapes::Hand::Left ? u" левой руки"_s : u" правой руки"_s;
}

} // namespace

// Letters and digits get their class word in front; what is left goes to keyWord, so '+' gives
// "плюс" with no class word.
QString character(QChar character)
{
    if (character.isLetter())
        return u"буква "_s + character;
    if (character.isDigit())
        return u"цифра "_s + character;
    return keyWord(character);
}

// Letters and digits fall to the default and come back as they are. A new sign on the keyboard
// needs a case here and in targetPlace, or it is passed on as a bare character.
QString keyWord(QChar character)
{
    switch (character.unicode()) {
    case u'-':
        // As Orca calls the key when it is pressed.
        return u"тире"_s;
    case u'+':
        return u"плюс"_s;
    case u'.':
        return u"точка"_s;
    case u'\\':
        return u"обратная косая черта"_s;
    default:
        return character;
    }
}

// The extern declaration in the header gives this constant and those below external linkage; a
// namespace-level const would otherwise be local to this file.
const QString message = u"итог проверки"_s;

QString withNextOpen(const QString &verdict)
{
    return verdict + u". Теперь можно нажать «Далее»: Tab и пробел"_s;
}

// The participle agrees with the spoken noun: 'Ж' is "буква Ж", hence "взята", while '+' takes the
// masculine "взят" and '-' the neuter "взято". The call is qualified because the parameter hides
// the function of the same name.
QString liftedCharacter(QChar character)
{
    // The names of the signs are feminine but for "плюс" and "тире".
    const QString word = Spoken::character(character);
    if (character == u'+')
        return word + u" взят"_s;
    if (character == u'-')
        return word + u" взято"_s;
    return word + u" взята"_s;
}

QString lifted(const QString &piece)
{
    return piece + u" взята"_s;
}

const QString emptyKeyLifted
    = u"взята пустая клавиша — это ластик: положи её на клавишу, и та станет пустой"_s;

// The place must be in the accusative to follow "на", as slotPlace and targetPlace word it;
// slotName and targetName would be ungrammatical here.
QString droppedOn(const QString &piece, const QString &place)
{
    return piece + u" — на "_s + place;
}

const QString cleared = u"клавиша очищена"_s;
const QString alreadyEmpty = u"клавиша и так пуста"_s;

const QString cancelled = u"отменено, ничего не изменилось"_s;
const QString refused = u"сюда нельзя, ничего не изменилось"_s;

// An empty piece stands for the eraser, which matches slotCarries giving an empty string for an
// empty slot.
QString carrying(const QString &piece)
{
    return u"в руках: "_s + (piece.isEmpty() ? u"ластик"_s : piece);
}

const QString refusedHere = u"сюда нельзя"_s;
const QString rowStart = u"начало ряда"_s;
const QString rowEnd = u"конец ряда"_s;
const QString topRow = u"это верхний ряд"_s;
const QString bottomRow = u"это нижний ряд"_s;
const QString noEmptyKey = u"пустых клавиш не осталось"_s;
const QString noKeyWithoutShape = u"клавиш без фигуры не осталось"_s;
const QString firstWindowHint
    = u"Page Down — к пустой клавише; набери на ней букву, цифру или знак; пробел — взять и "
      u"положить; «Проверка» — Tab после клавиш; F6 — в другое окно; F1 — повторить"_s;
// The digits named here are fixed text, while paletteShape takes its digit from Shapes::number:
// the two must agree.
const QString secondWindowHint
    = u"Page Down — к клавише без фигуры; набери на ней цифру пальца, слева направо: 1 — мизинец "
      u"левой руки, 8 — мизинец правой; Tab — к фигурам и их цифрам; пробел — взять и положить; "
      u"«Проверка» — Tab после букв; F6 — в другое окно; F1 — повторить"_s;

// The row must lie between 1 and Keyboard::rowCount, as the index is not checked: row 3 reads
// entry 2, "третий ряд".
QString rowName(int row)
{
    return QStringView(rows[std::size_t(row - 1)]).toString();
}

QString lettersOfRow(int row)
{
    return u"буквы "_s + QStringView(ofRows[std::size_t(row - 1)]).toString();
}

const QString letterPalette = u"буквы и знаки"_s;
const QString shapePalette = u"фигуры пальцев"_s;

QString slotName(const Keyboard::Key &key)
{
    return QStringView(places[std::size_t(key.column - 1)]).toString() + u" клавиша"_s;
}

// For the key Ж, row 3 and column 10, entries 9 and 2 are read, giving "десятую клавишу третьего
// ряда". It names the place alone, so the key's character is not given away.
QString slotPlace(const Keyboard::Key &key)
{
    return u"%1 клавишу %2"_s.arg(QStringView(toPlaces[std::size_t(key.column - 1)]),
        QStringView(ofRows[std::size_t(key.row - 1)]));
}

// A caption of one character is named by its class; a longer one is taken as ready wording and
// returned unchanged. The empty case comes first, as it has a word of its own.
QString slotContents(const QString &caption)
{
    if (caption.isEmpty())
        return u"пусто"_s;
    return caption.size() == 1 ? character(caption.front()) : caption;
}

// An empty caption passes through unchanged, and carrying then reads it as the eraser.
QString slotCarries(const QString &caption)
{
    return caption.size() == 1 ? keyWord(caption.front()) : caption;
}

// Three outcomes by length: the eraser for an empty caption, an agreeing participle for one
// character, and the feminine "взята" for longer text.
QString slotLifted(const QString &caption)
{
    if (caption.isEmpty())
        return emptyKeyLifted;
    if (caption.size() == 1)
        return liftedCharacter(caption.front());
    return lifted(caption);
}

const QString hands = u"рисунок рук"_s;
const QString handsDescription = u"на каждом пальце нарисована его фигура"_s;

QString finger(Shapes::Hand hand, Shapes::Finger finger)
{
    return QStringView(fingerWords(finger).name).toString() + ofHand(hand);
}

// Spoken::finger is qualified because the parameter finger hides the function.
QString paletteShape(Shapes::Hand hand, Shapes::Finger finger)
{
    return QString::number(Shapes::number(hand, finger)) + u" — "_s + Spoken::finger(hand, finger);
}

// Uses the genitive form of the finger's name, since it follows "фигура"; the feminine noun also
// lets the result go straight to lifted.
QString fingersShape(Shapes::Hand hand, Shapes::Finger finger)
{
    return u"фигура "_s + QStringView(fingerWords(finger).ofFinger).toString() + ofHand(hand);
}

QString shape(Shapes::Shape shape)
{
    switch (shape) {
    case Shapes::Shape::Rhombus:
        return u"ромб"_s;
    case Shapes::Shape::Circle:
        return u"круг"_s;
    case Shapes::Shape::Square:
        return u"квадрат"_s;
    case Shapes::Shape::Triangle:
        return u"треугольник"_s;
    }
    return {};
}

QString targetName(const Keyboard::Key &key)
{
    return u"клавиша "_s + keyWord(key.character);
}

const QString noShape = u"нет фигуры"_s;

// The sign names from keyWord are nominative and would not fit after "с", so each sign's phrase is
// written out in the instrumental. Letters and digits do not change, and the default simply adds
// them: "клавишу Ж".
QString targetPlace(const Keyboard::Key &key)
{
    // A sign's key is the key with the sign: "на клавишу с точкой".
    switch (key.character) {
    case u'-':
        return u"клавишу с тире"_s;
    case u'+':
        return u"клавишу с плюсом"_s;
    case u'.':
        return u"клавишу с точкой"_s;
    case u'\\':
        return u"клавишу с обратной косой чертой"_s;
    default:
        return u"клавишу "_s + keyWord(key.character);
    }
}

} // namespace Spoken
