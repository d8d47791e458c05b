// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/keyboardgrid.h"
#include "keys.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Keyboard::Window;

// Pins the places in Keyboard::keys and the lookup from a control's name to its key, without
// opening a window. Qt Test fills a table from each _data slot, then runs the slot of the same
// name once per row. The row spans fix the keys in the first window, and a constant height
// difference carries them over to the second. The lookup is tried with chosen names, misses among
// them, then with the controls bound to each key.
class TestKeyboardGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsSpan_data();
    void rowsSpan();
    void windowsDifferOnlyInHeight();
    void controlLookup_data();
    void controlLookup();
    void everyBoundControlLeadsBackToItsKey();
};

void TestKeyboardGrid::rowsSpan_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("characters"); // from the left: the answer key of the letter task

    // The spans fit 49-pixel keys at a 56-pixel pitch: 12 * 56 + 49 = 721 = 793 - 72 here. Rows
    // are 56 apart as well.
    QTest::newRow("digits") << 1 << 13 << 72 << 793 << 192 << u"1234567890-+\\"_s;
    QTest::newRow("upper letters") << 2 << 12 << 96 << 761 << 248 << u"ЙЦУКЕНГШЩЗХЪ"_s;
    QTest::newRow("middle letters") << 3 << 11 << 128 << 737 << 304 << u"ФЫВАПРОЛДЖЭ"_s;
    QTest::newRow("lower letters") << 4 << 10 << 152 << 705 << 360 << u"ЯЧСМИТЬБЮ."_s;
}

void TestKeyboardGrid::rowsSpan()
{
    QFETCH(int, row);
    QFETCH(int, keys);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(QString, characters);

    int count = 0;
    QString shown;
    // Start values that the row's first key replaces. A row without keys fails on the count below,
    // before these are compared.
    int minLeft = INT_MAX;
    int maxRight = 0;
    for (const Keyboard::Key &key : Keyboard::keys) {
        if (key.row != row)
            continue;
        ++count;
        // Joined in table order, so the comparison also fails if keys within a row are reordered.
        shown += Keyboard::text(key);
        minLeft = std::min(minLeft, Keyboard::keyLeft(key));
        maxRight = std::max(maxRight, Keyboard::keyLeft(key) + Keyboard::keySize);
        QCOMPARE(Keyboard::keyTop(key, Window::First), top);
    }
    QCOMPARE(count, keys);
    QCOMPARE(shown, characters);
    QCOMPARE(minLeft, left);
    QCOMPARE(maxRight, right);
}

void TestKeyboardGrid::windowsDifferOnlyInHeight()
{
    // Ties the second window to the tops checked in rowsSpan: the digits, at 192 in the first, lie
    // at 120 there.
    for (const Keyboard::Key &key : Keyboard::keys)
        QCOMPARE(Keyboard::keyTop(key, Window::First) - Keyboard::keyTop(key, Window::Second), 72);
}

void TestKeyboardGrid::controlLookup_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("character"); // empty: the control sits on no key

    QTest::newRow("first window's Я slot") << Window::First << u"Label10"_s << u"Я"_s;
    QTest::newRow("second window's Я letter") << Window::Second << u"Label10"_s << u"Я"_s;
    // The same name belongs to different keys in the two windows, so a lookup that ignored the
    // window would fail one of these two rows.
    QTest::newRow("Label20 is the Ф slot") << Window::First << u"Label20"_s << u"Ф"_s;
    QTest::newRow("Label20 is the Ы letter") << Window::Second << u"Label20"_s << u"Ы"_s;
    QTest::newRow("backslash key cap") << Window::First << u"SpeedButton47"_s << u"\\"_s;
    QTest::newRow("dot target") << Window::Second << u"Image20"_s << u"."_s;
    QTest::newRow("targets are not in the first window")
        << Window::First << u"Image20"_s << QString();
    QTest::newRow("the check button is no key") << Window::First << u"SpeedButton1"_s << QString();
    QTest::newRow("a palette tile is no key") << Window::First << u"Label2"_s << QString();
    QTest::newRow("the message is no key") << Window::Second << u"Label48"_s << QString();
    QTest::newRow("names are exact") << Window::First << u"label10"_s << QString();
}

void TestKeyboardGrid::controlLookup()
{
    QFETCH(Window, window);
    QFETCH(QString, control);
    QFETCH(QString, character);

    const Keyboard::Key *key = keyForControl(window, control);
    // No key gives an empty string, so one comparison serves hits and misses.
    QCOMPARE(key ? Keyboard::text(*key) : QString(), character);
}

void TestKeyboardGrid::everyBoundControlLeadsBackToItsKey()
{
    for (const Keyboard::Key &key : Keyboard::keys) {
        // Compares addresses: the lookup must return the table's own element, and no earlier key
        // may answer to the same name in that window.
        QCOMPARE(keyForControl(Window::First, Keyboard::name(key.slot)), &key);
        QCOMPARE(keyForControl(Window::First, Keyboard::name(key.cap)), &key);
        QCOMPARE(keyForControl(Window::Second, Keyboard::name(key.target)), &key);
        QCOMPARE(keyForControl(Window::Second, Keyboard::name(key.letter)), &key);
        QCOMPARE(keyForControl(Window::Second, Keyboard::name(key.cap)), &key);
    }
}

QTEST_GUILESS_MAIN(TestKeyboardGrid)
#include "tst_keyboardgrid.moc"
