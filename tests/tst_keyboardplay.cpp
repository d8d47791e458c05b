// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/shapes.h"
#include "core/spoken.h"
#include "drag/focusframe.h"
#include "elements.h"
#include "letters/palette.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "windowsystem.h"
#include "zones/unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A key pressed, held through `repeats` of the keyboard's auto-repeat before it is let go; or a
// character typed.
struct Stroke
{
    int key = 0;
    int repeats = 0;
    QString text;
};

// A row of keys as "Tab Right*3 Space": Qt's key names, Backtab for Shift+Tab, Esc, PgDn, a count
// after "*" for a key pressed that many times, after "~" for a key held through that many
// auto-repeats; "=Ж" types the character Ж ("=Ж~5" holds it through 5 auto-repeats).
QList<Stroke> parseKeys(const QString &sequence)
{
    static const QHash<QString, int> names
        = {{u"Tab"_s, Qt::Key_Tab}, {u"Backtab"_s, Qt::Key_Backtab}, {u"Left"_s, Qt::Key_Left},
            {u"Right"_s, Qt::Key_Right}, {u"Up"_s, Qt::Key_Up}, {u"Down"_s, Qt::Key_Down},
            {u"Home"_s, Qt::Key_Home}, {u"End"_s, Qt::Key_End}, {u"Space"_s, Qt::Key_Space},
            {u"Return"_s, Qt::Key_Return}, {u"Esc"_s, Qt::Key_Escape}, {u"F1"_s, Qt::Key_F1},
            {u"F6"_s, Qt::Key_F6}, {u"PgDn"_s, Qt::Key_PageDown}};
    QList<Stroke> keys;
    for (const QString &token : sequence.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'=')) {
            const QChar character = token.at(1);
            const int repeats = token.size() > 3 && token.at(2) == u'~' ? token.mid(3).toInt() : 0;
            keys.append({int(character.toUpper().unicode()), repeats, character});
            continue;
        }
        const QStringList held = token.split(u'~');
        const QStringList parts = held.first().split(u'*');
        if (!names.contains(parts.first()))
            qFatal("no key %s", qPrintable(token));
        const int count = parts.size() > 1 ? parts.at(1).toInt() : 1;
        const int repeats = held.size() > 1 ? held.at(1).toInt() : 0;
        for (int i = 0; i < count; ++i)
            keys.append({names.value(parts.first()), repeats, {}});
    }
    return keys;
}

// A board as "1=А Э=В": the keys that something was dropped on, with what they hold ("1=" an
// empty key that took a drop); every other key is as it was at start.
QMap<QChar, QString> parseBoard(const QString &board)
{
    QMap<QChar, QString> entries;
    for (const QString &entry : board.split(u' ', Qt::SkipEmptyParts))
        entries.insert(entry.front(), entry.mid(2));
    return entries;
}

} // namespace

class TestKeyboardPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstWindow_data();
    void firstWindow();
    void secondWindow_data();
    void secondWindow();
    void letterCarriedToTheFirstWindow();
    void checksByKeyboard();
    void nextFocusesTheCheck_data();
    void nextFocusesTheCheck();
    void solvesBothTasks();
    void focusFollowsTheKeysOnly();
    void framesShowTheKeyboardUntilTheMouse();
    void styleRingGoesWithTheFrames();
    void quickerWays_data();
    void quickerWays();
    void noEmptyKeyLeft();
    void typedOnAKeyIsOneDrop();
    void carriedIsToldOnEveryMove();
    void taskAndHintSaidOnceAsAWindowFirstComesUp();
    void firstKeyTellsWhereTheFocusWent_data();
    void firstKeyTellsWhereTheFocusWent();
    void rowsEndsAreTold_data();
    void rowsEndsAreTold();
    void checkWhileCarrying();
    void mouseTakesTheLiftDown();
    void windowChangesKeepTheLift();
    void closingThePiecesWindowPutsItDown();
    void nothingStaleIsToldAgain_data();
    void nothingStaleIsToldAgain();

private:
    void type(const QString &sequence);
    void showSecondWindow();
    void compareFirstBoard(const QString &expected) const;
    void compareSecondBoard(const QString &expected) const;

    std::unique_ptr<Program> m_program;
    Pointer m_pointer;
};

void TestKeyboardPlay::init()
{
    m_program = std::make_unique<Program>();
    QVERIFY(QTest::qWaitForWindowActive(m_program->form1()));
    m_program->form2()->move(1000, 100);
}

void TestKeyboardPlay::cleanup()
{
    m_program.reset();
}

// Presses the keys one after the other, each on the window that has the keyboard then.
void TestKeyboardPlay::type(const QString &sequence)
{
    for (const auto &[key, repeats, text] : parseKeys(sequence)) {
        QWindow *window = QGuiApplication::focusWindow();
        QVERIFY(window);
        if (key == Qt::Key_Backtab) {
            QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (repeats > 0) {
            // As the X server's auto-repeat comes: a release and a press, both marked as repeats,
            // for each repeat, between the key's own press and release.
            QTest::sendKeyEvent(QTest::Press, window, Qt::Key(key), text, Qt::NoModifier);
            for (int i = 0; i < repeats; ++i) {
                qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text, true);
                qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text, true);
            }
            QTest::sendKeyEvent(QTest::Release, window, Qt::Key(key), text, Qt::NoModifier);
        } else if (!text.isEmpty()) {
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key(key), text, Qt::NoModifier);
        } else {
            QTest::keyClick(window, Qt::Key(key));
        }
        if (key == Qt::Key_F6)
            QTRY_VERIFY(QGuiApplication::focusWindow() != window);
    }
}

void TestKeyboardPlay::showSecondWindow()
{
    m_program->form1()->move(1000, 100);
    m_program->form2()->move(0, 0);
    m_program->form1()->BitBtn2Click();
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form2());
}

void TestKeyboardPlay::compareFirstBoard(const QString &expected) const
{
    const QMap<QChar, QString> entries = parseBoard(expected);
    const LetterBoard &board = m_program->form1()->board();
    for (const Keyboard::Key &key : Keyboard::keys) {
        const LetterBoard::Slot &slot = board.slot(Keyboard::indexOf(key));
        const QChar character(key.character);
        QCOMPARE(slot.caption, entries.value(character));
        QCOMPARE(slot.enlarged, entries.contains(character));
    }
}

void TestKeyboardPlay::compareSecondBoard(const QString &expected) const
{
    const QMap<QChar, QString> entries = parseBoard(expected);
    const ZoneBoard &board = m_program->form2()->board();
    for (const Keyboard::Key &key : Keyboard::keys) {
        const ZoneBoard::Target &target = board.target(Keyboard::indexOf(key));
        const QString code = target.shape ? Shapes::code(*target.shape) : QString();
        QCOMPARE(code, entries.value(QChar(key.character)));
    }
}

void TestKeyboardPlay::firstWindow_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("spoken");

    // Tab goes to the palette's first tile, Tab again to the first key.
    QTest::newRow("lift and drop")
        << u"Tab Space Tab Space"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("Enter as Space")
        << u"Tab Return Tab Return"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("along the rows") << u"Tab Right*2 Space Tab Right*3 Space"_s << u"4=В"_s
                                    << u"В — на четвёртую клавишу первого ряда"_s;
    QTest::newRow("down the staggered rows") << u"Tab Space Tab Down*3 Space"_s << u"Я=А"_s
                                             << u"А — на первую клавишу четвёртого ряда"_s;
    // "." ends the lowest row; the key above it that lies nearest is "Ж", not "Э".
    QTest::newRow("up from a row's end") << u"Tab Space Tab Down*3 End Up Space"_s << u"Ж=А"_s
                                         << u"А — на десятую клавишу третьего ряда"_s;
    QTest::newRow("no further than the row's ends")
        << u"Tab Left Space Tab Down End Right*3 Space"_s << u"Ъ=А"_s
        << u"А — на двенадцатую клавишу второго ряда"_s;
    QTest::newRow("home") << u"Tab Right*5 Home Space Tab End Home Space"_s << u"1=А"_s
                          << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("palette lines") << u"Tab Down*2 Home Right*12 Space Tab Space"_s << u"1=+"_s
                                   << u"плюс — на первую клавишу первого ряда"_s;
    QTest::newRow("Shift+Tab back to the palette")
        << u"Tab Tab Backtab Space Tab Space"_s << u"1=А"_s
        << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("Tab comes back to the key last focused")
        << u"Tab Space Tab Right*2 Space Backtab Right Space Tab Space"_s << u"3=Б"_s
        << u"Б — на третью клавишу первого ряда"_s;
    QTest::newRow("Esc puts it down")
        << u"Tab Space Tab Esc"_s << QString() << u"отменено, ничего не изменилось"_s;
    QTest::newRow("Esc with nothing lifted")
        << u"Tab Esc Space Tab Space"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("refused by a tile")
        << u"Tab Space Right Space"_s << QString() << u"сюда нельзя, ничего не изменилось"_s;
    QTest::newRow("empty slot onto itself")
        << u"Tab Tab Space Space"_s << u"1="_s << u"клавиша и так пуста"_s;
    QTest::newRow("empty slot onto an empty one")
        << u"Tab Tab Space Right Space"_s << u"2="_s << u"клавиша и так пуста"_s;
    QTest::newRow("slot onto slot copies")
        << u"Tab Space Tab Space Space Right Space"_s << u"1=А 2=А"_s
        << u"А — на вторую клавишу первого ряда"_s;
    QTest::newRow("empty slot clears")
        << u"Tab Space Tab Space Right Space Left Space"_s << u"1="_s << u"клавиша очищена"_s;
    // A held Space or Enter acts once, however long the keyboard repeats it; a held arrow goes on.
    QTest::newRow("held Space lifts once")
        << u"Tab Space~5 Tab Space"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("held Space drops once")
        << u"Tab Space Tab Space~5"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("held Enter lifts and drops once")
        << u"Tab Return~5 Tab Return~5"_s << u"1=А"_s << u"А — на первую клавишу первого ряда"_s;
    QTest::newRow("held arrow moves on")
        << u"Tab Space Tab Right~3 Space"_s << u"5=А"_s << u"А — на пятую клавишу первого ряда"_s;
    QTest::newRow("a drop replaces") << u"Tab Space Tab Space Backtab Right Space Tab Space"_s
                                     << u"1=Б"_s << u"Б — на первую клавишу первого ряда"_s;
    // A character typed on a key with nothing lifted puts its tile there, as a lift and a drop.
    QTest::newRow("a letter typed on an empty key")
        << u"Tab Tab =Ж"_s << u"1=Ж"_s << u"Ж — на первую клавишу первого ряда"_s;
    QTest::newRow("typed on a key on a Latin layout")
        << u"Tab Tab Down =;"_s << u"Й=Ж"_s << u"Ж — на первую клавишу второго ряда"_s;
    QTest::newRow("a sign typed on a key")
        << u"Tab Tab Down*3 End =+"_s << u".=+"_s << u"плюс — на десятую клавишу четвёртого ряда"_s;
    QTest::newRow("a letter typed on a key that holds one replaces it")
        << u"Tab Tab =Ж =б"_s << u"1=Б"_s << u"Б — на первую клавишу первого ряда"_s;
    QTest::newRow("typed, then Page Down to the next empty key and typed again")
        << u"Tab Tab =Ж PgDn =7"_s << u"1=Ж 2=7"_s << u"7 — на вторую клавишу первого ряда"_s;
    QTest::newRow("a letter typed on a key after a lift put down")
        << u"Tab Space Tab Esc =Ж"_s << u"1=Ж"_s << u"Ж — на первую клавишу первого ряда"_s;
    // While a piece is lifted a character typed goes to its tile, as in the palette.
    QTest::newRow("typed while carrying, to the tile, which refuses")
        << u"Tab Space Tab =Б Space"_s << QString() << u"сюда нельзя, ничего не изменилось"_s;
    QTest::newRow("typed in the palette, to the tile, then lifted and dropped")
        << u"Tab =Б Space Tab Space"_s << u"1=Б"_s << u"Б — на первую клавишу первого ряда"_s;
}

void TestKeyboardPlay::firstWindow()
{
    QFETCH(QString, keys);
    QFETCH(QString, board);
    QFETCH(QString, spoken);

    type(keys);
    compareFirstBoard(board);
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QCOMPARE(m_program->form1()->announcement(), spoken);
    // A drop takes no tile from the palette.
    for (const Palette::Tile &t : Palette::tiles) {
        QCOMPARE(tile(m_program->form1(), t.character)->text(), QString(QChar(t.character)));
        QVERIFY(tile(m_program->form1(), t.character)->isVisible());
    }
    // The keyboard plays no part in what the check says.
    QCOMPARE(element(m_program->form1(), u"Label94"_s)->property("text").toString(), QString());
}

void TestKeyboardPlay::secondWindow_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("spoken");

    // "Проверка" has the focus when the window comes up; Tab goes on to the palette.
    QTest::newRow("shape onto a key") << u"Tab Space Tab Space"_s << u"1=ромбл"_s
                                      << u"фигура среднего пальца левой руки — на клавишу 1"_s;
    QTest::newRow("along the palette and the rows")
        << u"Tab Right*5 Space Tab Down*2 End Space"_s << u"Э=кругп"_s
        << u"фигура мизинца правой руки — на клавишу Э"_s;
    QTest::newRow("target onto target copies")
        << u"Tab Right Space Tab Space Space Right Space"_s << u"1=кругл 2=кругл"_s
        << u"фигура мизинца левой руки — на клавишу 2"_s;
    QTest::newRow("empty target clears")
        << u"Tab Space Tab Space Right Space Left Space"_s << QString() << u"клавиша очищена"_s;
    QTest::newRow("empty target onto an empty one")
        << u"Tab Tab Space Right Space"_s << QString() << u"клавиша и так пуста"_s;
    QTest::newRow("letters are refused by the targets")
        << u"Backtab Space Backtab Space"_s << QString() << u"сюда нельзя, ничего не изменилось"_s;
    QTest::newRow("shapes are refused by the letters")
        << u"Tab Space Backtab*2 Space"_s << QString() << u"сюда нельзя, ничего не изменилось"_s;
    // A digit typed on a key with nothing lifted puts its shape there: the fingers are numbered
    // from left to right over the keyboard, not in the palette's order.
    QTest::newRow("a digit typed on a key")
        << u"Tab Tab =2"_s << u"1=квадл"_s
        << u"фигура безымянного пальца левой руки — на клавишу 1"_s;
    QTest::newRow("the left hand's index finger, 4")
        << u"Tab Tab =4"_s << u"1=треугл"_s
        << u"фигура указательного пальца левой руки — на клавишу 1"_s;
    QTest::newRow("the right hand's index finger, 5")
        << u"Tab Tab =5"_s << u"1=треугп"_s
        << u"фигура указательного пальца правой руки — на клавишу 1"_s;
    QTest::newRow("a digit typed on a key with a shape replaces it")
        << u"Tab Tab Down*2 End =6 =8"_s << u"Э=кругп"_s
        << u"фигура мизинца правой руки — на клавишу Э"_s;
    QTest::newRow("a sign's key, with the sign")
        << u"Tab Tab End =8"_s << u"\\=кругп"_s
        << u"фигура мизинца правой руки — на клавишу с обратной косой чертой"_s;
    QTest::newRow("typed, then Page Down to the next key with no shape and typed again")
        << u"Tab Tab =1 PgDn =1"_s << u"1=кругл 2=кругл"_s
        << u"фигура мизинца левой руки — на клавишу 2"_s;
    // A digit typed while a letter is carried goes to its shape, which refuses the letter.
    QTest::newRow("a digit typed while carrying a letter")
        << u"Backtab Space Backtab =2 Space"_s << QString()
        << u"сюда нельзя, ничего не изменилось"_s;
}

void TestKeyboardPlay::secondWindow()
{
    QFETCH(QString, keys);
    QFETCH(QString, board);
    QFETCH(QString, spoken);

    showSecondWindow();
    QCOMPARE(QApplication::focusWidget(), element(m_program->form2(), u"BitBtn1"_s));
    type(keys);
    compareSecondBoard(board);
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QCOMPARE(m_program->form2()->announcement(), spoken);
}

void TestKeyboardPlay::letterCarriedToTheFirstWindow()
{
    showSecondWindow();
    // The letters come after the keys' shapes: Shift+Tab from "Проверка" reaches them.
    type(u"Backtab Down*2 End Left Space"_s);
    QWidget *letter = m_program->keyboard().lifted();
    QVERIFY(letter);
    QCOMPARE(letter->objectName(), Keyboard::name(keyOf(u'Ж').letter));
    QCOMPARE(m_program->form2()->announcement(), u"буква Ж взята"_s);

    // F6 goes to the other window, and the letter stays lifted; the window says it is carried.
    type(u"F6"_s);
    QCOMPARE(QApplication::activeWindow(), m_program->form1());
    QCOMPARE(m_program->keyboard().lifted(), letter);
    QTRY_COMPARE(m_program->form1()->announcement(), u"в руках: Ж"_s);
    type(u"Tab Tab Down*2 End Left Space"_s);
    compareFirstBoard(u"Ж=Ж"_s);
    QCOMPARE(m_program->form1()->announcement(), u"Ж — на десятую клавишу третьего ряда"_s);

    // A shape carried across is refused there, as with the mouse.
    type(u"F6 Backtab*2 Space F6 Space"_s);
    compareFirstBoard(u"Ж=Ж"_s);
    QCOMPARE(m_program->form1()->announcement(), u"сюда нельзя, ничего не изменилось"_s);
}

void TestKeyboardPlay::checksByKeyboard()
{
    // The check button comes after the keys; "Далее" takes no focus while it is disabled.
    type(u"Tab Tab Tab"_s);
    QCOMPARE(QApplication::focusWidget(), element(m_program->form1(), u"SpeedButton1"_s));
    type(u"Space"_s);
    QCOMPARE(m_program->form1()->announcement(), Texts::firstRetry);
    type(u"Return"_s);
    QCOMPARE(m_program->form1()->announcement(), Texts::firstRetry);
    QCOMPARE(m_program->form1()->board().message(), Texts::firstRetry);
    type(u"Tab"_s);
    QCOMPARE(QApplication::focusWidget(), element(m_program->form1(), u"Label2"_s));
}

void TestKeyboardPlay::nextFocusesTheCheck_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed") << true;
    QTest::newRow("left open behind the first window") << false;
}

// "Далее" brings the second window up with "Проверка" focused, wherever its focus was left.
void TestKeyboardPlay::nextFocusesTheCheck()
{
    QFETCH(bool, closed);

    showSecondWindow();
    type(u"Tab"_s);
    QWidget *shape = QApplication::focusWidget();
    QVERIFY(m_program->keyboard().lifted() == nullptr && shape);
    QCOMPARE(shape->window(), m_program->form2());
    if (closed) {
        m_program->form2()->close();
        m_program->form1()->activateWindow();
    } else {
        type(u"F6"_s);
    }
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form1());

    showSecondWindow();
    QTRY_COMPARE(QApplication::focusWidget(), element(m_program->form2(), u"BitBtn1"_s));
    type(u"Return"_s);
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QCOMPARE(m_program->form2()->announcement(), Texts::secondRetry);
}

// A pupil with the keyboard alone, from the blank board to both praises.
void TestKeyboardPlay::solvesBothTasks()
{
    // Tile by tile in the palette's order, each to its key; the keys group keeps its place.
    type(u"Tab"_s);
    for (const char16_t character :
        std::u16string_view(u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ1234567890-.+\\")) {
        auto *tile = qobject_cast<QLabel *>(QApplication::focusWidget());
        QVERIFY(tile);
        QCOMPARE(tile->text(), QString(QChar(character)));
        type(u"Space Tab"_s);
        // From the key last dropped on to this character's key: up to the digits, then across.
        const Keyboard::Key &key = keyOf(character);
        type(u"Up*3 Home"_s);
        for (int row = 1; row < key.row; ++row)
            type(u"Down Home"_s);
        for (int column = 1; column < key.column; ++column)
            type(u"Right"_s);
        type(u"Space Backtab Right"_s);
        // The end of a palette line: on to the next line's first tile.
        if (QApplication::focusWidget() == tile)
            type(u"Down Home"_s);
    }
    type(u"Tab Tab Space"_s);
    QCOMPARE(m_program->form1()->board().message(), Texts::firstPraise);
    QCOMPARE(m_program->form1()->announcement(),
        Texts::firstPraise + u". Теперь можно нажать «Далее»: Tab и пробел"_s);
    // "Далее" is open now, after the check button, and answers Space.
    type(u"Tab"_s);
    QCOMPARE(QApplication::focusWidget(), element(m_program->form1(), u"BitBtn2"_s));
    type(u"Space"_s);
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form2());

    // Shape by shape: one from the palette, then each marked key lifted and dropped on the next.
    for (const Shapes::ShapeKind &shape : Shapes::kinds) {
        type(u"Tab Home"_s);
        for (int i = 0; i < int(shape.kind); ++i)
            type(u"Right"_s);
        type(u"Space Tab"_s);
        for (const Keyboard::Key &key : Keyboard::keys) {
            if (ZoneBoard::expected(key) != shape.kind)
                continue;
            type(u"Up*3 Home"_s);
            for (int row = 1; row < key.row; ++row)
                type(u"Down Home"_s);
            for (int column = 1; column < key.column; ++column)
                type(u"Right"_s);
            type(u"Space Space"_s); // the drop, then this key lifted for the next
        }
        type(u"Esc Tab Tab"_s);
        QCOMPARE(QApplication::focusWidget(), element(m_program->form2(), u"BitBtn1"_s));
    }
    type(u"Return"_s);
    QCOMPARE(m_program->form2()->board().message(), Texts::secondPraise);
    QCOMPARE(m_program->form2()->announcement(), Texts::secondPraise);
}

void TestKeyboardPlay::focusFollowsTheKeysOnly()
{
    // The window holds the focus at start, and a click on an element gives it none.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QWidget *tileA = element(m_program->form1(), u"Label2"_s);
    m_pointer.press(Pointer::at(tileA));
    m_pointer.release(Pointer::at(tileA));
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QCOMPARE(tileA->focusPolicy(), Qt::NoFocus);

    // The first element focused from nowhere is told, since Orca may not hear of it.
    type(u"Tab"_s);
    QCOMPARE(QApplication::focusWidget(), tileA);
    QCOMPARE(m_program->form1()->announcement(), u"буквы и знаки, буква А"_s);
    type(u"Tab"_s);
    QCOMPARE(m_program->form1()->announcement(), u"буквы и знаки, буква А"_s);
    type(u"Backtab Backtab"_s);
    QCOMPARE(QApplication::focusWidget(), element(m_program->form1(), u"SpeedButton1"_s));
}

void TestKeyboardPlay::framesShowTheKeyboardUntilTheMouse()
{
    TForm1 *form1 = m_program->form1();
    auto frameOf = [form1](const QString &name) {
        const auto frames = form1->findChildren<FocusFrame *>(name);
        return frames.isEmpty() ? nullptr : frames.first();
    };
    QCOMPARE(frameOf(u"focusFrame"_s), nullptr);

    type(u"Tab Right*6 Space"_s);
    QWidget *tileZh = element(form1, u"Label29"_s);
    FocusFrame *focus = frameOf(u"focusFrame"_s);
    FocusFrame *lifted = frameOf(u"liftFrame"_s);
    QVERIFY(focus && focus->isVisible());
    QVERIFY(lifted && lifted->isVisible());
    const QRect around = tileZh->geometry().marginsAdded(
        {FocusFrame::margin, FocusFrame::margin, FocusFrame::margin, FocusFrame::margin});
    QCOMPARE(focus->geometry(), around);
    QCOMPARE(lifted->geometry(), around);

    type(u"Tab"_s);
    QWidget *firstSlot = element(form1, u"Label67"_s);
    QCOMPARE(focus->geometry().center(), firstSlot->geometry().center());
    QCOMPARE(lifted->geometry(), around);

    // The frame's line is at least 2 pixels wide and stands out 3:1 against what lies around it.
    QVERIFY(FocusFrame::width >= 2);
    const QImage shot = form1->client()->grab().toImage();
    const QRect frame = focus->geometry();
    const QColor line = shot.pixelColor(frame.center().x(), frame.top() + 1);
    const QColor ground = shot.pixelColor(frame.center().x(), frame.top() - 2);
    const QColor keyCap = shot.pixelColor(frame.center().x(), frame.top() + FocusFrame::width + 1);
    QCOMPARE(line, FocusFrame::colour);
    QVERIFY2(contrast(line.rgb(), ground.rgb()) >= 3.0,
        qPrintable(QString::number(contrast(line.rgb(), ground.rgb()))));
    QVERIFY2(contrast(line.rgb(), keyCap.rgb()) >= 3.0,
        qPrintable(QString::number(contrast(line.rgb(), keyCap.rgb()))));

    // The mouse moved: the frames go, out of its way; the lift stays for the keyboard.
    m_pointer.moveTo(Pointer::at(firstSlot) + QPoint(5, 5));
    QVERIFY(!focus->isVisible());
    QVERIFY(!lifted->isVisible());
    QCOMPARE(m_program->keyboard().lifted(), tileZh);
    type(u"Space"_s);
    QVERIFY(focus->isVisible());
    QCOMPARE(form1->board().slot(0).caption, u"Ж"_s);
}

// The style's own focus ring, drawn on a button once Tab has been used, goes with the program's
// frames when the mouse takes over, and comes back with the keys.
void TestKeyboardPlay::styleRingGoesWithTheFrames()
{
    TForm1 *form1 = m_program->form1();
    auto *check = qobject_cast<QPushButton *>(element(form1, u"SpeedButton1"_s));
    auto ringDrawn = [check] {
        QStyleOptionButton option;
        option.initFrom(check);
        return (option.state & QStyle::State_HasFocus)
            && (option.state & QStyle::State_KeyboardFocusChange);
    };
    // The program's own frame around the focused element, which goes and comes with the ring.
    auto framed = [form1] {
        const auto frames = form1->findChildren<FocusFrame *>(u"focusFrame"_s);
        return !frames.isEmpty() && frames.first()->isVisible();
    };
    type(u"Tab Tab Tab"_s);
    QCOMPARE(QApplication::focusWidget(), check);
    QVERIFY(ringDrawn());
    QVERIFY(framed());

    m_pointer.moveTo(Pointer::at(element(form1, u"Label2"_s)) + QPoint(5, 5));
    QVERIFY(!framed());
    QCOMPARE(QApplication::focusWidget(), check);
    QVERIFY(!ringDrawn());

    type(u"Backtab Tab"_s);
    QVERIFY(framed());
    QVERIFY(ringDrawn());
}

void TestKeyboardPlay::quickerWays_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focused"); // the element's name
    const auto tileName = [](char16_t character) {
        const auto tile = std::find_if(Palette::tiles.cbegin(), Palette::tiles.cend(),
            [character](const Palette::Tile &t) { return t.character == character; });
        return QString(Keyboard::name(tile->name));
    };
    const auto slotName
        = [](char16_t character) { return QString(Keyboard::name(keyOf(character).slot)); };
    const auto targetName
        = [](char16_t character) { return QString(Keyboard::name(keyOf(character).target)); };

    QTest::newRow("a letter typed finds its tile")
        << false << u"Tab Right*3 =Ж"_s << tileName(u'Ж');
    QTest::newRow("in either case") << false << u"=ж"_s << tileName(u'Ж');
    QTest::newRow("on a Latin layout, by the key's place") << false << u"=;"_s << tileName(u'Ж');
    QTest::newRow("from the check button") << false << u"Tab Tab Tab =Ж"_s << tileName(u'Ж');
    QTest::newRow("from the keys while carrying")
        << false << u"Tab Space Tab Down =Ж"_s << tileName(u'Ж');
    // Typed on a key, the tile goes onto it and the focus stays for the drop to be heard.
    QTest::newRow("typed on a key, the focus stays")
        << false << u"Tab Tab Down =Ж"_s << slotName(u'Й');
    QTest::newRow("typed on a key, then the next empty key")
        << false << u"Tab Tab =Ж PgDn"_s << u"Label68"_s;
    QTest::newRow("a digit typed") << false << u"=7"_s << tileName(u'7');
    // "." is the dot's own character, and Ю's at its place on a Latin layout.
    QTest::newRow("a character's own tile first") << false << u"=."_s << tileName(u'.');
    QTest::newRow("the dot at its place on a Latin layout") << false << u"=/"_s << tileName(u'.');
    QTest::newRow("the letter Ю") << false << u"=ю"_s << tileName(u'Ю');
    QTest::newRow("next empty key") << false << u"Tab Tab PgDn"_s << u"Label68"_s;
    QTest::newRow("from the palette, the first empty key")
        << false << u"Tab Right PgDn"_s << u"Label67"_s;
    QTest::newRow("past the keys that hold something")
        << false << u"Tab Space Tab Right Space Left PgDn"_s << u"Label69"_s;
    QTest::newRow("round from the last key")
        << false << u"Tab Tab Down*3 End PgDn"_s << u"Label67"_s;
    QTest::newRow("a digit chooses a shape")
        << true << u"=3"_s << paletteName(Shapes::Kind::RhombusLeft);
    QTest::newRow("a digit typed on a letter chooses a shape")
        << true << u"Backtab =1"_s << paletteName(Shapes::Kind::CircleLeft);
    QTest::newRow("a digit typed on a key, the focus stays")
        << true << u"Tab Tab Down =3"_s << targetName(u'Й');
    QTest::newRow("next key with no shape")
        << true << u"Tab Space Tab Space PgDn"_s << u"Image45"_s;
}

void TestKeyboardPlay::quickerWays()
{
    QFETCH(bool, second);
    QFETCH(QString, keys);
    QFETCH(QString, focused);
    if (second)
        showSecondWindow();
    type(keys);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

void TestKeyboardPlay::noEmptyKeyLeft()
{
    TForm1 *form1 = m_program->form1();
    for (const Keyboard::Key &key : Keyboard::keys) {
        m_program->keyboard().press(tile(form1, key.character));
        m_program->keyboard().press(slot(form1, key.character));
    }
    type(u"Tab Tab PgDn"_s);
    QCOMPARE(QApplication::focusWidget(), slot(form1, u'1'));
    QCOMPARE(form1->announcement(), u"пустых клавиш не осталось"_s);

    // The second window's keys are never empty: they lack a shape.
    showSecondWindow();
    TForm2 *form2 = m_program->form2();
    for (const Keyboard::Key &key : Keyboard::keys) {
        m_program->keyboard().press(palette(form2, ZoneBoard::expected(key)));
        m_program->keyboard().press(target(form2, key.character));
    }
    type(u"Tab Tab PgDn"_s);
    QCOMPARE(QApplication::focusWidget(), target(form2, u'1'));
    QCOMPARE(form2->announcement(), u"клавиш без фигуры не осталось"_s);
}

// A character typed on a key ends as a drop of its tile there does, once however long it is held,
// and the key keeps the focus.
void TestKeyboardPlay::typedOnAKeyIsOneDrop()
{
    TForm1 *form1 = m_program->form1();
    type(u"Tab Tab"_s);
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);
    type(u"=Ж~5"_s);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).value<QWidget *>(), tile(form1, u'Ж'));
    QCOMPARE(finished.at(0).at(1).value<QWidget *>(), slot(form1, u'1'));
    QCOMPARE(finished.at(0).at(2).toBool(), true);
    QCOMPARE(QApplication::focusWidget(), slot(form1, u'1'));
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    compareFirstBoard(u"1=Ж"_s);
}

// While a piece is lifted, each element a screen reader reads says what is carried, or that it
// refuses it; the lifted piece itself and every element once the piece is down say only their own.
void TestKeyboardPlay::carriedIsToldOnEveryMove()
{
    const auto description = [](QWidget *element) {
        return QAccessible::queryAccessibleInterface(element)->text(QAccessible::Description);
    };
    TForm1 *form1 = m_program->form1();
    type(u"Tab Right*6 Space"_s);
    QCOMPARE(description(tile(form1, u'Ж')), QString());
    // A tile takes no piece, and says so as the focus comes to it.
    QCOMPARE(description(tile(form1, u'З')), u"сюда нельзя"_s);
    QCOMPARE(description(slot(form1, u'1')), u"пусто, в руках: Ж"_s);
    type(u"Tab Space"_s);
    QCOMPARE(description(slot(form1, u'1')), u"буква Ж"_s);
    QCOMPARE(description(slot(form1, u'2')), u"пусто"_s);

    showSecondWindow();
    type(u"Tab Space"_s);
    QCOMPARE(description(target(m_program->form2(), u'Ж')),
        u"нет фигуры, в руках: фигура среднего пальца левой руки"_s);
    QCOMPARE(description(slot(form1, u'2')), u"пусто, сюда нельзя"_s);
}

namespace {

// What a window says as it first comes up and on F1: the task its instruction shows, then its hint.
QString introduction(const FormWindow *window, const QString &hint)
{
    return window->findChild<QLabel *>(u"label1"_s)->text().trimmed() + u". "_s + hint;
}

QString frameDescription(FormWindow *window)
{
    return QAccessible::queryAccessibleInterface(window)->text(QAccessible::Description);
}

} // namespace

// The task is told with the hint, once; the window is described by it only once the pupil has
// heard that (a key pressed in the window, or the window left), so that a screen reader that reads
// a window's description as it comes up does not say the task twice.
void TestKeyboardPlay::taskAndHintSaidOnceAsAWindowFirstComesUp()
{
    TForm1 *form1 = m_program->form1();
    QTRY_COMPARE(form1->announcement(), introduction(form1, Spoken::firstWindowHint));
    QCOMPARE(frameDescription(form1), QString());
    type(u"Tab"_s);
    QCOMPARE(frameDescription(form1), form1->task());
    type(u"Space Esc"_s);
    showSecondWindow();
    TForm2 *form2 = m_program->form2();
    QTRY_COMPARE(form2->announcement(), introduction(form2, Spoken::secondWindowHint));
    QCOMPARE(frameDescription(form2), QString());
    type(u"F6"_s);
    QCOMPARE(frameDescription(form2), form2->task());
    QCOMPARE(form1->announcement(), u"отменено, ничего не изменилось"_s);
    // F1 says the window's task and hint again, wherever the focus is, and changes nothing.
    type(u"Tab Space Tab F1"_s);
    QCOMPARE(form1->announcement(), introduction(form1, Spoken::firstWindowHint));
    QVERIFY(m_program->keyboard().lifted());
    type(u"F6"_s);
    QTRY_COMPARE(form2->announcement(), u"в руках: ластик"_s);
    type(u"F1"_s);
    QCOMPARE(form2->announcement(), introduction(form2, Spoken::secondWindowHint));
}

void TestKeyboardPlay::firstKeyTellsWhereTheFocusWent_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focused"); // the element's name
    QTest::addColumn<QString>("spoken");

    // Nothing has the focus as the first window comes up; Orca may pass over the first focus the
    // keys give, whichever key gave it.
    QTest::newRow("Page Down") << u"PgDn"_s << u"Label67"_s
                               << u"первый ряд, первая клавиша, пусто"_s;
    QTest::newRow("Tab") << u"Tab"_s << u"Label2"_s << u"буквы и знаки, буква А"_s;
    QTest::newRow("Shift+Tab") << u"Backtab"_s << u"SpeedButton1"_s << u"Проверка"_s;
    QTest::newRow("an arrow key") << u"Right"_s << u"Label2"_s << u"буквы и знаки, буква А"_s;
    QTest::newRow("End") << u"End"_s << u"Label2"_s << u"буквы и знаки, буква А"_s;
    // Space only focuses: a pupil who has not heard where they are lifts nothing unheard.
    QTest::newRow("Space") << u"Space"_s << u"Label2"_s << u"буквы и знаки, буква А"_s;
    QTest::newRow("a letter typed") << u"=ж"_s << u"Label29"_s << u"буквы и знаки, буква Ж"_s;
    // Told once: the second key's focus Orca hears of.
    QTest::newRow("Page Down twice")
        << u"PgDn PgDn"_s << u"Label68"_s << u"первый ряд, первая клавиша, пусто"_s;
}

void TestKeyboardPlay::firstKeyTellsWhereTheFocusWent()
{
    QFETCH(QString, keys);
    QFETCH(QString, focused);
    QFETCH(QString, spoken);
    QTRY_COMPARE(m_program->form1()->announcement(),
        introduction(m_program->form1(), Spoken::firstWindowHint));
    QCOMPARE(QApplication::focusWidget(), nullptr);
    type(keys);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QCOMPARE(m_program->form1()->announcement(), spoken);
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
}

void TestKeyboardPlay::rowsEndsAreTold_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("onKey"); // else on a tile
    QTest::addColumn<QChar>("focused"); // the key's or the tile's character
    QTest::addColumn<QString>("spoken");

    QTest::newRow("Left at a row's start")
        << u"Tab Left"_s << false << QChar(u'А') << u"начало ряда"_s;
    QTest::newRow("Home at a row's start")
        << u"Tab Home"_s << false << QChar(u'А') << u"начало ряда"_s;
    QTest::newRow("Right at a row's end")
        << u"Tab End Right"_s << false << QChar(u'С') << u"конец ряда"_s;
    QTest::newRow("End at a row's end")
        << u"Tab End End"_s << false << QChar(u'С') << u"конец ряда"_s;
    QTest::newRow("Up from the palette's first line")
        << u"Tab Up"_s << false << QChar(u'А') << u"это верхний ряд"_s;
    QTest::newRow("Up from the top row")
        << u"Tab Tab Up"_s << true << QChar(u'1') << u"это верхний ряд"_s;
    QTest::newRow("Down from the lowest row")
        << u"Tab Tab Down*4"_s << true << QChar(u'Я') << u"это нижний ряд"_s;
    QTest::newRow("held on to the end")
        << u"Tab Tab Right~20"_s << true << QChar(u'\\') << u"конец ряда"_s;
    // Told while a piece is carried too, where the place would say what is carried.
    QTest::newRow("carrying") << u"Tab Space Tab Left"_s << true << QChar(u'1') << u"начало ряда"_s;
}

void TestKeyboardPlay::rowsEndsAreTold()
{
    QFETCH(QString, keys);
    QFETCH(bool, onKey);
    QFETCH(QChar, focused);
    QFETCH(QString, spoken);
    type(keys);
    TForm1 *form1 = m_program->form1();
    QCOMPARE(QApplication::focusWidget(),
        onKey ? slot(form1, focused.unicode()) : tile(form1, focused.unicode()));
    QCOMPARE(form1->announcement(), spoken);
}

// Space on the check button with a piece lifted checks, as it does with nothing lifted; the piece
// stays lifted, and that is said after the verdict.
void TestKeyboardPlay::checkWhileCarrying()
{
    TForm1 *form1 = m_program->form1();
    type(u"Tab Space Tab Tab"_s);
    QWidget *tileA = tile(form1, u'А');
    QCOMPARE(m_program->keyboard().lifted(), tileA);
    type(u"Space"_s);
    QCOMPARE(form1->board().message(), Texts::firstRetry);
    QCOMPARE(form1->announcement(), Texts::firstRetry + u". в руках: А"_s);
    QCOMPARE(m_program->keyboard().lifted(), tileA);
    type(u"Backtab Space"_s);
    compareFirstBoard(u"1=А"_s);

    // The praise with a piece lifted: how to reach «Далее», then what is carried.
    for (const Keyboard::Key &key : Keyboard::keys) {
        m_program->keyboard().press(tile(form1, key.character));
        m_program->keyboard().press(slot(form1, key.character));
    }
    type(u"Space Tab"_s);
    QCOMPARE(m_program->keyboard().lifted(), slot(form1, u'1'));
    type(u"Return"_s);
    QCOMPARE(form1->board().message(), Texts::firstPraise);
    QCOMPARE(form1->announcement(),
        Texts::firstPraise + u". Теперь можно нажать «Далее»: Tab и пробел. в руках: 1"_s);
}

void TestKeyboardPlay::mouseTakesTheLiftDown()
{
    type(u"Tab Space"_s);
    QVERIFY(m_program->keyboard().lifted());
    // A press of the mouse takes over: the lift is put down, the press drags as always.
    QWidget *tileB = element(m_program->form1(), u"Label4"_s);
    QWidget *firstSlot = element(m_program->form1(), u"Label67"_s);
    m_pointer.drag(Pointer::at(tileB), Pointer::at(firstSlot));
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QCOMPARE(m_program->form1()->announcement(), u"отменено, ничего не изменилось"_s);
    compareFirstBoard(u"1=Б"_s);
}

void TestKeyboardPlay::windowChangesKeepTheLift()
{
    type(u"Tab Space"_s);
    QWidget *tile = m_program->keyboard().lifted();
    QVERIFY(tile);

    // Another program taken to and left again, as with Alt+Tab.
    WindowSystem::focusWindowChanged(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(m_program->keyboard().lifted(), tile);
    m_program->form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_program->form1()));
    QCOMPARE(m_program->keyboard().lifted(), tile);

    // The window minimised and shown again.
    m_program->form1()->showMinimized();
    QTRY_VERIFY(m_program->form1()->isMinimized());
    m_program->form1()->showNormal();
    QVERIFY(QTest::qWaitForWindowActive(m_program->form1()));
    QCOMPARE(m_program->keyboard().lifted(), tile);
    // The tile has the focus, and says nothing of being carried: the window does, as it comes back.
    QTRY_COMPARE(m_program->form1()->announcement(), u"в руках: А"_s);

    type(u"Tab Space"_s);
    compareFirstBoard(u"1=А"_s);
}

void TestKeyboardPlay::closingThePiecesWindowPutsItDown()
{
    showSecondWindow();
    type(u"Tab Space"_s);
    QVERIFY(m_program->keyboard().lifted());
    QCOMPARE(m_program->form2()->announcement(), u"фигура среднего пальца левой руки взята"_s);
    // Told where the pupil is left: in the first window.
    m_program->form2()->close();
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QCOMPARE(m_program->form1()->announcement(), u"отменено, ничего не изменилось"_s);
    QCOMPARE(m_program->form2()->announcement(), u"фигура среднего пальца левой руки взята"_s);
}

void TestKeyboardPlay::nothingStaleIsToldAgain_data()
{
    QTest::addColumn<bool>("minimised"); // else closed and opened again
    // The keys that lift the middle finger's shape again: a window shown again has its focus
    // where it was, one opened again on its check button.
    QTest::addColumn<QString>("lift");
    QTest::newRow("minimised and shown again") << true << u"Space"_s;
    QTest::newRow("closed and opened again") << false << u"Tab Space"_s;
}

// A window that comes back shows no note of what was said before it went: screen readers tell a
// note as it is shown.
void TestKeyboardPlay::nothingStaleIsToldAgain()
{
    QFETCH(bool, minimised);
    QFETCH(QString, lift);
    showSecondWindow();
    TForm2 *form2 = m_program->form2();
    type(u"Tab Space Esc"_s);
    auto *note = form2->findChild<QWidget *>(u"announcement"_s);
    QVERIFY(note);
    QVERIFY(note->isVisible());
    if (minimised) {
        form2->showMinimized();
        // The windowing system hides the window's widgets as it takes the window off the screen.
        QTRY_VERIFY(note->isHidden());
        form2->showNormal();
    } else {
        form2->close();
        m_program->form1()->BitBtn2Click();
    }
    QTRY_VERIFY(form2->isVisible() && !form2->isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCoreApplication::processEvents();
    QVERIFY(!note->isVisible());
    // The next step is told afresh.
    type(lift);
    QVERIFY(note->isVisible());
    QCOMPARE(form2->announcement(), u"фигура среднего пальца левой руки взята"_s);
}

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboardplay.moc"
