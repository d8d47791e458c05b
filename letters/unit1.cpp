// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letters/unit1.h"

#include "core/fonts.h"
#include "core/spoken.h"
#include "drag/keyboardplay.h"
#include "letters/palette.h"
#include "pictures/pictures.h"
#include "widgets/controls.h"
#include "widgets/picturebox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr int slotInset = 5; // a slot leaves its key cap's top strip free
constexpr QSize slotSize(Keyboard::keySize, 41);
constexpr int slotFontSize = 19;
constexpr int droppedFontSize = 24; // 18 points

// One label of the palette or of the keyboard: the tile or the key it stands for.
struct LabelEntry
{
    enum class Kind { Tile, Slot } kind;
    int index; // into Palette::tiles or Keyboard::keys
};

// The number the design gives a label: "Label67" is 67.
constexpr int labelNumber(std::string_view name)
{
    int number = 0;
    for (char digit : name.substr(std::string_view("Label").size()))
        number = 10 * number + (digit - '0');
    return number;
}

// Where a label comes in the order of creation: the order of the numbers, but for two slots of
// the digit row, Label71 and Label73, which come after Label79.
constexpr int creationRank(int number)
{
    constexpr std::array<int, 9> digitRowTail = {72, 74, 75, 76, 77, 78, 79, 71, 73};
    for (std::size_t i = 0; i < digitRowTail.size(); ++i)
        if (digitRowTail[i] == number)
            return 71 + int(i);
    return number;
}

// The tiles and the slots in the order they go on the window, each one lying above the ones
// before it: worked out once, as the program is compiled, from the design's names of the labels.
constexpr std::array<LabelEntry, Palette::tiles.size() + Keyboard::keys.size()> labelOrder()
{
    std::array<LabelEntry, Palette::tiles.size() + Keyboard::keys.size()> order {};
    std::array<int, order.size()> ranks {};
    std::size_t n = 0;
    for (std::size_t i = 0; i < Palette::tiles.size(); ++i, ++n) {
        order[n] = {LabelEntry::Kind::Tile, int(i)};
        ranks[n] = creationRank(labelNumber(Palette::tiles[i].name));
    }
    for (std::size_t i = 0; i < Keyboard::keys.size(); ++i, ++n) {
        order[n] = {LabelEntry::Kind::Slot, int(i)};
        ranks[n] = creationRank(labelNumber(Keyboard::keys[i].slot));
    }
    // Insertion sort: std::sort cannot sort the two arrays together.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && ranks[j - 1] > ranks[j]; --j) {
            std::swap(ranks[j - 1], ranks[j]);
            std::swap(order[j - 1], order[j]);
        }
    return order;
}

constexpr auto creationOrder = labelOrder();

// The labels are Label2 to Label93, with no number missing or twice; Label94 is the message.
constexpr bool ranksConsecutive()
{
    std::array<bool, creationOrder.size()> seen {};
    for (const Palette::Tile &tile : Palette::tiles)
        seen[std::size_t(creationRank(labelNumber(tile.name)) - 2)] = true;
    for (const Keyboard::Key &key : Keyboard::keys)
        seen[std::size_t(creationRank(labelNumber(key.slot)) - 2)] = true;
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}
static_assert(ranksConsecutive(), "tiles and slots are Label2 to Label93");

QFont slotFont(bool enlarged)
{
    return Fonts::rounded(enlarged ? droppedFontSize : slotFontSize, QFont::Bold);
}

} // namespace

TForm1::TForm1(Pieces &pieces, KeyboardPlay &keyboard, QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Брумвела_Ксавенда"_s);
    setFont(Fonts::plain(11));
    setFormGeometry({70, 151}, {890, 516});

    Image1 = new PictureBox(client());
    Image1->setObjectName(u"Image1"_s);
    alignToClient(Image1);
    Image1->setSource(&Pictures::background);

    createCheckButton();
    createKeyCaps();

    label1 = Controls::label(
        client(), u"label1"_s, {72, 0, 747, 54}, Fonts::rounded(19, QFont::Bold), Controls::green);
    label1->setWordWrap(true);
    label1->setText(u"Нанесите на рисунок клавиатуры русские буквы, цифры, знаки препинания, "
                    u"знаки \"+\", \"-\", \"\\\", \".\""_s);
    setTask(label1->text());

    createLabels(pieces, keyboard);

    BitBtn2 = Controls::focusButton(client(), u"BitBtn2"_s, {752, 472, 121, 33}, u"Далее"_s,
        Fonts::rounded(19, QFont::Bold), Controls::blue);
    BitBtn2->setEnabled(false);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
}

void TForm1::createCheckButton()
{
    SpeedButton1 = Controls::pointerButton(client(), u"SpeedButton1"_s, {168, 416, 521, 41});
    SpeedButton1->setText(u"Проверка"_s);
    SpeedButton1->setFont(Fonts::rounded(24, QFont::Bold));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    Controls::setTextColour(SpeedButton1, Controls::red);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::SpeedButton1Click);
}

void TForm1::createKeyCaps()
{
    for (const Keyboard::Key &key : Keyboard::keys) {
        const QRect cap(Keyboard::keyLeft(key), Keyboard::keyTop(key, Keyboard::Window::First),
            Keyboard::keySize, Keyboard::keySize);
        Controls::keyCap(client(), Keyboard::name(key.cap), cap);
    }
}

void TForm1::createLabels(Pieces &pieces, KeyboardPlay &keyboard)
{
    std::array<QLabel *, Palette::tiles.size()> tiles {};
    for (const LabelEntry &entry : creationOrder) {
        if (entry.kind == LabelEntry::Kind::Tile)
            tiles[std::size_t(entry.index)]
                = createTile(Palette::tiles[std::size_t(entry.index)], pieces, keyboard);
        else
            m_slots[std::size_t(entry.index)]
                = createSlot(Keyboard::keys[std::size_t(entry.index)], pieces, keyboard);
    }
    // The keyboard walks the palette line by line, then the keys row by row.
    FocusGroups::Rows palette;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (i == 0 || Palette::tiles[i].top != Palette::tiles[i - 1].top)
            palette.append(QList<QWidget *>());
        palette.last().append(tiles[i]);
    }
    keyboard.addFocusGroup(palette);
    FocusGroups::Rows keys(Keyboard::rowCount);
    for (const Keyboard::Key &key : Keyboard::keys)
        keys[key.row - 1].append(m_slots[std::size_t(Keyboard::indexOf(key))]);
    keyboard.addFocusGroup(keys);
    // To screen readers the palette is one list, and each row of keys another.
    keyboard.addAccessibleList(Spoken::letterPalette, QList<QWidget *>(tiles.begin(), tiles.end()));
    for (int row = 1; row <= Keyboard::rowCount; ++row)
        keyboard.addAccessibleList(Spoken::rowName(row), keys[row - 1]);
    // The check button takes no focus of its own; the keyboard reaches it after the keys.
    keyboard.addFocusGroup({{SpeedButton1}});
    keyboard.setHint(this, Spoken::firstWindowHint);
    keyboard.setNoneLeft(this, Spoken::noEmptyKey);

    Label94 = Controls::label(
        client(), u"Label94"_s, {136, 464, 0, 0}, Fonts::rounded(21), Controls::blue);
    Controls::fitToText(Label94);
    Label94->setAccessibleDescription(Spoken::message);
}

QLabel *TForm1::createTile(const Palette::Tile &tile, Pieces &pieces, KeyboardPlay &keyboard)
{
    // The "." tile is set in the plain face, as large again as the others' letters.
    const QFont font = Palette::isDotTile(tile) ? Fonts::plain(27, QFont::Bold)
                                                : Fonts::rounded(19, QFont::Bold);
    const QString text(QChar(tile.character));

    // The tile grows to hold a glyph wider than it was meant to be, and its letter stands on the
    // line of all the others.
    const QMargins margins(
        Controls::overshoot(font, text).left(), Controls::lineOvershoot(font), 0, 0);
    const int width = std::max(tile.width,
        margins.left() + QFontMetrics(font).boundingRect(QChar(tile.character)).right() + 1);

    QLabel *label = Controls::label(client(), Keyboard::name(tile.name),
        {tile.left, tile.top, width, Palette::tileHeight}, font, Controls::navy);
    label->setContentsMargins(margins);
    label->setText(text);
    label->setAccessibleName(Spoken::character(tile.character));
    label->setCursor(Qt::PointingHandCursor);
    pieces.addSource(label);
    const QChar character(tile.character);
    keyboard.setSpeech(label,
        {[character] { return Spoken::liftedCharacter(character); },
            [character] { return Spoken::keyWord(character); }, {}});
    // Typed on a Russian layout, or on a Latin one at the same place.
    keyboard.setTypedKeys(label,
        QString(character) + QChar(Keyboard::latinAt(*Keyboard::keyForCharacter(tile.character))));
    return label;
}

QLabel *TForm1::createSlot(const Keyboard::Key &key, Pieces &pieces, KeyboardPlay &keyboard)
{
    const QPoint keyPos(Keyboard::keyLeft(key), Keyboard::keyTop(key, Keyboard::Window::First));
    // The "." slot covers its key cap whole; every other one leaves a strip above and below.
    const QRect geometry = key.character == u'.'
        ? QRect(keyPos, QSize(Keyboard::keySize, Keyboard::keySize))
        : QRect(keyPos + QPoint(0, slotInset), slotSize);

    const QFont font = slotFont(false);
    QLabel *slot
        = Controls::label(client(), Keyboard::name(key.slot), geometry, font, Controls::navy);
    slot->setContentsMargins(0, Controls::lineOvershoot(font), 0, 0);
    slot->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    slot->setAccessibleName(Spoken::slotName(key));
    slot->setAccessibleDescription(Spoken::slotContents(QString()));
    slot->setCursor(Qt::PointingHandCursor);
    pieces.addSource(slot);
    pieces.addTarget(slot, *this);
    const int index = Keyboard::indexOf(key);
    keyboard.setSpeech(slot,
        {[this, index] { return Spoken::slotLifted(m_board.slot(index).caption); },
            [this, index] { return Spoken::slotCarries(m_board.slot(index).caption); },
            [&key] { return Spoken::slotPlace(key); }});
    keyboard.setHoldsNothing(slot, [this, index] { return m_board.slot(index).caption.isEmpty(); });
    return slot;
}

bool TForm1::dragOver(const QWidget *, QWidget *source) const
{
    return Label3DragOver(source);
}

void TForm1::dragDrop(const QWidget *target, QWidget *source)
{
    const auto slot = std::find(m_slots.cbegin(), m_slots.cend(), target);
    if (slot != m_slots.cend())
        Label3DragDrop(Keyboard::keys[std::size_t(slot - m_slots.cbegin())], source);
}

bool TForm1::Label3DragOver(QWidget *source) const
{
    return qobject_cast<QLabel *>(source) != nullptr;
}

void TForm1::Label3DragDrop(const Keyboard::Key &key, QWidget *source)
{
    // A tile or a slot carries its caption.
    const auto *label = qobject_cast<QLabel *>(source);
    if (!label)
        return;
    m_board.drop(Keyboard::indexOf(key), label->text());
    showSlot(Keyboard::indexOf(key));
}

void TForm1::SpeedButton1Click()
{
    m_board.check();
    showMessage();
}

void TForm1::BitBtn2Click()
{
    if (m_nextTask)
        m_nextTask();
}

void TForm1::showSlot(int key)
{
    const LetterBoard::Slot &slot = m_board.slot(key);
    QLabel *label = m_slots[std::size_t(key)];
    // Most drops keep the slot's size of letter.
    const QFont font = slotFont(slot.enlarged);
    if (label->font() != font) {
        label->setFont(font);
        label->setContentsMargins(0, Controls::lineOvershoot(font), 0, 0);
    }
    label->setText(slot.caption);
    label->setAccessibleDescription(Spoken::slotContents(slot.caption));
}

void TForm1::showMessage()
{
    Controls::showMessage(Label94, m_board.message());
    // The praise opens «Далее», and the pupil who cannot see it is told how to reach it.
    announce(m_board.isNextEnabled() ? Spoken::withNextOpen(m_board.message()) : m_board.message());
    BitBtn2->setEnabled(m_board.isNextEnabled());
}
