// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys.h"
#include "letters/letterboard.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The characters of all 46 keys, row by row from the top, as the pupil should place them.
QString solution()
{
    QString all;
    // Appending in key order makes a character's position in the string its slot number, which
    // boardOf() and the edits by keyIndex() in check_data() rely on.
    for (const Keyboard::Key &key : Keyboard::keys)
        all += Keyboard::text(key);
    return all;
}

// A board with the given characters dropped on the keys in key order; "_" leaves a slot untouched.
LetterBoard boardOf(const QString &characters)
{
    LetterBoard board;
    // A short string leaves the remaining slots untouched, so an empty one gives a fresh board;
    // characters past the last key are ignored.
    for (qsizetype i = 0; i < characters.size() && i < Keyboard::keyCount; ++i)
        if (characters.at(i) != u'_')
            board.drop(int(i), characters.at(i));
    return board;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Every test builds its own board, so none depends on another.
class TestLetterBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void dropCopiesAndEnlarges_data();
    void dropCopiesAndEnlarges();
    void nextStaysEnabledAfterLaterFailure();
    void messageKeptUntilNextCheck();
};

void TestLetterBoard::check_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("solved");

    const QString right = solution();
    QString swapped = right;
    // The board still holds the right set of characters, so only a comparison slot by slot can
    // reject it.
    std::swap(swapped[keyIndex(u'Ш')], swapped[keyIndex(u'Щ')]);
    QString oneWrong = right;
    oneWrong[keyIndex(u'.')] = u'-';
    QString firstEmpty = right;
    firstEmpty[0] = u'_';
    QString lastEmpty = right;
    lastEmpty[Keyboard::keyCount - 1] = u'_';

    QTest::newRow("untouched board") << QString() << false;
    QTest::newRow("every key right") << right << true;
    QTest::newRow("two neighbours swapped") << swapped << false;
    QTest::newRow("one wrong character on the last key") << oneWrong << false;
    QTest::newRow("digit 1 left empty") << firstEmpty << false;
    QTest::newRow("dot left empty") << lastEmpty << false;
    // 36 skipped slots and the last 10 characters make 46, so slots 36 to 45 are filled correctly
    // and the rest stay empty.
    QTest::newRow("only the lower row filled") << QString(36, u'_') + right.right(10) << false;
}

void TestLetterBoard::check()
{
    QFETCH(QString, board);
    QFETCH(bool, solved);

    LetterBoard letters = boardOf(board);
    // Checked before check() runs, so that the message and the enabled state seen below can only
    // come from that call.
    QCOMPARE(letters.message(), QString());
    QCOMPARE(letters.isNextEnabled(), false);

    QCOMPARE(letters.check(), solved);
    QCOMPARE(
        letters.message(), solved ? u"Молодец! Приступай к следущему заданию"_s : u"Подумай еще"_s);
    QCOMPARE(letters.isNextEnabled(), solved);
}

void TestLetterBoard::dropCopiesAndEnlarges_data()
{
    QTest::addColumn<QString>("before"); // the slot's caption, "_" for never dropped on
    QTest::addColumn<QString>("dropped");

    QTest::newRow("tile on an empty slot") << u"_"_s << u"Я"_s;
    QTest::newRow("tile replaces a character") << u"Ж"_s << u"Я"_s;
    QTest::newRow("empty slot clears a filled one") << u"Ж"_s << QString();
    // The caption stays empty here, so the enlarged flag alone shows that a drop took place.
    QTest::newRow("empty slot on an untouched one") << u"_"_s << QString();
}

void TestLetterBoard::dropCopiesAndEnlarges()
{
    QFETCH(QString, before);
    QFETCH(QString, dropped);

    LetterBoard board;
    const int slot = keyIndex(u'Я');
    QCOMPARE(board.slot(slot).enlarged, false);
    // Skipping this drop keeps the slot unenlarged until the drop under test; in the other rows it
    // is already enlarged and must stay so.
    if (before != u"_")
        board.drop(slot, before);

    board.drop(slot, dropped);
    QCOMPARE(board.slot(slot).caption, dropped);
    QCOMPARE(board.slot(slot).enlarged, true);
    for (int other = 0; other < Keyboard::keyCount; ++other)
        if (other != slot)
            QCOMPARE(board.slot(other).caption, QString());
    QCOMPARE(board.message(), QString());
}

void TestLetterBoard::nextStaysEnabledAfterLaterFailure()
{
    LetterBoard board = boardOf(solution());
    // This success is what enables the next step; the failing check below must change the message
    // but not take that back.
    QVERIFY(board.check());
    board.drop(keyIndex(u'А'), u"Б"_s);
    QVERIFY(!board.check());
    QCOMPARE(board.message(), u"Подумай еще"_s);
    QCOMPARE(board.isNextEnabled(), true);
}

void TestLetterBoard::messageKeptUntilNextCheck()
{
    LetterBoard board;
    // Fails on the empty board and so sets the message that the following drop must not clear.
    board.check();
    board.drop(0, u"1"_s);
    QCOMPARE(board.message(), u"Подумай еще"_s);
}

// Runs on a QCoreApplication, so the test needs no display, but nothing in it may create a widget.
QTEST_GUILESS_MAIN(TestLetterBoard)
#include "tst_letterboard.moc"
