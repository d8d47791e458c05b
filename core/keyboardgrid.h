// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <string_view>

// The drawn keyboard both exercises share: 46 keys in four staggered rows, the Russian ЙЦУКЕН
// letters with the digit row above them. This table is the only place that says where a key lies,
// which character belongs to it and which control of each window sits on it.
namespace Keyboard {

enum class Window { First, Second };

struct Key
{
    int row; // 1 to 4, from the top
    int column; // from 1, left to right
    char16_t character;
    std::string_view cap; // the key cap, named alike in both windows
    std::string_view slot; // first window: the label the pupil drops a character on
    std::string_view target; // second window: the picture the pupil drops a shape on
    std::string_view letter; // second window: the label that shows the character
};

inline constexpr int keySize = 49;
inline constexpr int keyPitch = 56;
inline constexpr int rowCount = 4;
// The second window draws the same keyboard this much higher up.
inline constexpr int secondWindowShift = 72;

// clang-format off
inline constexpr std::array<Key, 46> keys = {{
    {1,  1, u'1',  "SpeedButton35", "Label67", "Image44", "Label42"},
    {1,  2, u'2',  "SpeedButton36", "Label68", "Image45", "Label41"},
    {1,  3, u'3',  "SpeedButton37", "Label69", "Image46", "Label40"},
    {1,  4, u'4',  "SpeedButton38", "Label70", "Image47", "Label39"},
    {1,  5, u'5',  "SpeedButton39", "Label71", "Image48", "Label38"},
    {1,  6, u'6',  "SpeedButton40", "Label72", "Image49", "Label37"},
    {1,  7, u'7',  "SpeedButton41", "Label73", "Image50", "Label36"},
    {1,  8, u'8',  "SpeedButton42", "Label74", "Image51", "Label35"},
    {1,  9, u'9',  "SpeedButton43", "Label75", "Image52", "Label34"},
    {1, 10, u'0',  "SpeedButton44", "Label76", "Image53", "Label33"},
    {1, 11, u'-',  "SpeedButton45", "Label77", "Image54", "Label45"},
    {1, 12, u'+',  "SpeedButton46", "Label78", "Image55", "Label46"},
    {1, 13, u'\\', "SpeedButton47", "Label79", "Image56", "Label47"},

    {2,  1, u'Й', "SpeedButton12", "Label55", "Image32", "Label32"},
    {2,  2, u'Ц', "SpeedButton13", "Label56", "Image33", "Label31"},
    {2,  3, u'У', "SpeedButton14", "Label57", "Image34", "Label30"},
    {2,  4, u'К', "SpeedButton15", "Label58", "Image35", "Label29"},
    {2,  5, u'Е', "SpeedButton16", "Label59", "Image36", "Label28"},
    {2,  6, u'Н', "SpeedButton17", "Label60", "Image37", "Label27"},
    {2,  7, u'Г', "SpeedButton18", "Label61", "Image38", "Label26"},
    {2,  8, u'Ш', "SpeedButton19", "Label62", "Image39", "Label25"},
    {2,  9, u'Щ', "SpeedButton20", "Label63", "Image40", "Label24"},
    {2, 10, u'З', "SpeedButton21", "Label64", "Image41", "Label23"},
    {2, 11, u'Х', "SpeedButton22", "Label65", "Image42", "Label43"},
    {2, 12, u'Ъ', "SpeedButton34", "Label66", "Image43", "Label44"},

    {3,  1, u'Ф', "SpeedButton23", "Label20", "Image21", "Label21"},
    {3,  2, u'Ы', "SpeedButton24", "Label21", "Image22", "Label20"},
    {3,  3, u'В', "SpeedButton25", "Label22", "Image23", "Label9"},
    {3,  4, u'А', "SpeedButton26", "Label23", "Image24", "Label8"},
    {3,  5, u'П', "SpeedButton27", "Label24", "Image25", "Label7"},
    {3,  6, u'Р', "SpeedButton28", "Label3",  "Image26", "Label6"},
    {3,  7, u'О', "SpeedButton29", "Label5",  "Image27", "Label5"},
    {3,  8, u'Л', "SpeedButton30", "Label6",  "Image28", "Label4"},
    {3,  9, u'Д', "SpeedButton31", "Label7",  "Image29", "Label3"},
    {3, 10, u'Ж', "SpeedButton32", "Label8",  "Image30", "Label2"},
    {3, 11, u'Э', "SpeedButton33", "Label9",  "Image31", "Label22"},

    {4,  1, u'Я', "SpeedButton2",  "Label10", "Image10", "Label10"},
    {4,  2, u'Ч', "SpeedButton3",  "Label11", "Image12", "Label11"},
    {4,  3, u'С', "SpeedButton5",  "Label12", "Image13", "Label12"},
    {4,  4, u'М', "SpeedButton4",  "Label13", "Image14", "Label13"},
    {4,  5, u'И', "SpeedButton7",  "Label14", "Image15", "Label14"},
    {4,  6, u'Т', "SpeedButton6",  "Label15", "Image16", "Label15"},
    {4,  7, u'Ь', "SpeedButton9",  "Label16", "Image17", "Label16"},
    {4,  8, u'Б', "SpeedButton8",  "Label17", "Image18", "Label17"},
    {4,  9, u'Ю', "SpeedButton11", "Label18", "Image19", "Label18"},
    {4, 10, u'.', "SpeedButton10", "Label19", "Image20", "Label19"},
}};
// clang-format on

inline constexpr int keyCount = int(keys.size());

/* 1 <= row <= rowCount */
constexpr int rowLeft(int row)
{
    constexpr std::array<int, rowCount> lefts = {72, 96, 128, 152};
    return lefts[row - 1];
}

/* 1 <= row <= rowCount */
constexpr int rowTop(int row, Window window)
{
    constexpr std::array<int, rowCount> tops = {192, 248, 304, 360};
    return tops[row - 1] - (window == Window::Second ? secondWindowShift : 0);
}

constexpr int keyLeft(const Key &key)
{
    return rowLeft(key.row) + keyPitch * (key.column - 1);
}
constexpr int keyTop(const Key &key, Window window)
{
    return rowTop(key.row, window);
}

/* &key is an element of keys */
constexpr int indexOf(const Key &key)
{
    return int(&key - keys.data());
}

inline QString text(const Key &key)
{
    return QString(QChar(key.character));
}

inline QLatin1StringView name(std::string_view control)
{
    return QLatin1StringView(control.data(), qsizetype(control.size()));
}

// The key that carries the character, or nullptr.
constexpr const Key *keyForCharacter(char16_t character)
{
    for (const Key &key : keys)
        if (key.character == character)
            return &key;
    return nullptr;
}

// What the key types where the desktop's layout is the Latin one (US): a pupil who has not
// switched to Russian still finds the key's character by its place.
constexpr char16_t latinAt(const Key &key)
{
    constexpr std::array<std::u16string_view, rowCount> rows
        = {u"1234567890-=\\", u"qwertyuiop[]", u"asdfghjkl;'", u"zxcvbnm,./"};
    return rows[std::size_t(key.row - 1)][std::size_t(key.column - 1)];
}

namespace Detail {

constexpr int keysInRow(int row)
{
    int count = 0;
    for (const Key &key : keys)
        count += key.row == row ? 1 : 0;
    return count;
}

// Rows from the top, columns counting up from 1 within each row.
constexpr bool inGridOrder()
{
    int row = 1;
    int column = 0;
    for (const Key &key : keys) {
        if (key.row == row + 1 && key.column == 1)
            row = key.row;
        else if (key.row != row || key.column != column + 1)
            return false;
        column = key.column;
    }
    return row == rowCount;
}

constexpr bool isKeyCharacter(char16_t c)
{
    const bool russianLetter = c >= u'А' && c <= u'Я'; // 32 letters; Ё lies outside
    const bool digit = c >= u'0' && c <= u'9';
    return russianLetter || digit || c == u'-' || c == u'+' || c == u'\\' || c == u'.';
}

constexpr bool charactersDistinct()
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!isKeyCharacter(keys[i].character))
            return false;
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (keys[i].character == keys[j].character)
                return false;
    }
    return true;
}

template<typename Names>
constexpr bool namesDistinct(Names names)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j])
                return false;
    return true;
}

constexpr std::array<std::string_view, 2 * keys.size()> firstWindowNames()
{
    std::array<std::string_view, 2 * keys.size()> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        names[2 * i] = keys[i].cap;
        names[2 * i + 1] = keys[i].slot;
    }
    return names;
}

constexpr std::array<std::string_view, 3 * keys.size()> secondWindowNames()
{
    std::array<std::string_view, 3 * keys.size()> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        names[3 * i] = keys[i].cap;
        names[3 * i + 1] = keys[i].target;
        names[3 * i + 2] = keys[i].letter;
    }
    return names;
}

} // namespace Detail

static_assert(Detail::keysInRow(1) == 13 && Detail::keysInRow(2) == 12 && Detail::keysInRow(3) == 11
    && Detail::keysInRow(4) == 10);
static_assert(Detail::inGridOrder(), "keys are listed row by row, left to right");
static_assert(latinAt(keys.back()) == u'/' && latinAt(*keyForCharacter(u'\\')) == u'\\'
        && latinAt(*keyForCharacter(u'Ъ')) == u']' && latinAt(*keyForCharacter(u'Э')) == u'\'',
    "every key has the Latin layout's character of its place");
static_assert(Detail::charactersDistinct(),
    "46 different characters: А to Я without Ё, the digits and - + \\ .");
static_assert(Detail::namesDistinct(Detail::firstWindowNames()),
    "every control of the first window sits on one key at most");
static_assert(Detail::namesDistinct(Detail::secondWindowNames()),
    "every control of the second window sits on one key at most");

} // namespace Keyboard
