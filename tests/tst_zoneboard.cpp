// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/shapes.h"
#include "keys.h"
#include "zones/zoneboard.h"

#include <QImage>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

using Shapes::Kind;
using OptionalKind = std::optional<Kind>;

// Lets the type be a column of a test table and be read back by QFETCH.
Q_DECLARE_METATYPE(OptionalKind)
Q_DECLARE_METATYPE(Kind)

namespace QTest {
// Makes a failed QCOMPARE print the shape's code, such as ромбл, or (none) for an empty key. It
// has to stand before the first comparison of this type, which would otherwise use the general
// template. QtTest frees the returned string.
template<>
char *toString(const OptionalKind &kind)
{
    return QTest::toString(kind ? Shapes::code(*kind) : u"(none)"_s);
}
} // namespace QTest

namespace {

// The same finger of the other hand: the palette lists the left hand's four shapes, then the
// right hand's in the same order.
Kind otherHand(Kind kind)
{
    // Half the palette further on, wrapping round at its end: with eight kinds, number 1 goes to
    // 5, and 5 goes to 9 % 8 = 1. Applied twice it gives the kind it began with.
    return Kind((int(kind) + Shapes::kindCount / 2) % Shapes::kindCount);
}

// Fingers numbered across the keyboard from the left little finger (1) to the right little
// finger (8), so that a row of keys reads as the fingers that type it.
int fingerAcross(Kind kind)
{
    // The left hand counts down from its index finger and the right hand counts up: left ring is 4
    // - 2 = 2, right middle is 5 + 1 = 6. This rests on the order of the Finger enumerators, so
    // reordering them breaks the expected rows.
    const Shapes::ShapeKind &shape = Shapes::kind(kind);
    const int fromIndex = int(shape.finger); // Index 0, Middle 1, Ring 2, Little 3
    return shape.hand == Shapes::Hand::Left ? 4 - fromIndex : 5 + fromIndex;
}

// The board is filled but not checked, so its message is still empty; a test that needs praise has
// to call check() itself.
ZoneBoard solvedBoard()
{
    ZoneBoard board;
    for (const Keyboard::Key &key : Keyboard::keys)
        board.drop(Keyboard::indexOf(key), ZoneBoard::expected(key));
    return board;
}

// The smallest rectangle around everything that is not pure white, grown pixel by pixel; an
// all-white image gives a null rectangle. The comparison includes alpha, so the image must be
// opaque, as Format_RGB32 is.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0xFF, 0xFF, 0xFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// These tests work on ZoneBoard values and on images alone, with no window. Functions ending in
// _data fill the table for the test of the same name.
class TestZoneBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapeTable();
    void bitmap_data();
    void bitmap();
    void bitmapAtHigherDensity();

    void expectedFingers_data();
    void expectedFingers();
    void check_data();
    void check();
    void checkLeavesTargetsAlone();

    void dropBetweenTargets_data();
    void dropBetweenTargets();
    void paletteNeverUsedUp();
    void dropKeepsMessage();
};

void TestZoneBoard::shapeTable()
{
    QCOMPARE(Shapes::code(Kind::RhombusLeft), u"ромбл"_s);
    QCOMPARE(Shapes::code(Kind::TriangleRight), u"треугп"_s);
    // Code and kind must lead back to each other for every entry of the table. The cases after the
    // loop show that only an exact code is taken: an empty one, one without its hand's letter and
    // one with a trailing blank give no kind.
    for (const Shapes::ShapeKind &shape : Shapes::kinds)
        QCOMPARE(Shapes::kindForCode(Shapes::code(shape.kind)), OptionalKind(shape.kind));
    QCOMPARE(Shapes::kindForCode(u""), OptionalKind());
    QCOMPARE(Shapes::kindForCode(u"ромб"), OptionalKind());
    QCOMPARE(Shapes::kindForCode(u"ромбл "), OptionalKind());
}

void TestZoneBoard::bitmap_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QRgb>("fill");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QList<QPoint>>("outline"); // pixels the outline must pass through

    const auto add = [](const char *name, Kind kind, QRgb fill, QRect box, QList<QPoint> outline) {
        QTest::newRow(name) << kind << fill << box << outline;
    };
    // A QRect made from two points includes both, so this box is 64 pixels wide and 65 high inside
    // the 67 by 67 picture. The boxes below are written the same way.
    const QRect rhombus(QPoint(0, 0), QPoint(63, 64));
    const QList<QPoint> rhombusCorners {{32, 0}, {0, 32}, {63, 32}, {32, 64}};
    const QRect circle(QPoint(0, 2), QPoint(63, 64));
    const QList<QPoint> circleSides {{0, 33}, {63, 33}, {31, 2}, {31, 64}};
    const QRect square(QPoint(7, 8), QPoint(58, 59));
    const QList<QPoint> squareCorners {{7, 8}, {58, 8}, {7, 59}, {58, 59}};
    const QRect triangle(QPoint(2, 4), QPoint(61, 52));
    const QList<QPoint> triangleCorners {{2, 52}, {61, 52}, {31, 4}};

    add("ромбл", Kind::RhombusLeft, qRgb(0x80, 0xFF, 0xFF), rhombus, rhombusCorners);
    add("кругл", Kind::CircleLeft, qRgb(0x00, 0xFF, 0x00), circle, circleSides);
    add("квадл", Kind::SquareLeft, qRgb(0xFF, 0x00, 0x80), square, squareCorners);
    add("треугл", Kind::TriangleLeft, qRgb(0x00, 0x80, 0xFF), triangle, triangleCorners);
    add("ромбп", Kind::RhombusRight, qRgb(0xF8, 0x86, 0xFB), rhombus, rhombusCorners);
    add("кругп", Kind::CircleRight, qRgb(0xFF, 0xFF, 0x80), circle, circleSides);
    add("квадп", Kind::SquareRight, qRgb(0xFF, 0x80, 0x40), square, squareCorners);
    add("треугп", Kind::TriangleRight, qRgb(0xE4, 0xE2, 0x7E), triangle, triangleCorners);
}

void TestZoneBoard::bitmap()
{
    QFETCH(Kind, kind);
    QFETCH(QRgb, fill);
    QFETCH(QRect, box);
    QFETCH(QList<QPoint>, outline);

    // In this format pixel() returns opaque colours, which is what qRgb() makes, so the
    // comparisons below depend on the colour alone.
    const QImage image = Shapes::bitmap(kind).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(67, 67));
    QCOMPARE(image.pixel(0, 66), qRgb(0xFF, 0xFF, 0xFF)); // the see-through colour is white
    // The box fixes how far the shape reaches, and the points after it fix its form: a circle and
    // a square could fill the same box, but not pass through the same points.
    QCOMPARE(inkBox(image), box);
    for (const QPoint &point : outline)
        QCOMPARE(image.pixel(point), qRgb(0, 0, 0));
    // The middle of the box lies inside each of the four shapes; for the triangle it is (31, 28),
    // between the tip at 4 and the base at 52.
    QCOMPARE(image.pixel(box.center()), fill);

    // Three colours only, and the outline closes: no fill pixel touches the white ground.
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Smoothed edges would fail here, since they blend the outline with its neighbours
            // into further colours.
            QVERIFY2(pixel == white || pixel == black || pixel == fill,
                qPrintable(u"stray colour at %1, %2"_s.arg(x).arg(y)));
            if (pixel != fill)
                continue;
            // Only the four direct neighbours count. A slanting outline one pixel thick touches
            // itself just at the corners, and is still closed in this sense.
            for (const QPoint &step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint next = QPoint(x, y) + step;
                // The bounds are tested first, so pixel() is not asked for a point outside the
                // image. Fill at the very edge of the picture counts as open too.
                QVERIFY2(image.rect().contains(next) && image.pixel(next) != white,
                    qPrintable(u"fill meets the ground at %1, %2"_s.arg(x).arg(y)));
            }
        }
    }
}

void TestZoneBoard::bitmapAtHigherDensity()
{
    // At a ratio of 2 the image has 2 * 67 = 134 device pixels a side but keeps its logical size
    // of 67. pixel() counts device pixels: (66, 68) is (33, 34) in logical ones, inside the square
    // that runs from 7 to 58 across and 8 to 59 down.
    const QImage image = Shapes::bitmap(Kind::SquareLeft, 2.0);
    QCOMPARE(image.size(), QSize(134, 134));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(image.deviceIndependentSize(), QSizeF(67, 67));
    QCOMPARE(image.pixel(0, 133), qRgb(0xFF, 0xFF, 0xFF));
    QCOMPARE(image.pixel(66, 68), qRgb(0xFF, 0x00, 0x80)); // the middle of the square
    QCOMPARE(image.pixel(3, 3), qRgb(0xFF, 0xFF, 0xFF)); // outside it
}

void TestZoneBoard::expectedFingers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("fingers");

    // 1 is the left little finger, 4 the left index, 5 the right index, 8 the right little.
    QTest::newRow("digits and signs: 1 2 3 4 5 6 7 8 9 0 - + \\") << 1 << u"1123445567888"_s;
    // One digit per key, in the order of the keys: Й and Ц are 1, У is 2, К is 3, Е and Н are 4,
    // and from Г on the right hand takes over with 5.
    QTest::newRow("Й Ц У К Е Н Г Ш Щ З Х Ъ") << 2 << u"112344556788"_s;
    QTest::newRow("Ф Ы В А П Р О Л Д Ж Э") << 3 << u"12344556788"_s;
    QTest::newRow("Я Ч С М И Т Ь Б Ю .") << 4 << u"1234455678"_s;
}

void TestZoneBoard::expectedFingers()
{
    QFETCH(int, row);
    QFETCH(QString, fingers);

    // The digits are gathered in the order of Keyboard::keys, so a key out of its place in the row
    // shows up as well as a wrong finger.
    QString actual;
    for (const Keyboard::Key &key : Keyboard::keys)
        if (key.row == row)
            actual += QString::number(fingerAcross(ZoneBoard::expected(key)));
    QCOMPARE(actual, fingers);
}

void TestZoneBoard::check_data()
{
    QTest::addColumn<bool>("marked"); // every key marked with its finger's shape first
    // -1 stands for no drop at all, which differs from a drop with an empty shape: that one clears
    // the key.
    QTest::addColumn<int>("key"); // then this key, if any, is dropped on
    QTest::addColumn<OptionalKind>("shape"); // with this shape
    QTest::addColumn<QString>("message");

    QTest::newRow("untouched board") << false << -1 << OptionalKind() << ZoneBoard::retry;
    QTest::newRow("every key its finger's shape")
        << true << -1 << OptionalKind() << ZoneBoard::praise;
    // The shape is wrapped in OptionalKind because the column has that type and QtTest does not
    // convert a bare Kind to it.
    QTest::newRow("right shape, wrong hand: ромбп on К")
        << true << keyIndex(u'К') << OptionalKind(Kind::RhombusRight) << ZoneBoard::retry;
    QTest::newRow("ring finger's square on Ц, which is the little finger's")
        << true << keyIndex(u'Ц') << OptionalKind(Kind::SquareLeft) << ZoneBoard::retry;
    QTest::newRow("index finger's triangle on 6 dropped again")
        << true << keyIndex(u'6') << OptionalKind(Kind::TriangleLeft) << ZoneBoard::praise;
    // One right key is not enough: praise needs every key marked.
    QTest::newRow("only Э marked, and rightly")
        << false << keyIndex(u'Э') << OptionalKind(Kind::CircleRight) << ZoneBoard::retry;
    // Two rows for each key, on a board that is otherwise right. They show that a single empty or
    // wrong key spoils the result wherever it lies, so check() can pass over none of them.
    for (const Keyboard::Key &key : Keyboard::keys) {
        const QString character = Keyboard::text(key);
        const Kind expected = ZoneBoard::expected(key);
        QTest::addRow("%s emptied by an empty key", qPrintable(character))
            << true << Keyboard::indexOf(key) << OptionalKind() << ZoneBoard::retry;
        QTest::addRow("%s marked by the other hand", qPrintable(character))
            << true << Keyboard::indexOf(key) << OptionalKind(otherHand(expected))
            << ZoneBoard::retry;
    }
}

void TestZoneBoard::check()
{
    QFETCH(bool, marked);
    QFETCH(int, key);
    QFETCH(OptionalKind, shape);
    QFETCH(QString, message);

    ZoneBoard board = marked ? solvedBoard() : ZoneBoard();
    // The drop comes after the board is filled, so it replaces the key's right shape. An empty
    // shape takes the mark off.
    if (key >= 0)
        board.drop(key, shape);
    // check() must run before message() is read, as it is what writes the message. Its result is
    // true exactly in the rows that expect praise.
    QCOMPARE(board.check(), message == ZoneBoard::praise);
    QCOMPARE(board.message(), message);
}

void TestZoneBoard::checkLeavesTargetsAlone()
{
    ZoneBoard board = solvedBoard();
    board.drop(keyIndex(u'Я'), std::nullopt);
    // A copy taken before the check, to compare each target with afterwards; check() may change
    // the message and nothing else.
    const ZoneBoard before = board;
    QVERIFY(!board.check());
    for (int key = 0; key < Keyboard::keyCount; ++key) {
        QCOMPARE(board.target(key).shape, before.target(key).shape);
        QCOMPARE(board.target(key).tooltipOn, before.target(key).tooltipOn);
    }
    QCOMPARE(board.message(), ZoneBoard::retry);

    // Each check writes its own message over the last one.
    board.drop(keyIndex(u'Я'), Kind::CircleLeft);
    // Я belongs to the left little finger, whose shape is the left circle, so this drop completes
    // the board again and the next one, with the other hand's circle, spoils it.
    QVERIFY(board.check());
    QCOMPARE(board.message(), ZoneBoard::praise);
    board.drop(keyIndex(u'Я'), Kind::CircleRight);
    QVERIFY(!board.check());
    QCOMPARE(board.message(), ZoneBoard::retry);
}

void TestZoneBoard::dropBetweenTargets_data()
{
    QTest::addColumn<OptionalKind>("dragged"); // the shape of the key that is dragged
    QTest::addColumn<OptionalKind>("target"); // the shape of the key it is dropped on
    QTest::addColumn<bool>("ontoItself");
    QTest::addColumn<QString>("code"); // the target's code after the drop

    QTest::newRow("marked key dragged onto an empty one")
        << OptionalKind(Kind::CircleLeft) << OptionalKind() << false << u"кругл"_s;
    QTest::newRow("marked key dragged onto a differently marked one")
        << OptionalKind(Kind::SquareRight) << OptionalKind(Kind::TriangleLeft) << false
        << u"квадп"_s;
    QTest::newRow("empty key dragged onto a marked one")
        << OptionalKind() << OptionalKind(Kind::RhombusRight) << false << QString();
    QTest::newRow("empty key dragged onto an empty one")
        << OptionalKind() << OptionalKind() << false << QString();
    // Here the target column only repeats the dragged shape: the test prepares a single key when
    // the drop goes onto itself.
    QTest::newRow("marked key dropped on itself")
        << OptionalKind(Kind::TriangleRight) << OptionalKind(Kind::TriangleRight) << true
        << u"треугп"_s;
    QTest::newRow("empty key dropped on itself")
        << OptionalKind() << OptionalKind() << true << QString();
}

void TestZoneBoard::dropBetweenTargets()
{
    QFETCH(OptionalKind, dragged);
    QFETCH(OptionalKind, target);
    QFETCH(bool, ontoItself);
    QFETCH(QString, code);

    const int from = keyIndex(u'Ж');
    const int to = ontoItself ? from : keyIndex(u'О');
    ZoneBoard board;
    // An empty source is left untouched instead of being given an empty drop, since a drop of any
    // kind turns the key's tooltip on.
    if (dragged)
        board.drop(from, dragged);
    if (target && !ontoItself)
        board.drop(to, target);
    // Read before the drag, so that the end of the test can tell whether the source key was
    // changed by it.
    const bool draggedTooltip = board.target(from).tooltipOn;

    // Dragging from one key to another is a plain drop of the source's present shape. When both
    // are the same key, it receives its own shape and must still hold it.
    board.drop(to, board.target(from).shape);

    QCOMPARE(board.target(to).code(), code);
    QCOMPARE(board.target(to).shape, Shapes::kindForCode(code));
    // The tooltip is on even after an empty drop, though its text is then empty.
    QVERIFY(board.target(to).tooltipOn);
    QCOMPARE(board.target(to).tooltip(), code);
    // A key dropped on itself is left out because the drop does change it: an empty one goes from
    // no tooltip to having it on.
    if (!ontoItself) {
        QCOMPARE(board.target(from).shape, dragged);
        QCOMPARE(board.target(from).tooltipOn, draggedTooltip);
    }
}

void TestZoneBoard::paletteNeverUsedUp()
{
    ZoneBoard board;
    // These are the eight keys of the left index finger, two in each row, and one shape serves
    // them all. The view leaves out the literal's closing zero, which a loop over the bare literal
    // would pass to keyIndex().
    for (const char16_t character : std::u16string_view(u"56ЕНАПМИ"))
        board.drop(keyIndex(character), Kind::TriangleLeft);
    for (const char16_t character : std::u16string_view(u"56ЕНАПМИ"))
        QCOMPARE(board.target(keyIndex(character)).code(), u"треугл"_s);

    // An untouched key shows no tooltip and carries no code.
    const ZoneBoard::Target &untouched = board.target(keyIndex(u'Р'));
    QCOMPARE(untouched.shape, OptionalKind());
    QVERIFY(!untouched.tooltipOn);
    QCOMPARE(untouched.tooltip(), QString());
}

// The message starts empty and only check() writes it. A drop neither sets nor clears it, so after
// the failed check the request to retry outlasts the next drop.
void TestZoneBoard::dropKeepsMessage()
{
    ZoneBoard board;
    QCOMPARE(board.message(), QString());
    board.drop(keyIndex(u'Ц'), Kind::CircleLeft);
    QCOMPARE(board.message(), QString());
    board.check();
    board.drop(keyIndex(u'Ц'), Kind::CircleRight);
    QCOMPARE(board.message(), ZoneBoard::retry);
}

// No QGuiApplication is needed: the shapes are drawn as QImage, which works without one, unlike
// QPixmap.
QTEST_GUILESS_MAIN(TestZoneBoard)
#include "tst_zoneboard.moc"
