// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/palette.h"
#include "letters/unit1.h"
#include "pictures/pictures.h"
#include "pointer.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The row of the window at which a label's navy letter ends below: the line it stands on.
int baseline(QLabel *label)
{
    // The scan runs from the last row up and stops at the first row with a pixel whose grey value
    // is under 96. Navy (0, 0, 128) has a qGray of 20 and counts, while pale edge pixels of the
    // smoothed glyph don't. Adding label->y() turns the image row into a row of the label's
    // parent, so labels of different tops and heights can be compared. Image rows equal widget
    // rows at a device pixel ratio of 1.
    const QImage shown = label->grab().toImage();
    for (int y = shown.height() - 1; y >= 0; --y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 96)
                return label->y() + y;
    // No dark pixel was found, as in an empty label. Callers have to rule this value out, since
    // two blank labels would otherwise agree on -1.
    return -1;
}

// Calls back once when the first of a window's widgets is painted.
class FirstPaintWatch : public QObject
{
public:
    // The filter sits on the application, so it sees an event before the widget it is meant for
    // does. Create the watch before the event loop first runs, or the first paint may be over
    // already. The window is only compared with, not owned.
    FirstPaintWatch(const QWidget *window, std::function<void()> painted)
        : m_window(window)
        , m_painted(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check must come before the static_cast, as windows and plain objects pass
        // through an application filter too. std::exchange empties the callback before it is
        // called, so a paint that happens inside the callback can't start it a second time.
        if (m_painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            std::exchange(m_painted, nullptr)();
        // The event goes on to its widget. The callback has run before the painting itself, which
        // lets it look at the state at the moment the paint begins.
        return false;
    }

private:
    const QWidget *m_window;
    // Empty once it has been called, which also marks the watch as finished.
    std::function<void()> m_painted;
};

} // namespace

// Tests the first window through a complete Program. QTest calls init() before and cleanup() after
// a test function, and does so again for each data row, so no row inherits drops or messages from
// another. The tests find elements by object name, act on them with the Pointer at global screen
// points, and then read back captions, fonts, the message and the drag layer's dragFinished
// signal.
class TestForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsWithOnlyTheFirstWindow();
    void secondWindowIsMadeAfterTheFirstPaint();
    void secondWindowAskedForBeforeTheIdleWork();
    void layout_data();
    void layout();
    void everyCharacterFits();
    void breveKeepsItsLetterOnTheLine();
    void slotsLieAboveTheirKeyCaps();
    void labelsLieInTheirOrder();
    void scrollsWhenSmallerThanItsElements();

    void tileDroppedOnSlot();
    void refusedDropsChangeNothing_data();
    void refusedDropsChangeNothing();
    void cursorOnPress_data();
    void cursorOnPress();
    void slotOntoItself();
    void slotOntoSlot();
    void escapeWhileOverSlot();
    void fingerDragsTileOntoSlot();

    void untouchedBoardFails();
    void solvedByDraggingOpensTheNextTask();
    void praiseClearsTheBackgroundsLetters();
    void nextAnswersSpaceAndEnter_data();
    void nextAnswersSpaceAndEnter();
    void closingTheWindows();
    void minimisingTheFirstTakesTheSecondAlong();
    void buttonHeldWhileMinimisedComesBackUp_data();
    void buttonHeldWhileMinimisedComesBackUp();

    void taskbarName_data();
    void taskbarName();

private:
    // The leading :: is needed here and in the helpers below: the members have the same names as
    // the free functions and hide them, so without it these calls would not reach the shared
    // helpers.
    template<typename T = QWidget>
    T *element(const QString &name) const
    {
        return ::element<T>(m_program->form1(), name);
    }
    QLabel *tile(char16_t character) const { return ::tile(m_program->form1(), character); }
    QLabel *slot(char16_t character) const { return ::slot(m_program->form1(), character); }
    QStringList captions() const;
    void clickCheck() { ::clickCheck(m_pointer, element(u"SpeedButton1"_s)); }

    // Held by pointer so that cleanup() can destroy it, and so that a test about starting up can
    // drop the one from init() and build its own.
    std::unique_ptr<Program> m_program;
    Pointer m_pointer;
};

void TestForm1::init()
{
    m_program = std::make_unique<Program>();
    // Clicks and QApplication::widgetAt() need a window that is really on the screen. When this
    // check fails, init() returns here and QTest doesn't run the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_program->form1()));
    // Out of the first window's way, so that every point of it is the first window's.
    m_program->form2()->move(1000, 100);
}

void TestForm1::cleanup()
{
    // The program goes first and the cursor is checked afterwards, so an override cursor left
    // behind by a drag is reported against the test that left it instead of disturbing the next
    // one.
    m_program.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Gives the slots' texts in the order of Keyboard::keys, so an index from keyIndex() fits this
// list too. Tests take it before and after a drag to see that no other slot has changed.
QStringList TestForm1::captions() const
{
    QStringList all;
    for (const Keyboard::Key &key : Keyboard::keys)
        all.append(element<QLabel>(Keyboard::name(key.slot))->text());
    return all;
}

void TestForm1::startsWithOnlyTheFirstWindow()
{
    TForm1 *form1 = m_program->form1();
    QCOMPARE(form1->windowTitle(), u"Брумвела_Ксавенда"_s);
    QCOMPARE(form1->size(), QSize(890, 516));
    QCOMPARE(form1->pos(), QPoint(70, 151));
    QVERIFY(form1->isVisible());
    QVERIFY(!(form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form1->windowFlags() & Qt::WindowMinimizeButtonHint);

    TForm2 *form2 = m_program->form2();
    QVERIFY(!form2->isVisible());
    QCOMPARE(form2->windowTitle(), u"Задание 2"_s);
    QCOMPARE(form2->size(), QSize(891, 529));

    // An empty QString equals a null one, so this asks for keyCount slots without a caption.
    QCOMPARE(captions(), QStringList(Keyboard::keyCount, QString()));
    QCOMPARE(element<QLabel>(u"Label94"_s)->text(), QString());
    // The way to the second task is shut until the check has succeeded.
    QVERIFY(!element(u"BitBtn2"_s)->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

void TestForm1::secondWindowIsMadeAfterTheFirstPaint()
{
    // The program from init() has its second window already, because init() moved it. A fresh one
    // is needed to watch that window come into being.
    m_program.reset();
    Program program;
    TForm1 *form1 = program.form1();
    // No event has been processed since the constructor ran, so neither painting nor idle work can
    // have happened yet. The second window is looked for among the first one's children, where it
    // belongs once made.
    QCOMPARE(form1->findChildren<TForm2 *>().size(), 0);

    // Whether the second window was there when the first window's first paint began.
    std::optional<bool> madeAtFirstPaint;
    // The lambda writes to madeAtFirstPaint by reference. The watch is declared after it and so is
    // destroyed before it.
    FirstPaintWatch watch(
        form1, [&] { madeAtFirstPaint = !form1->findChildren<TForm2 *>().isEmpty(); });
    // The optional tells "not painted yet" from "painted, and the window was not there": the wait
    // ends when it holds either answer, and the next line looks at which one it is.
    QTRY_VERIFY(madeAtFirstPaint.has_value());
    QVERIFY(!*madeAtFirstPaint);

    QTRY_VERIFY(program.preparation().isDone());
    const QList<TForm2 *> made = form1->findChildren<TForm2 *>();
    QCOMPARE(made.size(), 1);
    QCOMPARE(program.form2(), made.front());
    QVERIFY(!made.front()->isVisible());

    // Drawn off the screen beforehand, it looks as one made when it is first asked for.
    const QImage prepared = program.form2()->grab().toImage();
    // This program is asked for its second window before its event loop has run, so the window is
    // made on demand. Equal images show that both ways of making it lead to the same result.
    m_program = std::make_unique<Program>();
    QCOMPARE(m_program->form2()->grab().toImage(), prepared);
}

// «Далее» pressed before the first paint gets the second window made on the spot; the idle work
// then finds it made and shown, and leaves it as it is.
void TestForm1::secondWindowAskedForBeforeTheIdleWork()
{
    m_program.reset();
    Program program;
    // Called directly, as «Далее» is disabled in a new program and would ignore a click.
    program.form1()->BitBtn2Click();
    TForm2 *form2 = program.form2();
    QVERIFY(form2->isVisible());
    // Still no event has been processed, so the idle work can't have run. This proves that the
    // window shown above was made by the call itself.
    QVERIFY(!program.preparation().isDone());
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    const QImage shown = form2->grab().toImage();

    QTRY_VERIFY(program.preparation().isDone());
    // Comparing the whole list catches a second copy as well as a replaced window.
    QCOMPARE(program.form1()->findChildren<TForm2 *>(), QList<TForm2 *> {form2});
    QCOMPARE(program.form2(), form2);
    QVERIFY(form2->isVisible());
    QCOMPARE(form2->grab().toImage(), shown);
}

void TestForm1::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("check button") << u"SpeedButton1"_s << QRect(168, 416, 521, 41);
    QTest::newRow("instruction") << u"label1"_s << QRect(72, 0, 747, 54);
    QTest::newRow("next button") << u"BitBtn2"_s << QRect(752, 472, 121, 33);
    QTest::newRow("Я key cap") << u"SpeedButton2"_s << QRect(152, 360, 49, 49);
    // The key cap covers rows 360 to 408 and the slot rows 365 to 405. That leaves 5 rows of bare
    // cap above the slot and 3 below it, the strips on which other tests press a key or have a
    // drop refused.
    QTest::newRow("Я slot, 5 below its key's top") << u"Label10"_s << QRect(152, 365, 49, 41);
    QTest::newRow("\\ slot") << u"Label79"_s << QRect(744, 197, 49, 41);
    QTest::newRow("dot slot covers its key") << u"Label19"_s << QRect(656, 360, 49, 49);
    QTest::newRow("background fills the client area") << u"Image1"_s << QRect(0, 0, 890, 516);
}

void TestForm1::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // The element is looked up as a plain QWidget, since the rows name labels, buttons and the
    // background alike.
    QCOMPARE(element(name)->geometry(), geometry);
}

void TestForm1::everyCharacterFits()
{
    for (const Palette::Tile &t : Palette::tiles) {
        QLabel *label = element<QLabel>(Keyboard::name(t.name));
        QCOMPARE(label->pos(), QPoint(t.left, t.top));
        QCOMPARE(label->height(), Palette::tileHeight);
        // A label may be wider than the table says, to make room for the font in use, but not
        // narrower. Its place and height are fixed.
        QVERIFY(label->width() >= t.width);
        // Equal counts mean that nothing of the character is cut off at the label's edge. The
        // whole count must be above zero too, or a label that draws nothing would pass with 0 of
        // 0.
        const auto [shown, whole] = shownAndWholeInk(label);
        QVERIFY2(whole > 0 && shown == whole,
            qPrintable(u"%1: %2 of %3 pixels"_s.arg(label->text()).arg(shown).arg(whole)));
    }
    // Every character in a slot, in its larger face after a drop.
    for (const Keyboard::Key &key : Keyboard::keys) {
        QLabel *s = slot(key.character);
        m_pointer.drag(Pointer::at(tile(key.character)), Pointer::at(s));
        QCOMPARE(s->font().pixelSize(), 24);
        const auto [shown, whole] = shownAndWholeInk(s);
        QVERIFY2(whole > 0 && shown == whole,
            qPrintable(u"%1: %2 of %3 pixels"_s.arg(s->text()).arg(shown).arg(whole)));
    }
}

void TestForm1::breveKeepsItsLetterOnTheLine()
{
    // Й stands on the line of the letters beside it: in the palette, and in the slots of its row.
    const int line = baseline(tile(u'И'));
    // Also rules out the -1 of a label without dark pixels, with which the comparisons below would
    // prove nothing.
    QVERIFY(line > 56);
    for (const char16_t letter : {u'Й', u'К', u'Н'})
        QCOMPARE(baseline(tile(letter)), line);

    // The drop matters here because it gives the slots their larger face, in which the breve needs
    // more height than in the palette.
    for (const char16_t letter : {u'Й', u'К', u'Н'})
        m_pointer.drag(Pointer::at(tile(letter)), Pointer::at(slot(letter)));
    const int slotLine = baseline(slot(u'К'));
    // The slot's own top row is above -1, so this again makes sure that a letter was found.
    QVERIFY(slotLine > slot(u'К')->y());
    QCOMPARE(baseline(slot(u'Й')), slotLine);
    QCOMPARE(baseline(slot(u'Н')), slotLine);
}

void TestForm1::slotsLieAboveTheirKeyCaps()
{
    for (const Keyboard::Key &key : Keyboard::keys) {
        QWidget *cap = element(Keyboard::name(key.cap));
        QLabel *s = element<QLabel>(Keyboard::name(key.slot));
        QCOMPARE(QApplication::widgetAt(Pointer::at(cap)), s);
        // The slot of "." has the same 49×49 area as its key, so it covers the strips too.
        // Elsewhere the slot spans offsets 5 to 45 of the key, which leaves offsets 2 and 47 to
        // the cap.
        const bool dot = key.character == u'.';
        QCOMPARE(QApplication::widgetAt(Pointer::at(cap, {24, 2})), dot ? s : cap);
        QCOMPARE(QApplication::widgetAt(Pointer::at(cap, {24, 47})), dot ? s : cap);
    }
}

// Every label lies above the ones made before it: Label2 to Label70, then the digit row's
// slots Label72, Label74 to Label79, Label71 and Label73, then Label80 to Label94, all above the
// key caps.
void TestForm1::labelsLieInTheirOrder()
{
    // The names are built by number, 69 and 9 and 15 of them, so that a missing, doubled or
    // displaced label shows up in one comparison.
    QStringList expected;
    for (int n = 2; n <= 70; ++n)
        expected << u"Label%1"_s.arg(n);
    for (int n : {72, 74, 75, 76, 77, 78, 79, 71, 73})
        expected << u"Label%1"_s.arg(n);
    for (int n = 80; n <= 94; ++n)
        expected << u"Label%1"_s.arg(n);

    QStringList labels;
    int lastKeyCap = -1;
    int firstLabel = -1;
    // Qt keeps sibling widgets in stacking order in the list of children, a later one above an
    // earlier one. The background's parent is the widget that holds the elements.
    const QObjectList children = element(u"Image1"_s)->parentWidget()->children();
    for (int i = 0; i < children.size(); ++i) {
        const QString name = children[i]->objectName();
        // SpeedButton1 is the check button and not a key cap. Keeping the last index found is
        // enough: if the topmost cap lies below the first label, they all do.
        if (name.startsWith(u"SpeedButton") && name != u"SpeedButton1")
            lastKeyCap = i;
        // The comparison is case-sensitive, so the instruction, label1, is left out.
        if (name.startsWith(u"Label")) {
            labels << name;
            if (firstLabel < 0)
                firstLabel = i;
        }
    }
    QCOMPARE(labels, expected);
    QVERIFY(lastKeyCap >= 0 && lastKeyCap < firstLabel);
}

void TestForm1::scrollsWhenSmallerThanItsElements()
{
    TForm1 *form1 = m_program->form1();
    // The elements reach 873 pixels to the right and 505 down: the window scrolls below that.
    QCOMPARE(form1->client()->minimumSize(), QSize(873, 505));
    QVERIFY(!form1->horizontalScrollBar()->isVisible());
    QVERIFY(!form1->verticalScrollBar()->isVisible());

    // Smaller than the elements' reach in both directions. The reach comes from the next button,
    // which starts at (752, 472) and measures 121×33: 752 + 121 = 873 and 472 + 33 = 505.
    form1->resize(700, 450);
    QTRY_VERIFY(form1->horizontalScrollBar()->isVisible());
    QVERIFY(form1->verticalScrollBar()->isVisible());
    // The range is what the viewport can't show. The viewport's real size is used because the two
    // bars take a part of the window that depends on the style.
    QCOMPARE(form1->horizontalScrollBar()->maximum(), 873 - form1->viewport()->width());
    QCOMPARE(form1->verticalScrollBar()->maximum(), 505 - form1->viewport()->height());

    // The background scrolls with the elements and reaches as far as they do.
    form1->horizontalScrollBar()->setValue(100);
    QCOMPARE(element(u"Image1"_s)->mapTo(form1, QPoint(0, 0)).x(), -100);
    QCOMPARE(element(u"Image1"_s)->size(), QSize(873, 505));

    // Larger than the elements need: the bars go and the background grows to the window, while the
    // elements keep their places and sizes.
    form1->resize(1000, 700);
    QTRY_VERIFY(!form1->horizontalScrollBar()->isVisible());
    QVERIFY(!form1->verticalScrollBar()->isVisible());
    QCOMPARE(element(u"Image1"_s)->geometry(), QRect(0, 0, 1000, 700));
    QCOMPARE(element(u"SpeedButton1"_s)->geometry(), QRect(168, 416, 521, 41));
}

void TestForm1::tileDroppedOnSlot()
{
    QLabel *source = tile(u'Я');
    QLabel *target = slot(u'Я');
    QCOMPARE(target->font().pixelSize(), 19);

    // Let go well away from the middle of the slot, as a drop has to count anywhere on it.
    m_pointer.drag(Pointer::at(source), Pointer::at(target, {5, 30}));

    QCOMPARE(target->text(), u"Я"_s);
    QCOMPARE(target->font().pixelSize(), 24);
    QCOMPARE(target->font().bold(), true);
    QCOMPARE(source->text(), u"Я"_s);
    QStringList expected(Keyboard::keyCount, QString());
    // The expected list differs from an empty board in this one place, so a drop that reached a
    // neighbouring slot as well would fail.
    expected[keyIndex(u'Я')] = u"Я"_s;
    QCOMPARE(captions(), expected);

    // The palette is never used up, and the "." from its larger tile takes the slot's own face.
    m_pointer.drag(Pointer::at(tile(u'.')), Pointer::at(slot(u'А')));
    m_pointer.drag(Pointer::at(tile(u'.')), Pointer::at(target));
    QCOMPARE(slot(u'А')->text(), u"."_s);
    QCOMPARE(target->text(), u"."_s);
    // Compared with a slot that nothing was dropped on. The drop takes over the text of the tile
    // but not its font.
    QCOMPARE(target->font().family(), slot(u'Б')->font().family());
    QCOMPARE(element<QLabel>(u"Label94"_s)->text(), QString());
}

void TestForm1::refusedDropsChangeNothing_data()
{
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QPoint>("at"); // in the element's own coordinates

    // Offset 2 is above the slot, which begins at offset 5, so the cap itself is under the pointer
    // here.
    QTest::newRow("top strip of a key cap") << u"SpeedButton2"_s << QPoint(24, 2);
    QTest::newRow("bottom strip of a key cap") << u"SpeedButton47"_s << QPoint(10, 47);
    QTest::newRow("another tile") << u"Label54"_s << QPoint(5, 10);
    QTest::newRow("the instruction") << u"label1"_s << QPoint(300, 10);
    QTest::newRow("the message") << u"Label94"_s << QPoint(3, 5);
    QTest::newRow("the background") << u"Image1"_s << QPoint(850, 300);
    QTest::newRow("between the tiles") << u"Image1"_s << QPoint(50, 70);
    QTest::newRow("the check button") << u"SpeedButton1"_s << QPoint(30, 20);
    QTest::newRow("the next button") << u"BitBtn2"_s << QPoint(30, 20);
}

void TestForm1::refusedDropsChangeNothing()
{
    QFETCH(QString, onto);
    QFETCH(QPoint, at);

    clickCheck(); // the message now has a text, which a refused drop must keep
    // One filled slot makes the captions worth comparing: a refused drop that cleared the board
    // would go unnoticed on an empty one.
    m_pointer.drag(Pointer::at(tile(u'Ж')), Pointer::at(slot(u'Ж')));
    const QStringList before = captions();
    QWidget *target = element(onto);
    // Makes sure that the point belongs to the element the row is about. If another element lay
    // over it, the drop would be refused or taken for a different reason.
    QCOMPARE(QApplication::widgetAt(Pointer::at(target, at)), target);
    // Created after the drag above, so it counts the refused drag alone. The signal's argument 1
    // is the widget dropped on and argument 2 says whether it accepted.
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);

    m_pointer.drag(Pointer::at(tile(u'Я')), Pointer::at(target, at));

    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(2).toBool(), false);
    QCOMPARE(captions(), before);
    QCOMPARE(element<QLabel>(u"Label94"_s)->text(), Texts::firstRetry);
    QCOMPARE(slot(u'Я')->font().pixelSize(), 19);
    // Letting go over «Далее» is no click on it.
    QVERIFY(!m_program->form2()->isVisible());
}

void TestForm1::cursorOnPress_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("cursor");
    QTest::newRow("a tile refuses itself") << u"Label2"_s << int(Qt::ForbiddenCursor);
    QTest::newRow("a slot accepts itself") << u"Label10"_s << int(Qt::DragMoveCursor);
}

void TestForm1::cursorOnPress()
{
    QFETCH(QString, element);
    QFETCH(int, cursor);

    // The fetched string hides the member function of the same name, hence this->.
    const QPoint at = Pointer::at(this->element(element));
    m_pointer.press(at);
    // The cursor must be there from the press on, without a move, and has to be checked before it
    // is dereferenced.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(int(QGuiApplication::overrideCursor()->shape()), cursor);
    m_pointer.release(at);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestForm1::slotOntoItself()
{
    QLabel *empty = slot(u'Я');
    // A press and a release on the same spot are a complete drag from the slot to itself. It is
    // accepted: the caption stays empty, but the face grows from 19 to 24 pixels as after any
    // accepted drop.
    m_pointer.press(Pointer::at(empty));
    m_pointer.release(Pointer::at(empty));
    QCOMPARE(empty->text(), QString());
    QCOMPARE(empty->font().pixelSize(), 24);

    QLabel *filled = slot(u'Ч');
    m_pointer.drag(Pointer::at(tile(u'Ч')), Pointer::at(filled));
    QSignalSpy finished(&m_program->drag(), &DragLayer::dragFinished);
    m_pointer.doubleClick(Pointer::at(filled));
    // A double click is two presses and two releases, hence two drags, both accepted.
    QCOMPARE(finished.size(), 2);
    for (const QList<QVariant> &drop : finished) {
        QCOMPARE(drop.at(1).value<QWidget *>(), filled);
        QCOMPARE(drop.at(2).toBool(), true);
    }
    QCOMPARE(filled->text(), u"Ч"_s);
}

void TestForm1::slotOntoSlot()
{
    m_pointer.drag(Pointer::at(tile(u'С')), Pointer::at(slot(u'С')));
    m_pointer.drag(Pointer::at(slot(u'С')), Pointer::at(slot(u'М')));
    QCOMPARE(slot(u'С')->text(), u"С"_s);
    QCOMPARE(slot(u'М')->text(), u"С"_s);

    // An empty slot empties the one it is dropped on.
    m_pointer.drag(Pointer::at(slot(u'И')), Pointer::at(slot(u'С')));
    // Copying an empty caption is an accepted drop as well, so the receiving slot stays in the
    // larger face. The slot the drag came from was not dropped on and keeps 19 pixels.
    QCOMPARE(slot(u'С')->text(), QString());
    QCOMPARE(slot(u'С')->font().pixelSize(), 24);
    QCOMPARE(slot(u'И')->text(), QString());
    QCOMPARE(slot(u'И')->font().pixelSize(), 19);
}

void TestForm1::escapeWhileOverSlot()
{
    QLabel *target = slot(u'Т');
    m_pointer.press(Pointer::at(tile(u'Т')));
    m_pointer.moveTo(Pointer::at(target));
    // Sent while the button is still held over a slot that would accept. The cursor has to go back
    // at once, and the release that follows must find no drag left to finish.
    QTest::keyClick(m_program->form1()->windowHandle(), Qt::Key_Escape);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    m_pointer.release(Pointer::at(target));
    QCOMPARE(target->text(), QString());
    QCOMPARE(target->font().pixelSize(), 19);
}

void TestForm1::fingerDragsTileOntoSlot()
{
    // Static, so that one touch device serves for the whole run however often the function is
    // called.
    static QPointingDevice *screen = QTest::createTouchDevice();
    QWindow *window = m_program->form1()->windowHandle();
    // Touch points are given in window coordinates, while Pointer::at() returns global ones.
    const auto local
        = [window](QWidget *widget) { return window->mapFromGlobal(Pointer::at(widget)); };

    // The object returned by touchEvent() sends its event when it is destroyed at the end of the
    // statement, so press, moves and release arrive one after another. Joined in one statement
    // they would be one event.
    QTest::touchEvent(window, screen).press(0, local(tile(u'Ю')));
    QTest::touchEvent(window, screen).move(0, local(slot(u'Б')));
    QTest::touchEvent(window, screen).move(0, local(slot(u'Ю')));
    QTest::touchEvent(window, screen).release(0, local(slot(u'Ю')));

    QCOMPARE(slot(u'Ю')->text(), u"Ю"_s);
    QCOMPARE(slot(u'Б')->text(), QString());
    QCOMPARE(slot(u'Ю')->font().pixelSize(), 24);
}

void TestForm1::untouchedBoardFails()
{
    clickCheck();
    QLabel *message = element<QLabel>(u"Label94"_s);
    QCOMPARE(message->text(), Texts::firstRetry);
    QCOMPARE(message->pos(), QPoint(136, 464));
    const QFontMetrics metrics(message->font());
    // The message label fits its text exactly. Measuring with the label's own font keeps the test
    // independent of the fonts installed.
    QCOMPARE(
        message->size(), QSize(metrics.horizontalAdvance(Texts::firstRetry), metrics.height()));
    QVERIFY(!element(u"BitBtn2"_s)->isEnabled());
}

void TestForm1::solvedByDraggingOpensTheNextTask()
{
    for (const Keyboard::Key &key : Keyboard::keys)
        m_pointer.drag(Pointer::at(tile(key.character)), Pointer::at(slot(key.character)));
    clickCheck();

    QLabel *message = element<QLabel>(u"Label94"_s);
    QCOMPARE(message->text(), Texts::firstPraise);
    QCOMPARE(message->width(), QFontMetrics(message->font()).horizontalAdvance(Texts::firstPraise));
    auto *next = element<QPushButton>(u"BitBtn2"_s);
    QVERIFY(next->isEnabled());
    // A click on the check button must not move the keyboard focus to it.
    QVERIFY(QApplication::focusWidget() != element(u"SpeedButton1"_s));

    const QPoint nextAt = Pointer::at(next);
    m_pointer.press(nextAt);
    m_pointer.release(nextAt);
    QVERIFY(m_program->form2()->isVisible());
    // Activation is reported later by the window system, so it is waited for, whereas showing the
    // window takes effect at once.
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form2());
    QVERIFY(m_program->form1()->isVisible());

    // A later change fails the check, but the way on stays open.
    m_pointer.drag(Pointer::at(tile(u'А')), Pointer::at(slot(u'Я')));
    clickCheck();
    QCOMPARE(message->text(), Texts::firstRetry);
    QVERIFY(next->isEnabled());
}

void TestForm1::praiseClearsTheBackgroundsLetters()
{
    for (const Keyboard::Key &key : Keyboard::keys)
        m_pointer.drag(Pointer::at(tile(key.character)), Pointer::at(slot(key.character)));
    clickCheck();
    QLabel *message = element<QLabel>(u"Label94"_s);
    QCOMPARE(message->text(), Texts::firstPraise);

    // The praise, its longest text, lies on the pale wash alone: no coloured letter of the
    // background shows under it.
    const QImage background = Pictures::background();
    const QRect under = message->geometry();
    int colourful = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. Saturation
    // runs from 0 for grey to 255, and the label's place serves as image coordinates because the
    // background starts at (0, 0).
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            colourful += QColor(background.pixel(x, y)).hsvSaturation() > 80 ? 1 : 0;
    QCOMPARE(colourful, 0);
}

void TestForm1::nextAnswersSpaceAndEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TestForm1::nextAnswersSpaceAndEnter()
{
    QFETCH(int, key);

    TForm1 *form1 = m_program->form1();
    // The board has to be solved first: a disabled button is passed over by Tab and doesn't react
    // to keys.
    for (const Keyboard::Key &k : Keyboard::keys)
        m_pointer.drag(Pointer::at(tile(k.character)), Pointer::at(slot(k.character)));
    clickCheck();
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));

    // Nothing has the focus before this, and the first Tab must land on «Далее».
    QTest::keyClick(form1->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), element(u"BitBtn2"_s));
    QTest::keyClick(form1->windowHandle(), Qt::Key(key));
    QVERIFY(m_program->form2()->isVisible());
}

void TestForm1::closingTheWindows()
{
    for (const Keyboard::Key &k : Keyboard::keys)
        m_pointer.drag(Pointer::at(tile(k.character)), Pointer::at(slot(k.character)));
    clickCheck();
    m_program->form1()->BitBtn2Click();
    TForm2 *form2 = m_program->form2();
    QVERIFY(form2->isVisible());

    // Closing hides the second window without destroying it, so form2 can be used again below.
    form2->close();
    QVERIFY(!form2->isVisible());
    QVERIFY(m_program->form1()->isVisible());
    m_program->form1()->BitBtn2Click();
    QVERIFY(form2->isVisible());

    // The program ends with the first window, the second one still open.
    QTimer::singleShot(0, m_program->form1(), [this] { m_program->form1()->close(); });
    // If closing the first window didn't end the event loop, exec() would not return. After 5
    // seconds the timer ends it with code 1, and the test fails instead of hanging.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    failsafe.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(failsafe.isActive());
}

void TestForm1::buttonHeldWhileMinimisedComesBackUp_data()
{
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("name");

    QTest::newRow("key cap") << false << u"SpeedButton2"_s;
    QTest::newRow("check button") << false << u"SpeedButton1"_s;
    QTest::newRow("second window's check button") << true << u"BitBtn1"_s;
}

// A window minimised while the mouse button is held on one of its buttons never hears of the
// release, which goes elsewhere: the button must not come back still pressed.
void TestForm1::buttonHeldWhileMinimisedComesBackUp()
{
    QFETCH(bool, second);
    QFETCH(QString, name);
    FormWindow *window = m_program->form1();
    if (second) {
        m_program->form1()->BitBtn2Click();
        window = m_program->form2();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // The press point below lies at half the width and 2 rows down: (24, 2) on a 49 pixel wide key
    // cap, above the slot that begins at row 5.
    auto *button = ::element<QPushButton>(window, name);
    // A key cap is bare along its top, above its slot.
    const QPoint on = Pointer::at(button, {button->width() / 2, 2});
    Pointer pointer;
    pointer.press(on);
    QVERIFY(button->isDown());

    // No release is sent between the press and these two calls. The button has to come up through
    // the minimising alone.
    window->showMinimized();
    window->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!button->isDown());
    // The press that the window system ended elsewhere is over for Qt too.
    pointer.release(on);
}

void TestForm1::minimisingTheFirstTakesTheSecondAlong()
{
    TForm1 *form1 = m_program->form1();
    TForm2 *form2 = m_program->form2();
    form1->BitBtn2Click();
    QVERIFY(form2->isVisible());

    form1->showMinimized();
    // Checked without waiting: the second window is hidden within the call that minimises the
    // first.
    QVERIFY(!form2->isVisible());
    form1->showNormal();
    QVERIFY(form2->isVisible());
    QVERIFY(!form2->isMinimized());
    // The second window comes back beside the first, which stays the active one.
    QTRY_COMPARE(QApplication::activeWindow(), form1);

    // Minimised on its own, it comes back minimised.
    form2->showMinimized();
    // The second window is minimised already when the first one goes. Restoring the first must
    // bring back that state, not a normal window.
    form1->showMinimized();
    QVERIFY(!form2->isVisible());
    form1->showNormal();
    QVERIFY(form2->isVisible());
    QVERIFY(form2->isMinimized());

    // A second window closed before stays closed.
    form2->showNormal();
    form2->close();
    form1->showMinimized();
    form1->showNormal();
    QVERIFY(!form2->isVisible());
}

void TestForm1::taskbarName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("installed program") << u"/usr/bin/klaviatura"_s << u"klaviatura"_s;
    QTest::newRow("capitals after the first") << u"/opt/KlaViaTura"_s << u"Klaviatura"_s;
    // The name is cut at the first dot, not the last: "Project1.release.exe" becomes "Project1"
    // and not "Project1.release".
    QTest::newRow("from the first dot on") << u"C:/Games/Project1.release.exe"_s << u"Project1"_s;
    // The directories have to be taken off before the dot is looked for, or ".local" would cut the
    // path short. "ABC.x" then becomes "ABC", and lowering all but the first letter gives "Abc".
    QTest::newRow("dotted directory") << u"/home/pupil/.local/bin/ABC.x"_s << u"Abc"_s;
    QTest::newRow("Cyrillic name") << u"/usr/bin/КЛАВА"_s << u"Клава"_s;
}

void TestForm1::taskbarName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(::taskbarName(path), name);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in this .cpp file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
