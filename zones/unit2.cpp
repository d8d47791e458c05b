// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zones/unit2.h"

#include "core/fonts.h"
#include "core/spoken.h"
#include "drag/keyboardplay.h"
#include "pictures/pictures.h"
#include "widgets/controls.h"
#include "widgets/picturebox.h"
#include "zones/shapepicture.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int paletteTop = 40;
constexpr int paletteLeft = 128;
constexpr int palettePitch = 80;
constexpr int paletteSize = 57;
// The palette's pictures, one for each shape in the order of the shape table.
constexpr std::array<std::string_view, Shapes::kindCount> paletteNames
    = {"Image2", "Image3", "Image4", "Image5", "Image6", "Image7", "Image8", "Image9"};

constexpr int tooltipDelay = 500; // ms the pointer rests on a key before its code shows
constexpr int tooltipDuration = 2500; // ms the code stays up

// Letters sit in the lower part of their key; a shape is picked up or dropped beside and above.
constexpr QPoint firstLetterOffset(16, 16);
constexpr QSize firstLetterSize(25, 38);
constexpr QPoint letterOffset(8, 16);
constexpr QSize letterSize(33, 30);
constexpr QSize tallLetterSize(33, 33);
constexpr std::u16string_view tallLetters = u"0-+\\ЗХЪЖЭ.";

// Qt's own tooltips wait 700 ms and stay up for seconds depending on the text; a key's code shows
// sooner and for a fixed time. QApplication asks the style of the widget under the pointer.
class TargetStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return tooltipDelay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// What a screen reader says of a shape: the finger it marks, and the same as a lifted piece.
QString spokenFinger(Shapes::Kind kind)
{
    return Spoken::finger(Shapes::kind(kind).hand, Shapes::kind(kind).finger);
}

QString spokenPiece(Shapes::Kind kind)
{
    return Spoken::fingersShape(Shapes::kind(kind).hand, Shapes::kind(kind).finger);
}

QString spokenContents(std::optional<Shapes::Kind> kind)
{
    return kind ? spokenFinger(*kind) : Spoken::noShape;
}

QRect keyRect(const Keyboard::Key &key)
{
    return {Keyboard::keyLeft(key), Keyboard::keyTop(key, Keyboard::Window::Second),
        Keyboard::keySize, Keyboard::keySize};
}

QRect letterRect(const Keyboard::Key &key)
{
    const QPoint keyPos = keyRect(key).topLeft();
    if (key.column == 1)
        return {keyPos + firstLetterOffset, firstLetterSize};
    const bool tall = tallLetters.find(key.character) != std::u16string_view::npos;
    return {keyPos + letterOffset, tall ? tallLetterSize : letterSize};
}

// A face wider than the one the instruction was laid out for is condensed just enough to keep the
// instruction on its one line at its height.
QFont condensedToFit(QFont font, const QString &text, int width)
{
    const QString line = text.trimmed();
    const int natural = QFontMetrics(font).horizontalAdvance(line);
    if (natural <= width)
        return font;
    // Widths scale with the stretch nearly in proportion; each face is costly to load, so start
    // from the proportional guess rather than walk down from full width.
    for (int stretch = QFont::Unstretched * width / natural; stretch > QFont::UltraCondensed;
         --stretch) {
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(line) <= width)
            break;
    }
    return font;
}

} // namespace

TForm2::TForm2(Pieces &pieces, KeyboardPlay &keyboard, QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Задание 2"_s);
    setFont(Fonts::plain(11));
    setFormGeometry({88, 105}, {891, 529});
    // Closing this window only hides it; the program ends with the first window.
    setAttribute(Qt::WA_QuitOnClose, false);

    Image1 = new PictureBox(client());
    Image1->setObjectName(u"Image1"_s);
    alignToClient(Image1);
    Image1->setSource(&Pictures::background);

    const QString instruction
        = u"Разнесите на клавиатуру фигуры, для зон \"ответственности\" каждого пальца "_s;
    const QRect instructionRect(64, 0, 748, 27);
    label1 = Controls::label(client(), u"label1"_s, instructionRect,
        condensedToFit(Fonts::rounded(19, QFont::Bold), instruction, instructionRect.width()),
        Controls::green);
    label1->setWordWrap(true);
    label1->setText(instruction);
    setTask(instruction.trimmed());

    createPalette(pieces, keyboard);
    createKeyCaps();
    createTargets(pieces, keyboard);
    createLetters(pieces, keyboard);
    // The keyboard walks the palette, then the keys' shapes row by row, then their letters.
    keyboard.addFocusGroup({QList<QWidget *>(m_palette.begin(), m_palette.end())});
    FocusGroups::Rows targets(Keyboard::rowCount);
    FocusGroups::Rows letters(Keyboard::rowCount);
    for (const Keyboard::Key &key : Keyboard::keys) {
        targets[key.row - 1].append(m_targets[std::size_t(Keyboard::indexOf(key))]);
        letters[key.row - 1].append(m_letters[std::size_t(Keyboard::indexOf(key))]);
    }
    keyboard.addFocusGroup(targets);
    keyboard.addFocusGroup(letters);
    // To screen readers the palette is one list, and each row of shapes or letters another.
    keyboard.addAccessibleList(
        Spoken::shapePalette, QList<QWidget *>(m_palette.begin(), m_palette.end()));
    for (int row = 1; row <= Keyboard::rowCount; ++row) {
        keyboard.addAccessibleList(Spoken::rowName(row), targets[row - 1]);
        keyboard.addAccessibleList(Spoken::lettersOfRow(row), letters[row - 1]);
    }
    keyboard.setHint(this, Spoken::secondWindowHint);
    keyboard.setNoneLeft(this, Spoken::noKeyWithoutShape);

    Image11 = new PictureBox(client());
    Image11->setObjectName(u"Image11"_s);
    Image11->setGeometry(256, 392, 337, 137);
    Image11->setStretch(true);
    Image11->setSeeThrough(true);
    Image11->setAccessibleName(Spoken::hands);
    Image11->setAccessibleDescription(Spoken::handsDescription);
    Image11->setSource(&Pictures::hands);

    Label48 = Controls::label(
        client(), u"Label48"_s, {624, 400, 0, 0}, Fonts::plain(24), Controls::red);
    Controls::fitToText(Label48);
    Label48->setAccessibleDescription(Spoken::message);

    BitBtn1 = Controls::focusButton(client(), u"BitBtn1"_s, {160, 344, 521, 41}, u"Проверка"_s,
        Fonts::plain(24, QFont::Bold), Controls::red);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::createPalette(Pieces &pieces, KeyboardPlay &keyboard)
{
    for (const Shapes::ShapeKind &shape : Shapes::kinds) {
        const int index = int(shape.kind);
        auto *picture = new ShapePicture(client());
        picture->setObjectName(Keyboard::name(paletteNames[std::size_t(index)]));
        picture->setGeometry(
            paletteLeft + palettePitch * index, paletteTop, paletteSize, paletteSize);
        picture->setStretch(true);
        picture->setSeeThrough(true);
        picture->setShape(shape.kind);
        picture->setAccessibleName(Spoken::paletteShape(shape.hand, shape.finger));
        picture->setAccessibleDescription(Spoken::shape(shape.shape));
        picture->setCursor(Qt::PointingHandCursor);
        pieces.addSource(picture);
        keyboard.setSpeech(picture, shapeSpeech(picture));
        // The digits choose the shapes by their fingers' order over the keyboard, from left to
        // right, whatever the order of the palette.
        keyboard.setTypedKeys(picture, QString::number(Shapes::number(shape.hand, shape.finger)));
        m_palette[std::size_t(index)] = picture;
    }
}

void TForm2::createKeyCaps()
{
    for (const Keyboard::Key &key : Keyboard::keys)
        Controls::keyCap(client(), Keyboard::name(key.cap), keyRect(key));
}

void TForm2::createTargets(Pieces &pieces, KeyboardPlay &keyboard)
{
    auto *style = new TargetStyle;
    style->setParent(this);
    for (const Keyboard::Key &key : Keyboard::keys) {
        auto *target = new ShapePicture(client());
        target->setObjectName(Keyboard::name(key.target));
        target->setGeometry(keyRect(key));
        target->setStretch(true);
        target->setSeeThrough(true);
        target->setAccessibleName(Spoken::targetName(key));
        target->setAccessibleDescription(Spoken::noShape);
        target->setCursor(Qt::PointingHandCursor);
        target->setStyle(style);
        target->setToolTipDuration(tooltipDuration);
        pieces.addSource(target);
        pieces.addTarget(target, *this);
        KeyboardPlay::Speech speech = shapeSpeech(target);
        speech.place = [&key] { return Spoken::targetPlace(key); };
        keyboard.setSpeech(target, speech);
        keyboard.setHoldsNothing(target, [target] { return !target->shape(); });
        m_targets[std::size_t(Keyboard::indexOf(key))] = target;
    }
}

void TForm2::createLetters(Pieces &pieces, KeyboardPlay &keyboard)
{
    const QFont font = Fonts::rounded(24, QFont::Bold);
    const int overshoot = Controls::lineOvershoot(font);
    for (const Keyboard::Key &key : Keyboard::keys) {
        QLabel *letter = Controls::label(
            client(), Keyboard::name(key.letter), letterRect(key), font, Controls::navy);
        letter->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        letter->setContentsMargins(0, overshoot, 0, 0);
        letter->setText(Keyboard::text(key));
        letter->setAccessibleName(Spoken::character(key.character));
        letter->setCursor(Qt::PointingHandCursor);
        pieces.addSource(letter);
        const QChar character(key.character);
        keyboard.setSpeech(letter,
            {[character] { return Spoken::liftedCharacter(character); },
                [character] { return Spoken::keyWord(character); }, {}});
        m_letters[std::size_t(Keyboard::indexOf(key))] = letter;
    }
}

bool TForm2::dragOver(const QWidget *, QWidget *source) const
{
    return Image31DragOver(source);
}

void TForm2::dragDrop(const QWidget *target, QWidget *source)
{
    const auto found = std::find(m_targets.cbegin(), m_targets.cend(), target);
    if (found != m_targets.cend())
        Image10DragDrop(Keyboard::keys[std::size_t(found - m_targets.cbegin())], source);
}

bool TForm2::Image31DragOver(QWidget *source) const
{
    return qobject_cast<ShapePicture *>(source) != nullptr;
}

void TForm2::Image10DragDrop(const Keyboard::Key &key, QWidget *source)
{
    // A shape of the palette or another target carries the shape it shows, none if it is empty.
    const auto *picture = qobject_cast<ShapePicture *>(source);
    if (!picture)
        return;
    m_board.drop(Keyboard::indexOf(key), picture->shape());
    showTarget(Keyboard::indexOf(key));
}

void TForm2::showTask()
{
    bringToFront();
    // Only here, not on every activation: a window the keys switch to keeps its focus, and the
    // piece they carry.
    BitBtn1->setFocus(Qt::OtherFocusReason);
}

void TForm2::BitBtn1Click()
{
    m_board.check();
    showMessage();
}

void TForm2::showTarget(int key)
{
    const ZoneBoard::Target &state = m_board.target(key);
    ShapePicture *target = m_targets[std::size_t(key)];
    target->setShape(state.shape);
    target->setToolTip(state.tooltip());
    target->setAccessibleDescription(spokenContents(state.shape));
}

KeyboardPlay::Speech TForm2::shapeSpeech(const ShapePicture *picture)
{
    return {[picture] {
                const std::optional<Shapes::Kind> shape = picture->shape();
                return shape ? Spoken::lifted(spokenPiece(*shape)) : Spoken::emptyKeyLifted;
            },
        [picture] { return picture->shape() ? spokenPiece(*picture->shape()) : QString(); }, {}};
}

void TForm2::showMessage()
{
    Controls::showMessage(Label48, m_board.message());
    announce(m_board.message());
}
