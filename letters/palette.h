// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/keyboardgrid.h"

#include <array>
#include <string_view>

// The first window's palette: one tile per key character, in three lines above the keyboard.
namespace Palette {

struct Tile
{
    std::string_view name;
    char16_t character;
    int left;
    int top;
    int width; // at least this wide; wider where the glyph needs it
};

inline constexpr int tileHeight = 27;

// clang-format off
inline constexpr std::array<Tile, 46> tiles = {{
    {"Label2",  u'А',  32, 56, 14}, {"Label4",  u'Б',  64, 56, 14}, {"Label25", u'В',  96, 56, 14},
    {"Label26", u'Г', 128, 56, 14}, {"Label27", u'Д', 160, 56, 25}, {"Label28", u'Е', 200, 56, 17},
    {"Label29", u'Ж', 232, 56, 25}, {"Label30", u'З', 272, 56, 17}, {"Label31", u'И', 304, 56, 14},
    {"Label32", u'Й', 336, 56, 14}, {"Label33", u'К', 368, 56, 14}, {"Label34", u'Л', 400, 56, 14},
    {"Label35", u'М', 432, 56, 22}, {"Label36", u'Н', 472, 56, 14}, {"Label37", u'О', 504, 56, 14},
    {"Label38", u'П', 544, 56, 14}, {"Label39", u'Р', 584, 56, 14}, {"Label40", u'С', 616, 56, 14},

    {"Label41", u'Т',  48, 88, 14}, {"Label42", u'У',  80, 88, 14}, {"Label43", u'Ф', 112, 88, 14},
    {"Label44", u'Х', 144, 88, 14}, {"Label45", u'Ц', 184, 88, 14}, {"Label46", u'Ч', 216, 88, 14},
    {"Label47", u'Ш', 256, 88, 25}, {"Label48", u'Щ', 288, 88, 17}, {"Label49", u'Ъ', 320, 88, 17},
    {"Label50", u'Ы', 352, 88, 25}, {"Label51", u'Ь', 384, 88, 25}, {"Label52", u'Э', 416, 88, 25},
    {"Label53", u'Ю', 448, 88, 25}, {"Label54", u'Я', 488, 88, 25},

    {"Label80", u'1',  32, 120, 17}, {"Label81", u'2',  56, 120, 17}, {"Label82", u'3',  80, 120, 17},
    {"Label83", u'4', 104, 120, 17}, {"Label84", u'5', 128, 120, 17}, {"Label85", u'6', 152, 120, 17},
    {"Label86", u'7', 176, 120, 17}, {"Label87", u'8', 200, 120, 17}, {"Label88", u'9', 224, 120, 17},
    {"Label89", u'0', 248, 120, 17}, {"Label90", u'-', 280, 120, 17}, {"Label91", u'.', 312, 120, 17},
    {"Label92", u'+', 336, 120, 17}, {"Label93", u'\\', 360, 120, 17},
}};
// clang-format on

namespace Detail {

constexpr bool holdsEveryKeyOnce()
{
    for (const Keyboard::Key &key : Keyboard::keys) {
        int count = 0;
        for (const Tile &tile : tiles)
            count += tile.character == key.character ? 1 : 0;
        if (count != 1)
            return false;
    }
    return true;
}

} // namespace Detail

static_assert(Detail::holdsEveryKeyOnce(), "the palette holds every key's character once");

// The "." tile is drawn in a larger face of its own.
constexpr bool isDotTile(const Tile &tile)
{
    return tile.character == u'.';
}

} // namespace Palette
