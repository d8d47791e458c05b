// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/shapes.h"
#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "widgets/picturebox.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace Qt::StringLiterals;

using Shapes::Kind;

// Lets a Kind travel in a QVariant, which the data columns of type Kind depend on. The macro has
// to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Kind)

namespace {

// Points of a key, in its own coordinates, that its letter leaves free.
constexpr QPoint topStrip(24, 4);
// Column 3 is within the free columns 0 to 7, and so within the wider 0 to 15 of a first key as
// well. It works on any key.
constexpr QPoint leftOfLetter(3, 30);
// Column 45 is within 41 to 48, which no letter covers.
constexpr QPoint rightOfLetter(45, 30);
// Row 47 is free only under a letter 30 pixels high, so this point is not for first keys or for
// the taller letters.
constexpr QPoint belowShortLetter(24, 47);

// Whether a point of a key, in key coordinates, is left free by the key's letter, in the words of
// the layout: the top 16 rows across the key; beside a first key's letter columns 0 to 15 and 41
// to 48; beside any other letter columns 0 to 7 and 41 to 48; under a 33×30 letter rows 46 to 48.
bool isFree(const Keyboard::Key &key, QPoint at)
{
    // A letter begins 16 rows below the top of its key, so these rows belong to the target
    // whatever the letter is.
    if (at.y() <= 15)
        return true;
    if (at.x() >= 41)
        return true;
    // A first key's letter is 25×38 and starts at column 16, so it ends at column 40. From row 16
    // it reaches row 53, past the key's last row 48, so nothing is free below it and the rows need
    // no look.
    if (key.column == 1)
        return at.x() <= 15;
    if (at.x() <= 7)
        return true;
    // The characters listed have letters 33 pixels high, and 16 + 33 = 49 takes them to the bottom
    // of the key. The others are 30 high: 16 + 30 = 46, which leaves rows 46 to 48 to the target.
    const bool shortLetter
        = std::u16string_view(u"0-+\\ЗХЪЖЭ.").find(key.character) == std::u16string_view::npos;
    return shortLetter && at.y() >= 46;
}

} // namespace

// Tests the second window, where shapes are dragged from a palette onto keys. A key is three
// widgets on top of each other: cap, target and letter. Shapes are taken by the target alone, so
// the tests aim at the strips that the letter leaves free. Results are read twice, from the
// pictures and tooltips on the screen and from the board behind them. The first window is there
// too, since drags can cross between the two.
class TestForm2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void whenFirstShown();
    void layout_data();
    void layout();
    void fontsAndColours();
    void everyTextFits();
    void lettersCoverTheirTargets();
    void onlyTheCheckButtonTakesTheFocus();

    void shapeDroppedOnFreeStrip_data();
    void shapeDroppedOnFreeStrip();
    void refusedDropsChangeNothing_data();
    void refusedDropsChangeNothing();
    void cursorOnPress_data();
    void cursorOnPress();
    void keyOntoKey();
    void keyOntoItself();

    void tooltipDelays();
    void tooltip_data();
    void tooltip();

    void solvedByDragging();
    void checkAnswersEnterAndSpace_data();
    void checkAnswersEnterAndSpace();
    void spaceHeldThroughADrag_data();
    void spaceHeldThroughADrag();
    void messageScrollBars();

    void letterFillsFirstWindowSlot();
    void shapesRefusedByFirstWindow();
    void tilesRefusedHere();
    void stateSurvivesHideAndShow();
    void nextBringsBackTheMinimised_data();
    void nextBringsBackTheMinimised();
    void fingerDrags();

private:
    template<typename T = QWidget>
    T *element(const QString &name) const
    {
        return ::element<T>(m_program->form2(), name);
    }
    PictureBox *palette(Kind kind) const { return ::palette(m_program->form2(), kind); }
    PictureBox *target(char16_t character) const { return ::target(m_program->form2(), character); }
    QLabel *letter(char16_t character) const { return ::letter(m_program->form2(), character); }
    QLabel *message() const { return element<QLabel>(u"Label48"_s); }
    QStringList codes() const;
    void mark(char16_t character, Kind kind);
    void clickCheck() { ::clickCheck(m_pointer, element(u"BitBtn1"_s)); }

    std::unique_ptr<Program> m_program;
    Pointer m_pointer;
};

void TestForm2::init()
{
    m_program = std::make_unique<Program>();
    TForm1 *form1 = m_program->form1();
    // The first window is waited for until it is active, so that its late activation can't take
    // the front away from the second window once that is shown.
    QVERIFY(QTest::qWaitForWindowActive(form1));
    // Out of the second window's way, so that every point of it is the second window's.
    form1->move(1000, 100);
    // Called directly, since the first task is unsolved and «Далее» is therefore disabled.
    form1->BitBtn2Click();
    // The tests of focus, keys and tooltips need this window active, and activation arrives with a
    // delay.
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form2());
}

void TestForm2::cleanup()
{
    // A tooltip belongs to the application and not to this program object. One left open would
    // spoil the next test, which begins by checking that none is visible.
    QToolTip::hideText();
    m_program.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Lists the code of the shape on each key in key order, an empty string for an unmarked one.
// Comparing two such lists shows whether any key has changed.
QStringList TestForm2::codes() const
{
    QStringList all;
    for (int key = 0; key < Keyboard::keyCount; ++key)
        all.append(m_program->form2()->board().target(key).code());
    return all;
}

void TestForm2::mark(char16_t character, Kind kind)
{
    // The drop goes to the top strip because the middle of a key is covered by its letter, which
    // would refuse it.
    m_pointer.drag(Pointer::at(palette(kind)), Pointer::at(target(character), topStrip));
}

void TestForm2::whenFirstShown()
{
    TForm2 *form2 = m_program->form2();
    QCOMPARE(form2->windowTitle(), u"Задание 2"_s);
    QCOMPARE(form2->pos(), QPoint(88, 105));
    QCOMPARE(form2->size(), QSize(891, 529));
    QVERIFY(m_program->form1()->isVisible());

    for (const Shapes::ShapeKind &shape : Shapes::kinds) {
        PictureBox *picture = palette(shape.kind);
        QCOMPARE(picture->picture(), Shapes::bitmap(shape.kind));
        QVERIFY(picture->stretch());
        QVERIFY(picture->isSeeThrough());
    }
    for (const Keyboard::Key &key : Keyboard::keys) {
        PictureBox *t = element<PictureBox>(Keyboard::name(key.target));
        // A target starts without a picture or a tooltip, although the widget is there and accepts
        // drops.
        QVERIFY(t->picture().isNull());
        QCOMPARE(t->toolTip(), QString());
        QCOMPARE(element<QLabel>(Keyboard::name(key.letter))->text(), Keyboard::text(key));
    }
    QCOMPARE(codes(), QStringList(Keyboard::keyCount, QString()));
    QCOMPARE(message()->text(), QString());
    // The keyboard is ready for the check button without a click or a Tab.
    QCOMPARE(QApplication::focusWidget(), element(u"BitBtn1"_s));

    // Where the hands picture goes; its artwork is drawn elsewhere.
    auto *hands = element<PictureBox>(u"Image11"_s);
    // The settings are checked here, not the picture itself.
    QVERIFY(hands->stretch());
    QVERIFY(hands->isSeeThrough());
}

void TestForm2::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("background fills the client area") << u"Image1"_s << QRect(0, 0, 891, 529);
    QTest::newRow("instruction") << u"label1"_s << QRect(64, 0, 748, 27);
    QTest::newRow("first palette shape") << u"Image2"_s << QRect(128, 40, 57, 57);
    QTest::newRow("last palette shape") << u"Image9"_s << QRect(688, 40, 57, 57);
    QTest::newRow("1 key cap") << u"SpeedButton35"_s << QRect(72, 120, 49, 49);
    // The target has exactly the area of its key cap, which it hides.
    QTest::newRow("1 target over its key cap") << u"Image44"_s << QRect(72, 120, 49, 49);
    // The letter lies 16 right of and 16 below its key's corner: 72 + 16 = 88 and 120 + 16 = 136.
    // At 25×38 it is narrower and taller than the 33×30 letter of a key further along the row.
    QTest::newRow("1 letter, first of its row") << u"Label42"_s << QRect(88, 136, 25, 38);
    QTest::newRow("2 letter") << u"Label41"_s << QRect(136, 136, 33, 30);
    QTest::newRow("0 letter, taller") << u"Label33"_s << QRect(584, 136, 33, 33);
    QTest::newRow("Й letter, first of its row") << u"Label32"_s << QRect(112, 192, 25, 38);
    QTest::newRow("Ф letter, first of its row") << u"Label21"_s << QRect(144, 248, 25, 38);
    QTest::newRow("Э target") << u"Image31"_s << QRect(688, 232, 49, 49);
    QTest::newRow("Я key cap") << u"SpeedButton2"_s << QRect(152, 288, 49, 49);
    QTest::newRow("Я target") << u"Image10"_s << QRect(152, 288, 49, 49);
    QTest::newRow("Я letter, first of its row") << u"Label10"_s << QRect(168, 304, 25, 38);
    QTest::newRow(". letter, taller") << u"Label19"_s << QRect(664, 304, 33, 33);
    QTest::newRow("check button") << u"BitBtn1"_s << QRect(160, 344, 521, 41);
    // Its lower edge is at 392 + 137 = 529, the full height of the window. The test of the scroll
    // bars relies on this.
    QTest::newRow("hands picture") << u"Image11"_s << QRect(256, 392, 337, 137);
}

void TestForm2::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(element(name)->geometry(), geometry);
}

void TestForm2::fontsAndColours()
{
    auto *instruction = element<QLabel>(u"label1"_s);
    QCOMPARE(instruction->text(),
        u"Разнесите на клавиатуру фигуры, для зон \"ответственности\" каждого пальца "_s);
    QCOMPARE(instruction->font().pixelSize(), 19);
    QVERIFY(instruction->font().bold());
    QVERIFY(instruction->wordWrap());
    // Green, unlike the navy of the letters and the red of the message.
    QCOMPARE(instruction->palette().color(QPalette::WindowText), QColor(0x00, 0x80, 0x00));
    // On its one line in 748 pixels, condensed no more than it needs.
    const QString line = instruction->text().trimmed();
    QFont face = instruction->font();
    QVERIFY(QFontMetrics(face).horizontalAdvance(line) <= 748);
    // The stretch is in percent, and AnyStretch or 100 means the face was not condensed at all.
    // Otherwise one percent more has to overflow: a face set at 93, for example, passes if it is
    // too wide at 94.
    if (face.stretch() != QFont::AnyStretch && face.stretch() < QFont::Unstretched) {
        face.setStretch(face.stretch() + 1);
        QVERIFY(QFontMetrics(face).horizontalAdvance(line) > 748);
    }

    for (const Keyboard::Key &key : Keyboard::keys) {
        QLabel *l = element<QLabel>(Keyboard::name(key.letter));
        QCOMPARE(l->font().pixelSize(), 24);
        QVERIFY(l->font().bold());
        QCOMPARE(l->font().family(), instruction->font().family());
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
        QCOMPARE(l->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        // A letter with a background of its own would hide the shape beneath it.
        QVERIFY(!l->autoFillBackground());
    }

    QCOMPARE(message()->pos(), QPoint(624, 400));
    QCOMPARE(message()->font().pixelSize(), 24);
    QVERIFY(!message()->font().bold());
    QCOMPARE(message()->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
    // The message has a different family from the instruction, and the check button further down
    // shares the message's.
    QVERIFY(message()->font().family() != instruction->font().family());
    // While empty, the size of one space.
    const QFontMetrics metrics(message()->font());
    QCOMPARE(message()->size(), QSize(metrics.horizontalAdvance(u' '), metrics.height()));

    auto *check = element<QPushButton>(u"BitBtn1"_s);
    QCOMPARE(check->text(), u"Проверка"_s);
    QCOMPARE(check->font().pixelSize(), 24);
    QVERIFY(check->font().bold());
    QCOMPARE(check->font().family(), message()->font().family());
    QCOMPARE(check->palette().color(QPalette::ButtonText), QColor(0xFF, 0x00, 0x00));
}

void TestForm2::everyTextFits()
{
    // The instruction on its one line, and every letter whole, the breve of Й included.
    QList<QLabel *> labels {element<QLabel>(u"label1"_s)};
    for (const Keyboard::Key &key : Keyboard::keys)
        labels.append(element<QLabel>(Keyboard::name(key.letter)));
    // std::as_const keeps the range-for from detaching the list, which would copy it.
    for (QLabel *label : std::as_const(labels)) {
        const auto [shown, whole] = shownAndWholeInk(label);
        // Without the first condition a label that draws nothing would pass, as 0 equals 0.
        QVERIFY2(whole > 0 && shown == whole, qPrintable(label->text()));
    }

    // The message is empty until a check has been made, so there is nothing to measure before this
    // click.
    clickCheck();
    const auto [shown, whole] = shownAndWholeInk(message());
    QVERIFY(whole > 0 && shown == whole);
}

// The layout is checked from the user's side, by asking which widget lies topmost at all 49 × 49
// points of a key. isFree() gives the answer expected. The last check takes row 52, outside the
// key but inside a first key's letter, which ends at row 53.
void TestForm2::lettersCoverTheirTargets()
{
    // Every point of a key belongs to its letter or to its target; the key cap is never reached.
    for (const Keyboard::Key &key : Keyboard::keys) {
        QWidget *t = element(Keyboard::name(key.target));
        QWidget *l = element(Keyboard::name(key.letter));
        for (int y = 0; y < Keyboard::keySize; ++y) {
            for (int x = 0; x < Keyboard::keySize; ++x) {
                QWidget *under = QApplication::widgetAt(Pointer::at(t, {x, y}));
                // The failure text is put together only when a point is wrong, and QFAIL then
                // leaves the function, so the first bad point is the one named.
                if (under != (isFree(key, {x, y}) ? t : l))
                    QFAIL(qPrintable(u"%1 at %2, %3: %4"_s.arg(Keyboard::text(key))
                                         .arg(x)
                                         .arg(y)
                                         .arg(under ? under->objectName() : u"nothing"_s)));
            }
        }
    }
    // A first key's letter reaches into the gap below its key.
    QCOMPARE(QApplication::widgetAt(Pointer::at(target(u'Й'), {20, 52})), letter(u'Й'));
}

void TestForm2::onlyTheCheckButtonTakesTheFocus()
{
    TForm2 *form2 = m_program->form2();
    QWidget *check = element(u"BitBtn1"_s);
    const QList<QWidget *> all = form2->findChildren<QWidget *>();
    // isVisibleTo() leaves out widgets that are hidden within the window, such as scroll bars not
    // in use at the moment.
    for (QWidget *widget : all)
        if (widget != check && widget->isVisibleTo(form2))
            QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));

    // Clicking around leaves it there; coming back to the window gives it back.
    mark(u'А', Kind::TriangleLeft);
    m_pointer.press(Pointer::at(letter(u'А')));
    m_pointer.release(Pointer::at(letter(u'А')));
    QCOMPARE(QApplication::focusWidget(), check);
    m_program->form1()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form1());
    // The first window has no focused widget of its own, so activating it leaves the application
    // without one.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // With the second window already open, this brings it to the front, and Qt returns the focus
    // to the widget that had it there.
    m_program->form1()->BitBtn2Click();
    QTRY_COMPARE(QApplication::activeWindow(), form2);
    QCOMPARE(QApplication::focusWidget(), check);
}

void TestForm2::shapeDroppedOnFreeStrip_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QPoint>("at");

    QTest::newRow("deep pink square on the top strip of 3")
        << Kind::SquareLeft << QChar(u'3') << topStrip;
    // Column 3 is left of the letter, which starts at column 8 on a key that isn't first in its
    // row.
    QTest::newRow("orange square left of the letter Д")
        << Kind::SquareRight << QChar(u'Д') << leftOfLetter;
    QTest::newRow("orange square right of the letter З")
        << Kind::SquareRight << QChar(u'З') << rightOfLetter;
    QTest::newRow("deep pink square below the letter Ч")
        << Kind::SquareLeft << QChar(u'Ч') << belowShortLetter;
    // Column 12 is free because Ф is first in its row and its letter starts at column 16. On
    // another key the same point would be on the letter, and the drop would be refused.
    QTest::newRow("green circle left of the first letter Ф")
        << Kind::CircleLeft << QChar(u'Ф') << QPoint(12, 40);
    QTest::newRow("khaki triangle on the top corner of Т")
        << Kind::TriangleRight << QChar(u'Т') << QPoint(0, 0);
    // A key's last row and column are 48. The "." has a letter that reaches the bottom row, but it
    // ends at column 40, so the corner is still the target's.
    QTest::newRow("light yellow circle on the last pixel of .")
        << Kind::CircleRight << QChar(u'.') << QPoint(48, 48);
}

void TestForm2::shapeDroppedOnFreeStrip()
{
    QFETCH(Kind, kind);
    QFETCH(QChar, key);
    QFETCH(QPoint, at);

    PictureBox *t = target(key.unicode());
    QWidget *client = m_program->form2()->client();
    const QRect keyArea = t->geometry();
    // Taken before the drop, as the measure of what an unmarked key looks like. The client is
    // grabbed and not the target alone, so that cap, target and letter appear together as the user
    // sees them.
    const QImage bare = client->grab(keyArea).toImage();
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);

    m_pointer.drag(Pointer::at(palette(kind)), Pointer::at(t, at));

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(2).toBool(), true);
    // The board has to know the shape as well, because the check is made on the board and not on
    // the pictures.
    QCOMPARE(m_program->form2()->board().target(Keyboard::indexOf(keyOf(key.unicode()))).shape,
        std::optional(kind));
    QCOMPARE(t->picture(), Shapes::bitmap(kind));
    QCOMPARE(t->size(), QSize(49, 49));
    QVERIFY(t->stretch());
    QVERIFY(t->isSeeThrough());
    // Dragging copies: the shape in the palette is still there for the next key.
    QCOMPARE(palette(kind)->picture(), Shapes::bitmap(kind)); // the palette is never used up
    QCOMPARE(message()->text(), QString());

    // Drawn over the whole key: the fill reaches the middle of each side of the 49×49 square the
    // shape's 67×67 bitmap is scaled to; its white ground lets the key cap show through.
    const QImage marked = client->grab(keyArea).toImage();
    const QColor fill = Shapes::kind(kind).fill;
    // The grabbed image starts at the key's corner, so its pixels can be named in key coordinates.
    const auto fillAt = [&](QPoint p) { return marked.pixelColor(p) == fill; };
    QVERIFY(fillAt({24, 10}));
    const Shapes::Shape shape = Shapes::kind(kind).shape;
    if (shape != Shapes::Shape::Triangle) {
        // Column 3 tells the two other shapes of these rows apart: the circle reaches that far out
        // and the square does not. Both fill columns 7 and 40.
        QVERIFY(fillAt({3, 26}) == (shape == Shapes::Shape::Circle));
        QVERIFY(fillAt({7, 26}));
        QVERIFY(fillAt({40, 26}));
    }
    QVERIFY(!fillAt({47, 8}));
    // The corners must look exactly as they did without a shape. A white ground that was drawn
    // would differ from the key cap here.
    QCOMPARE(marked.pixelColor(47, 1), bare.pixelColor(47, 1));
    QCOMPARE(marked.pixelColor(1, 47), bare.pixelColor(1, 47));
    // The letter stays on top.
    QCOMPARE(QApplication::widgetAt(Pointer::at(t, {24, 30})), letter(key.unicode()));
}

void TestForm2::refusedDropsChangeNothing_data()
{
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QPoint>("at"); // in the element's own coordinates

    QTest::newRow("released over the letter of a key") << u"Label29"_s << QPoint(16, 10);
    // The letter starts at (16, 16) of its key, so this is point (19, 46) of the key. Row 46 would
    // be free under a letter of 30 rows, but a first key's letter has 38 and still covers it.
    QTest::newRow("released low on a first key's letter") << u"Label10"_s << QPoint(3, 30);
    QTest::newRow("another palette shape") << u"Image5"_s << QPoint(28, 28);
    QTest::newRow("the hands picture") << u"Image11"_s << QPoint(160, 60);
    QTest::newRow("the background") << u"Image1"_s << QPoint(850, 250);
    QTest::newRow("between the palette shapes") << u"Image1"_s << QPoint(195, 60);
    QTest::newRow("the instruction") << u"label1"_s << QPoint(300, 10);
    // This point exists because the test clicks the check button first. While empty, the message
    // is just as large as one space.
    QTest::newRow("the message") << u"Label48"_s << QPoint(10, 10);
    QTest::newRow("the check button") << u"BitBtn1"_s << QPoint(30, 20);
}

void TestForm2::refusedDropsChangeNothing()
{
    QFETCH(QString, onto);
    QFETCH(QPoint, at);

    clickCheck(); // the message now has a text, which a refused drop must keep
    // A shape already on "К" shows whether carrying another one over it damages the picture or the
    // board.
    mark(u'К', Kind::RhombusLeft);
    const QStringList before = codes();
    QWidget *releasedOver = element(onto);
    // Guards the row's data: the point must really show the named element, or the refusal would
    // prove nothing about it.
    QCOMPARE(QApplication::widgetAt(Pointer::at(releasedOver, at)), releasedOver);
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);
    // What the screen shows of the second row of keys, "К" among them, which the carried shape
    // passes over: the window as it was drawn, not drawn afresh.
    TForm2 *form2 = m_program->form2();
    const QRect row(target(u'Й')->mapTo(form2, QPoint()),
        target(u'Ъ')->mapTo(form2, QPoint(target(u'Ъ')->width(), target(u'Ъ')->height())));
    // Pending paint events are handled first, so that the picture is settled. The grab is then
    // made from the screen, because QWidget::grab() would draw the window anew and hide a trace
    // that the carried shape had left.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return form2->screen()
            ->grabWindow(form2->winId(), row.x(), row.y(), row.width(), row.height())
            .toImage();
    };
    const QImage rowBefore = shown();

    // Along the row, a few pixels a move, and across "К" from its top to its letter.
    m_pointer.press(Pointer::at(palette(Kind::CircleRight)));
    const QPoint k = Pointer::at(target(u'К'), {0, 0});
    // With a key height of 49, dy runs from 0 to 66 in 23 steps and dx from -30 to 54 in 13, which
    // makes 299 moves. They lead the shape on and off the key many times, over its free strips and
    // over its letter.
    for (int dy = 0; dy < target(u'К')->height() + 20; dy += 3)
        for (int dx = -30; dx < 60; dx += 7)
            m_pointer.moveTo(k + QPoint(dx, dy));
    m_pointer.moveTo(Pointer::at(releasedOver, at));
    m_pointer.release(Pointer::at(releasedOver, at));

    // The row has to look just as before, pixel by pixel, after the shape has passed over it.
    QCOMPARE(shown(), rowBefore);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(2).toBool(), false);
    QCOMPARE(codes(), before);
    // The shape carried across "К" was not taken by it: passing over a target is no drop.
    QCOMPARE(this->target(u'К')->picture(), Shapes::bitmap(Kind::RhombusLeft));
    QVERIFY(this->target(u'Я')->picture().isNull());
    QCOMPARE(message()->text(), Texts::secondRetry);
}

void TestForm2::cursorOnPress_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("cursor");
    QTest::newRow("a palette shape refuses itself") << u"Image2"_s << int(Qt::ForbiddenCursor);
    QTest::newRow("a key accepts itself") << u"Image10"_s << int(Qt::DragMoveCursor);
    QTest::newRow("nothing here accepts a letter") << u"Label10"_s << int(Qt::ForbiddenCursor);
}

void TestForm2::cursorOnPress()
{
    QFETCH(QString, element);
    QFETCH(int, cursor);

    QWidget *pressed = this->element(element);
    // Near the corner, as the middle of the key would be its letter. The next line makes sure that
    // the intended widget is pressed.
    const QPoint at = Pointer::at(pressed, {2, 2});
    QCOMPARE(QApplication::widgetAt(at), pressed);
    m_pointer.press(at);
    // The cursor tells at the press whether the widget under it would accept what has been picked
    // up, before any move is made.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(int(QGuiApplication::overrideCursor()->shape()), cursor);
    m_pointer.release(at);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestForm2::keyOntoKey()
{
    // Both keys get a shape, so that the drag that follows has something to copy and something to
    // replace.
    mark(u'Ж', Kind::CircleRight);
    mark(u'О', Kind::TriangleRight);

    // A marked key copies its shape onto another, replacing what was there.
    m_pointer.drag(Pointer::at(target(u'Ж'), topStrip), Pointer::at(target(u'О'), rightOfLetter));
    QCOMPARE(target(u'О')->picture(), Shapes::bitmap(Kind::CircleRight));
    // The tooltip follows the picture on the key that received the shape, while the source keeps
    // both.
    QCOMPARE(target(u'О')->toolTip(), u"кругп"_s);
    QCOMPARE(target(u'Ж')->picture(), Shapes::bitmap(Kind::CircleRight));
    QCOMPARE(target(u'Ж')->toolTip(), u"кругп"_s);

    // An empty key clears the one it is dropped on.
    m_pointer.drag(Pointer::at(target(u'Р'), topStrip), Pointer::at(target(u'Ж'), leftOfLetter));
    QVERIFY(target(u'Ж')->picture().isNull());
    QCOMPARE(target(u'Ж')->toolTip(), QString());
    const ZoneBoard::Target &cleared
        = m_program->form2()->board().target(Keyboard::indexOf(keyOf(u'Ж')));
    QCOMPARE(cleared.code(), QString());
    // The mark that a key has been dropped on stays set although the key is empty again. The key
    // that was only dragged from doesn't get it.
    QVERIFY(cleared.tooltipOn);
    QVERIFY(target(u'Р')->picture().isNull());
    QVERIFY(!m_program->form2()->board().target(Keyboard::indexOf(keyOf(u'Р'))).tooltipOn);
}

void TestForm2::keyOntoItself()
{
    const ZoneBoard &board = m_program->form2()->board();
    PictureBox *empty = target(u'Ы');
    m_pointer.press(Pointer::at(empty, topStrip));
    m_pointer.release(Pointer::at(empty, topStrip));
    QVERIFY(empty->picture().isNull());
    // Letting go where the drag began is an accepted drop and counts as one, even though nothing
    // was carried. The tooltip has no text to show, so the flag alone is no sign of a shape.
    QVERIFY(board.target(Keyboard::indexOf(keyOf(u'Ы'))).tooltipOn);
    QCOMPARE(empty->toolTip(), QString());

    mark(u'В', Kind::RhombusLeft);
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);
    m_pointer.doubleClick(Pointer::at(target(u'В'), topStrip));
    // The two clicks are two complete drags of the key onto itself. Both are accepted and leave
    // the shape in place.
    QCOMPARE(finished.size(), 2);
    for (const QList<QVariant> &drop : std::as_const(finished)) {
        QCOMPARE(drop.at(1).value<QWidget *>(), target(u'В'));
        QCOMPARE(drop.at(2).toBool(), true);
    }
    QCOMPARE(target(u'В')->picture(), Shapes::bitmap(Kind::RhombusLeft));
    QCOMPARE(target(u'В')->toolTip(), u"ромбл"_s);
}

void TestForm2::tooltipDelays()
{
    // A key's code comes up sooner and goes sooner than Qt's own tooltips do.
    for (const Keyboard::Key &key : Keyboard::keys) {
        QWidget *t = element(Keyboard::name(key.target));
        // The hint is asked for with the target as its widget, since the delay of 500 ms is set
        // for targets through their style.
        QCOMPARE(t->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, t), 500);
        // A duration given in milliseconds replaces Qt's default of -1, by which the time would
        // depend on the length of the text.
        QCOMPARE(t->toolTipDuration(), 2500);
    }
    // The palette keeps its codes to itself.
    for (const Shapes::ShapeKind &shape : Shapes::kinds)
        QCOMPARE(palette(shape.kind)->toolTip(), QString());
}

void TestForm2::tooltip_data()
{
    // "mark" puts a shape on "К", "clear" does so and then drops an empty key on it, "self" drops
    // the unmarked key on itself, and an empty string does nothing.
    QTest::addColumn<QString>("prepare"); // what the pupil did before resting the pointer
    QTest::addColumn<QString>("restOn");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("shown"); // the tooltip's text; empty for none

    QTest::newRow("marked key, on the shape")
        << u"mark"_s << u"Image35"_s << QPoint(24, 10) << u"ромбл"_s;
    QTest::newRow("marked key, on the see-through ground beside the letter")
        << u"mark"_s << u"Image35"_s << QPoint(45, 40) << u"ромбл"_s;
    // Label29 is the letter of "К". It lies over the target, so the question for a tooltip goes to
    // the letter, which has none, though the key is marked.
    QTest::newRow("marked key, over its letter")
        << u"mark"_s << u"Label29"_s << QPoint(16, 12) << QString();
    QTest::newRow("key never dropped on") << u""_s << u"Image35"_s << QPoint(24, 10) << QString();
    QTest::newRow("empty key dropped on itself")
        << u"self"_s << u"Image35"_s << QPoint(24, 10) << QString();
    QTest::newRow("marked key cleared by an empty one")
        << u"clear"_s << u"Image35"_s << QPoint(24, 10) << QString();
    QTest::newRow("palette shape") << u"mark"_s << u"Image2"_s << QPoint(28, 28) << QString();
}

void TestForm2::tooltip()
{
    QFETCH(QString, prepare);
    QFETCH(QString, restOn);
    QFETCH(QPoint, at);
    QFETCH(QString, shown);

    PictureBox *k = target(u'К');
    // "clear" needs the shape first, or there would be nothing for the empty key to remove.
    if (prepare == u"mark" || prepare == u"clear")
        mark(u'К', Kind::RhombusLeft);
    if (prepare == u"clear")
        m_pointer.drag(Pointer::at(target(u'В'), topStrip), Pointer::at(k, topStrip));
    if (prepare == u"self")
        m_pointer.drag(Pointer::at(k, topStrip), Pointer::at(k, topStrip));

    // Qt asks the widget under the resting pointer for its tooltip; the answer shows, or not.
    QWidget *rest = element(restOn);
    QPointer<QWidget> asked;
    // A filter on the application notes which widget Qt asks. This allows the cases without a
    // tooltip to be tested properly: the test can tell "asked and nothing to show" from "not asked
    // yet".
    struct Watch : QObject
    {
        QPointer<QWidget> *asked;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Only the first widget is kept. An unanswered tooltip event is passed on to the
            // parent widgets, which would otherwise overwrite it.
            if (event->type() == QEvent::ToolTip && !*asked)
                *asked = qobject_cast<QWidget *>(watched);
            return false;
        }
    } watch;
    watch.asked = &asked;
    qApp->installEventFilter(&watch);
    // Two moves, so that the pointer really moves even if it was at the point already. A move
    // starts the wait for a tooltip.
    m_pointer.moveTo(Pointer::at(rest, at) + QPoint(1, 0));
    m_pointer.moveTo(Pointer::at(rest, at));
    QVERIFY(!QToolTip::isVisible());
    // The limit of 2000 ms leaves room for the delay of 500 ms.
    QTRY_VERIFY_WITH_TIMEOUT(asked, 2000);
    qApp->removeEventFilter(&watch);
    QCOMPARE(asked.data(), rest);

    // The wait above ends after the tooltip event has been dealt with, so the answer is known by
    // now and no further delay is needed to be sure that nothing shows.
    if (shown.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    // The wait on the next lines allows 4000 ms, well over the 2500 ms for which a target's
    // tooltip stays.
    QCOMPARE(QToolTip::text(), shown);
    // It goes by itself, with the pointer still resting there.
    QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 4000);
}

void TestForm2::solvedByDragging()
{
    // The expected shapes come from the board's own rule, so this shows that the rule can be met
    // by dragging, not that the rule is right.
    for (const Keyboard::Key &key : Keyboard::keys)
        mark(key.character, ZoneBoard::expected(key));
    clickCheck();
    QCOMPARE(message()->text(), Texts::secondPraise);
    QCOMPARE(message()->pos(), QPoint(624, 400));
    // The label grows with its text, also where the text is longer than the window has room for.
    QCOMPARE(
        message()->width(), QFontMetrics(message()->font()).horizontalAdvance(Texts::secondPraise));

    // The right shape of the wrong hand on one key is not enough.
    mark(u'К', Kind::RhombusRight);
    // The check is made anew on the board as it stands: an earlier success doesn't last once a key
    // has changed.
    clickCheck();
    QCOMPARE(message()->text(), Texts::secondRetry);
}

void TestForm2::checkAnswersEnterAndSpace_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestForm2::checkAnswersEnterAndSpace()
{
    QFETCH(int, key);
    QWindow *window = m_program->form2()->windowHandle();
    // Sent to the window and not to the button, so it arrives there only if the button has the
    // focus.
    QTest::keyClick(window, Qt::Key(key));
    QCOMPARE(message()->text(), Texts::secondRetry);

    for (const Keyboard::Key &k : Keyboard::keys)
        mark(k.character, ZoneBoard::expected(k));
    // By now a shape has been dragged onto each key. That the key press still works shows that
    // dragging has left the focus on the button.
    QTest::keyClick(window, Qt::Key(key));
    QCOMPARE(message()->text(), Texts::secondPraise);
}

void TestForm2::spaceHeldThroughADrag_data()
{
    QTest::addColumn<bool>("inFirstWindow");
    QTest::newRow("«Проверка» of this window") << false;
    QTest::newRow("«Далее» of the first window") << true;
}

// The drag takes place in the second window in both cases. What changes is the window and the
// button that hold the space bar.
void TestForm2::spaceHeldThroughADrag()
{
    // Space is held on a focused button, a shape is dragged, Space is let go before the mouse: the
    // drag keeps the keyboard to itself, but the release reaches the button, which comes up and
    // clicks.
    QFETCH(bool, inFirstWindow);
    QWidget *window = m_program->form2();
    auto *button = element<QPushButton>(u"BitBtn1"_s);
    if (inFirstWindow) {
        window = m_program->form1();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // «Далее» has to be enabled to take the focus, and that needs a solved board. The first
        // window was moved aside in init(), so both windows can be reached with the pointer.
        for (const Keyboard::Key &key : Keyboard::keys)
            m_pointer.drag(Pointer::at(::tile(window, key.character)),
                Pointer::at(::slot(window, key.character)));
        ::clickCheck(m_pointer, ::element(window, u"SpeedButton1"_s));
        button = ::element<QPushButton>(window, u"BitBtn2"_s);
        QVERIFY(button->isEnabled());
        button->setFocus();
    }
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    // Created after the set-up, so that clicks made on the way there don't count.
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::keyPress(window->windowHandle(), Qt::Key_Space);
    QVERIFY(button->isDown());
    const QPoint onTarget = Pointer::at(target(u'Ж'), topStrip);
    m_pointer.press(Pointer::at(palette(Kind::CircleRight)));
    m_pointer.moveTo(onTarget);
    // Goes to the window that received the key press. If the drag swallowed this release, the
    // button would stay down for good.
    QTest::keyRelease(window->windowHandle(), Qt::Key_Space);
    QVERIFY(!button->isDown());
    // Exactly one click: the release is neither lost nor delivered twice.
    QCOMPARE(clicked.count(), 1);

    // The drag goes on to its drop.
    m_pointer.release(onTarget);
    // The click in the middle of the drag, which checks the board or opens a window, must not have
    // ended the drag.
    QCOMPARE(m_program->form2()->board().target(Keyboard::indexOf(keyOf(u'Ж'))).shape,
        Kind::CircleRight);
}

void TestForm2::messageScrollBars()
{
    TForm2 *form2 = m_program->form2();
    QScrollBar *horizontal = form2->horizontalScrollBar();
    QScrollBar *vertical = form2->verticalScrollBar();
    QCOMPARE(form2->client()->minimumSize().height(),
        529); // the hands picture reaches the bottom exactly

    clickCheck();
    QCOMPARE(message()->text(), Texts::secondRetry);
    // The shorter text ends within the window's 891 columns, so no bar is called for.
    QVERIFY(message()->geometry().right() < 891);
    QVERIFY(!horizontal->isVisible());
    QVERIFY(!vertical->isVisible());

    for (const Keyboard::Key &key : Keyboard::keys)
        mark(key.character, ZoneBoard::expected(key));
    clickCheck();
    QCOMPARE(message()->text(), Texts::secondPraise);
    // The message starts at column 624, so a text wider than 891 - 624 = 267 pixels goes past the
    // window's edge.
    const int reach = 624 + message()->width();
    QVERIFY(reach > 891);
    QCOMPARE(form2->client()->minimumSize(), QSize(reach, 529));
    QTRY_VERIFY(horizontal->isVisible());
    // The elements need 529 rows and the window has exactly 529. The horizontal bar takes some of
    // them away, and that alone makes the vertical bar necessary.
    QTRY_VERIFY(vertical->isVisible());
    QCOMPARE(horizontal->maximum(), reach - form2->viewport()->width());
    QCOMPARE(vertical->maximum(), 529 - form2->viewport()->height());
    horizontal->setValue(horizontal->maximum());
    // Scrolled to the end, the point just past the message's last column falls on the viewport's
    // right edge: the text can be read to its end and no empty space follows.
    QCOMPARE(message()->mapTo(form2->viewport(), QPoint(message()->width(), 0)).x(),
        form2->viewport()->width());

    mark(u'Я', Kind::CircleRight);
    clickCheck();
    QCOMPARE(message()->text(), Texts::secondRetry);
    // The shorter text no longer reaches past the edge. Both bars have to go, and the last check
    // shows that the scrolling has been undone as well, with the message back at its place.
    QTRY_VERIFY(!horizontal->isVisible());
    QTRY_VERIFY(!vertical->isVisible());
    QCOMPARE(message()->mapTo(form2, QPoint(0, 0)), QPoint(624, 400));
}

void TestForm2::letterFillsFirstWindowSlot()
{
    QLabel *slot = ::slot(m_program->form1(), u'Я');
    QCOMPARE(slot->font().pixelSize(), 19);

    // The two windows share one drag layer, so a letter can be picked up here and let go in the
    // first window. The slot treats it like a tile: it takes the text and its larger face.
    m_pointer.drag(Pointer::at(letter(u'Ж')), Pointer::at(slot));

    QCOMPARE(slot->text(), u"Ж"_s);
    QCOMPARE(slot->font().pixelSize(), 24);
    QCOMPARE(letter(u'Ж')->text(), u"Ж"_s);
}

void TestForm2::shapesRefusedByFirstWindow()
{
    QLabel *slot = ::slot(m_program->form1(), u'Я');
    // The key must hold a shape, so that the second drag below carries something too.
    mark(u'Я', Kind::CircleLeft);
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);

    m_pointer.drag(Pointer::at(palette(Kind::CircleLeft)), Pointer::at(slot));
    // A shape is refused whether it comes from the palette or from a marked key. The slot's text
    // and its face of 19 pixels both stay, as even an empty accepted drop would change the face.
    m_pointer.drag(Pointer::at(target(u'Я'), topStrip), Pointer::at(slot));

    QCOMPARE(finished.size(), 2);
    for (const QList<QVariant> &drop : std::as_const(finished))
        QCOMPARE(drop.at(2).toBool(), false);
    QCOMPARE(slot->text(), QString());
    QCOMPARE(slot->font().pixelSize(), 19);
}

void TestForm2::tilesRefusedHere()
{
    TForm1 *form1 = m_program->form1();
    QLabel *tile = ::tile(form1, u'А');
    QLabel *slot = ::slot(form1, u'Я');
    m_pointer.drag(Pointer::at(tile), Pointer::at(slot));
    // Confirms that the slot is filled, so that dragging it further down carries a real letter.
    QCOMPARE(slot->text(), tile->text());
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);

    // Three drops in turn: a tile on a free strip, a filled slot on a free strip, and a tile on a
    // letter. The first two aim at points where a shape would be accepted, so the refusal is due
    // to what is carried.
    m_pointer.drag(Pointer::at(tile), Pointer::at(target(u'А'), topStrip));
    m_pointer.drag(Pointer::at(slot), Pointer::at(target(u'Я'), leftOfLetter));
    m_pointer.drag(Pointer::at(tile), Pointer::at(letter(u'А')));

    QCOMPARE(finished.size(), 3);
    for (const QList<QVariant> &drop : std::as_const(finished))
        QCOMPARE(drop.at(2).toBool(), false);
    QCOMPARE(codes(), QStringList(Keyboard::keyCount, QString()));
    // A refused drop doesn't count as one, unlike the accepted drop of an empty key, which sets
    // this flag.
    QVERIFY(!m_program->form2()->board().target(Keyboard::indexOf(keyOf(u'А'))).tooltipOn);
    QCOMPARE(letter(u'А')->text(), u"А"_s);
}

void TestForm2::stateSurvivesHideAndShow()
{
    TForm2 *form2 = m_program->form2();
    mark(u'Щ', Kind::RhombusRight);
    mark(u'5', Kind::TriangleLeft);
    clickCheck();
    const QStringList before = codes();

    // Closing only hides the window. Its board, pictures and message live on in the same object.
    form2->close();
    QVERIFY(!form2->isVisible());
    QVERIFY(m_program->form1()->isVisible());
    m_program->form1()->BitBtn2Click();
    QTRY_COMPARE(QApplication::activeWindow(), form2);

    QCOMPARE(codes(), before);
    QCOMPARE(target(u'Щ')->picture(), Shapes::bitmap(Kind::RhombusRight));
    QCOMPARE(target(u'Щ')->toolTip(), u"ромбп"_s);
    QCOMPARE(target(u'5')->picture(), Shapes::bitmap(Kind::TriangleLeft));
    QCOMPARE(message()->text(), Texts::secondRetry);
    // The window comes back where it was and isn't placed anew. The focus is on the check button
    // again too.
    QCOMPARE(form2->pos(), QPoint(88, 105));
    QCOMPARE(QApplication::focusWidget(), element(u"BitBtn1"_s));
}

void TestForm2::nextBringsBackTheMinimised_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("minimised") << false;
    QTest::newRow("closed while minimised") << true;
}

void TestForm2::nextBringsBackTheMinimised()
{
    QFETCH(bool, closed);
    TForm2 *form2 = m_program->form2();
    mark(u'Ж', Kind::CircleRight);
    const QStringList marked = codes();
    form2->showMinimized();
    QTRY_VERIFY(form2->isMinimized());
    // Closing a minimised window hides it but may leave its minimised state behind. Showing it
    // again must then do more than make it visible.
    if (closed)
        form2->close();
    QVERIFY(!m_program->form1()->isMinimized());

    // «Далее» shows it in its normal state, at the front and active, with its shapes as they were.
    m_program->form1()->BitBtn2Click();
    QVERIFY(form2->isVisible());
    // A window can be visible and minimised at once, so the line before is not enough by itself.
    QVERIFY(!form2->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), form2);
    QCOMPARE(codes(), marked);
}

// A finger on a touch screen drags as the mouse does: a shape onto a key, then a letter across to
// a slot of the first window, the touch held by the window it began in.
void TestForm2::fingerDrags()
{
    // Static, so that the device is registered once for the whole run.
    static QPointingDevice *screen = QTest::createTouchDevice();
    QWindow *window = m_program->form2()->windowHandle();
    // The default point (-1, -1) is handed on to Pointer::at(), which takes it to mean that no
    // point was chosen.
    const auto local = [window](QWidget *widget, QPoint at = QPoint(-1, -1)) {
        return window->mapFromGlobal(Pointer::at(widget, at));
    };

    QTest::touchEvent(window, screen).press(0, local(palette(Kind::SquareRight)));
    // Aimed at the top strip, as with the mouse: the letter of "0" would refuse the shape.
    QTest::touchEvent(window, screen).move(0, local(target(u'0'), topStrip));
    QTest::touchEvent(window, screen).release(0, local(target(u'0'), topStrip));
    QCOMPARE(m_program->form2()->board().target(Keyboard::indexOf(keyOf(u'0'))).shape,
        Kind::SquareRight);

    auto *slot = m_program->form1()->findChild<QLabel *>(Keyboard::name(keyOf(u'Я').slot));
    QTest::touchEvent(window, screen).press(1, local(letter(u'Ж')));
    // The slot is outside the window the touch belongs to. With the first window at x 1000 and
    // this one at 88, a slot at column 152 gives about 1000 + 152 - 88 = 1064, beyond the 891
    // columns here. The drag has to find its target by the global position.
    QTest::touchEvent(window, screen).move(1, local(slot));
    QTest::touchEvent(window, screen).release(1, local(slot));
    QCOMPARE(slot->text(), u"Ж"_s);
    // A drag by finger must clear up the cursor as one by mouse does.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Makes main() with a QApplication for the widgets. The moc output has to follow the class, which
// is declared in this .cpp file.
QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
