// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drag/draglayer.h"
#include "drag/focusframe.h"
#include "drag/keyboardplay.h"
#include "drag/pieces.h"
#include "pointer.h"
#include "windowsystem.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The pointer's drag of a set of pieces, with the keyboard's play beside it as the program has it.
struct Layer
{
    // Members are built in the order they are declared: the keyboard's play is given the pieces,
    // and the drag layer is given both. They are destroyed the other way round, so neither
    // outlives the pieces it was given. Changing the order would hand a constructor a member that
    // is not built yet.
    Pieces pieces;
    KeyboardPlay keyboard {pieces};
    DragLayer drag {pieces, keyboard};
};

// Two small windows side by side. In each: a source label that is also a target, a plain target,
// a button that is neither, and empty ground. Targets accept labels only.
struct Fixture : DropHandler
{
    // Only the window is owned here. The four raw pointers are children of that window and are
    // deleted with it, so they dangle once the window is gone, or once a test deletes one of them
    // itself.
    struct Side
    {
        std::unique_ptr<QWidget> window;
        QLabel *source = nullptr; // a source that accepts drops too
        QLabel *target = nullptr;
        QPushButton *button = nullptr;
        QWidget *picture = nullptr; // a source that is no label, so nothing accepts it
    };

    explicit Fixture(Pieces &pieces)
    {
        for (int i = 0; i < 2; ++i) {
            Side &side = sides[i];
            side.window = std::make_unique<QWidget>();
            // Window 0 covers x from 100 to 499 and window 1 from 600 to 999, both with y from 100
            // to 399. The tests rely on these numbers when they pick points in the other window or
            // outside both.
            side.window->setGeometry(100 + 500 * i, 100, 400, 300);
            side.source = new QLabel(u"S%1"_s.arg(i), side.window.get());
            side.source->setGeometry(10, 10, 50, 50);
            side.target = new QLabel(side.window.get());
            side.target->setGeometry(100, 10, 50, 50);
            side.button = new QPushButton(side.window.get());
            side.button->setGeometry(200, 10, 50, 50);
            side.picture = new QWidget(side.window.get());
            side.picture->setGeometry(10, 100, 50, 50);

            // The picture is added as a source only, and the button is not added at all. The
            // source label is added twice, here as a source and below as a target, which is why a
            // click on it alone can end in a drop onto itself.
            pieces.addSource(side.source);
            pieces.addSource(side.picture);
            for (QLabel *target : {side.source, side.target})
                pieces.addTarget(target, *this);
            side.window->show();
        }
    }

    // Each question is written down before it is answered, so a refusal leaves a trace in asked as
    // well. The answer depends on the dragged widget alone and not on the target, so the picture
    // is refused wherever it is taken.
    bool dragOver(const QWidget *target, QWidget *source) const override
    {
        asked.append(const_cast<QWidget *>(target));
        return qobject_cast<QLabel *>(source) != nullptr;
    }
    // Pairs are kept with the target first and the source second, in the order the drops happen.
    // Expected values have to be written the same way round.
    void dragDrop(const QWidget *target, QWidget *source) override
    {
        drops.append(std::make_pair(const_cast<QWidget *>(target), source));
    }

    // Waits for the platform to expose both windows, since show() returns before they are on the
    // screen. Tests call this before they work out global positions or send input, and stop if it
    // fails.
    bool shown() const
    {
        return QTest::qWaitForWindowExposed(sides[0].window.get())
            && QTest::qWaitForWindowExposed(sides[1].window.get());
    }

    // The tests declare their Layer before their Fixture, so these windows and their widgets are
    // destroyed while the pieces they were registered with still exist.
    Side sides[2];
    // Mutable because dragOver is const in the interface, yet has to record the question.
    mutable QList<QWidget *> asked;
    QList<std::pair<QWidget *, QWidget *>> drops;
};

// With no override cursor set this gives the arrow. The tests compare the result only with the
// move and forbidden shapes, so a missing override cannot pass for either of them.
Qt::CursorShape overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// The point (300, 250) lies right of the button, which ends at x 249, and below the picture, which
// ends at y 149. It is still inside the 400 by 300 window, so only the window itself is there.
QPoint empty(const Fixture::Side &side)
{
    return side.window->mapToGlobal(QPoint(300, 250));
}

// A small window whose view scrolls over a column of keys, each a target for labels; the top key
// is a source too. It stands to the right of Fixture's windows.
struct ScrollingWindow
{
    ScrollingWindow(Pieces &pieces, Fixture &f, QSize contentSize)
    {
        window->setWindowFlags(Qt::Window);
        window->setGeometry(1200, 100, 200, 160);
        auto *content = new QWidget;
        content->setFixedSize(contentSize);
        for (int y = 0; y < contentSize.height(); y += 100) {
            auto *key = new QLabel(u"K%1"_s.arg(y / 100), content);
            // Keys are 100 pixels high and the last is cut to what is left. A content height of
            // 600 gives six whole keys at 0 to 500; a height of 150 gives two, the second only 50
            // high.
            key->setGeometry(0, y, contentSize.width(), std::min(100, contentSize.height() - y));
            keys.append(key);
            pieces.addTarget(key, f);
        }
        pieces.addSource(keys.first());
        // The scroll area takes ownership of the content, and the content owns the keys, so the
        // pointers in keys are good for as long as the window lives.
        window->setWidget(content);
        window->show();
    }

    // Created by its initialiser before the constructor's body runs, so the body can set it up
    // straight away.
    const std::unique_ptr<QScrollArea> window = std::make_unique<QScrollArea>();
    QList<QLabel *> keys;
};

// Counts the timer events of an object and of everything it owns, while it lives.
class TimerEvents : public QObject
{
public:
    explicit TimerEvents(const QObject *of)
        : m_of(of)
    {
        // A filter on the application object sees an event before the object it is meant for does,
        // so timers of children made later are counted too, with no need to know them. Qt drops
        // the filter when this object is destroyed.
        qApp->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        // Walks from the receiver up through its parents. An object stands at most once in its own
        // chain of parents, so one timer event adds at most one to the count.
        for (const QObject *object = watched; object; object = object->parent())
            if (object == m_of)
                ++m_count;
        // False lets the event go on to its receiver. Returning true would swallow the timer and
        // stop the very scrolling that is being measured.
        return false;
    }

private:
    const QObject *m_of;
    int m_count = 0;
};

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot named after it with
// _data, if there is one. A new test therefore has to be a private slot, and its data slot has to
// match it by name.
class TestDragLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void dropTarget_data();
    void dropTarget();
    void typedOnATarget_data();
    void typedOnATarget();
    void typedChoosesItsOwnElement_data();
    void typedChoosesItsOwnElement();
    void typedWithAModifierTypesNothing_data();
    void typedWithAModifierTypesNothing();
    void askedOnPressEveryMoveAndRelease();
    void cursorFollowsAcceptance();
    void rightButtonDrops();
    void endsWithNoEffect_data();
    void endsWithNoEffect();
    void screenChangeMidDrag();
    void doubleClickDropsTwice();
    void otherWidgetsGetNothingDuringDrag();
    void pressOnNonSourceIsLeftAlone();
    void fingerDrags_data();
    void fingerDrags();
    void carriedPieceFollows_data();
    void carriedPieceFollows();
    void windowsThatKnowNotWhereTheyAre_data();
    void windowsThatKnowNotWhereTheyAre();
    void activeWindowBehindAnother();
    void candidateFollowsChanges_data();
    void candidateFollowsChanges();
    void acrossByTheSystemsDragAndDrop_data();
    void acrossByTheSystemsDragAndDrop();
    void heldAtTheEdgeScrolls_data();
    void heldAtTheEdgeScrolls();
};

void TestDragLayer::cleanup()
{
    // Runs after each test and each row. An override cursor left behind would stay for the whole
    // program and spoil the cursor checks of the tests that follow, so it is reported where it
    // arose.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestDragLayer::dropTarget_data()
{
    // Widgets are given by name because none exist yet when the rows are built; the test looks
    // them up in its own fixture. A toSide of -1 stands for a point outside both windows.
    QTest::addColumn<int>("fromSide");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("toSide");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("dropped");

    QTest::newRow("label onto a target") << 0 << u"source"_s << 0 << u"target"_s << true;
    QTest::newRow("label onto itself") << 0 << u"source"_s << 0 << u"source"_s << true;
    QTest::newRow("label onto the other window's target")
        << 0 << u"source"_s << 1 << u"target"_s << true;
    QTest::newRow("label onto a button") << 0 << u"source"_s << 0 << u"button"_s << false;
    QTest::newRow("label onto empty ground") << 1 << u"source"_s << 1 << u"ground"_s << false;
    QTest::newRow("label outside every window") << 0 << u"source"_s << -1 << u"outside"_s << false;
    QTest::newRow("refused kind onto a target") << 0 << u"picture"_s << 1 << u"target"_s << false;
}

void TestDragLayer::dropTarget()
{
    QFETCH(int, fromSide);
    QFETCH(QString, from);
    QFETCH(int, toSide);
    QFETCH(QString, to);
    QFETCH(bool, dropped);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    // A name it does not know, such as "ground", gives nullptr. That is meant: a null target
    // together with a valid side is what sends the pointer to empty ground below.
    const auto widget = [&](int side, const QString &name) -> QWidget * {
        const Fixture::Side &s = f.sides[side];
        if (name == u"source")
            return s.source;
        if (name == u"target")
            return s.target;
        if (name == u"button")
            return s.button;
        if (name == u"picture")
            return s.picture;
        return nullptr;
    };
    QWidget *source = widget(fromSide, from);
    QWidget *target = toSide >= 0 ? widget(toSide, to) : nullptr;
    // Three cases: the widget if there is one, else bare ground in the window asked for, else
    // (1500, 900). That last point is outside both windows, as the second one ends at x 999 and y
    // 399.
    const QPoint end = target ? Pointer::at(target)
        : toSide >= 0         ? empty(f.sides[toSide])
                              : QPoint(1500, 900);

    // The signal's arguments, as these tests read them, are the source at 0, the target at 1 and
    // whether it was dropped at 2. The spy has to exist before the press, or it would miss the
    // signal.
    QSignalSpy finished(&drag, &DragLayer::dragFinished);
    Pointer pointer;
    pointer.drag(Pointer::at(source), end);

    QCOMPARE(drag.isDragging(), false);
    // A drag is reported as finished once, whether or not anything took the piece; only the flag
    // in the last argument tells the two apart.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(2).toBool(), dropped);
    QCOMPARE(f.drops.size(), dropped ? 1 : 0);
    if (dropped)
        QCOMPARE(f.drops.at(0), std::make_pair(target, source));
}

void TestDragLayer::typedOnATarget_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("a label typed") << u"s"_s << true;
    QTest::newRow("a refused kind typed") << u"p"_s << false;
}

// A character typed on the focused target, with nothing lifted, lifts the source it chooses and
// drops it there through the target's own handlers; one the target refuses changes nothing.
void TestDragLayer::typedOnATarget()
{
    QFETCH(QString, typed);
    QFETCH(bool, dropped);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    const Fixture::Side &side = f.sides[0];
    // The source and the picture stand in one list of the group and the target in another. Typed
    // characters are then tied to the two sources, so "s" picks something the target accepts and
    // "p" something it refuses.
    layer.keyboard.addFocusGroup({{side.source, side.picture}, {side.target}});
    layer.keyboard.setTypedKeys(side.source, u"s"_s);
    layer.keyboard.setTypedKeys(side.picture, u"p"_s);
    side.window->activateWindow();
    // QApplication::focusWidget() gives a widget only while its window is active, so the focus
    // check below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(side.window.get()));
    side.target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), side.target);

    QSignalSpy finished(&drag, &DragLayer::dragFinished);
    // The key goes to the window and not to the target, yet the focused target is the one that has
    // to be asked.
    QTest::keyClick(side.window.get(), typed.front().toLatin1());
    QCOMPARE(finished.size(), 1);
    QWidget *source = dropped ? static_cast<QWidget *>(side.source) : side.picture;
    // The signal names the chosen source even when the target refuses it.
    QCOMPARE(finished.at(0).at(0).value<QWidget *>(), source);
    QCOMPARE(finished.at(0).at(2).toBool(), dropped);
    // Exactly one question, to the focused target. A mouse drag differs here: its press first asks
    // what lies under the pointer, which is the source itself.
    QCOMPARE(f.asked, QList<QWidget *> {side.target});
    QCOMPARE(f.drops.size(), dropped ? 1 : 0);
    if (dropped)
        QCOMPARE(f.drops.at(0), std::make_pair(static_cast<QWidget *>(side.target), source));
    // Whether dropped or refused, the piece does not stay lifted and the focus does not move, so
    // the next character typed starts from the same state.
    QCOMPARE(layer.keyboard.lifted(), nullptr);
    QCOMPARE(QApplication::focusWidget(), side.target);
}

void TestDragLayer::typedChoosesItsOwnElement_data()
{
    QTest::addColumn<bool>("ownFirst");
    QTest::newRow("its own element set up first") << true;
    QTest::newRow("its own element set up after another's") << false;
}

// A character that is one element's own and another's too (as "." is the dot's own and Ю's at its
// place on a Latin layout) takes the focus to its own element, whichever was set up first.
void TestDragLayer::typedChoosesItsOwnElement()
{
    QFETCH(bool, ownFirst);

    Layer layer;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    const Fixture::Side &side = f.sides[0];
    layer.keyboard.addFocusGroup({{side.source, side.picture}, {side.target}});
    // The character "p" stands alone in the picture's string and second in the label's "sp".
    // Typing it has to reach the picture, while "s", first in "sp", has to reach the label.
    const std::pair<QWidget *, QString> own {side.picture, u"p"_s};
    const std::pair<QWidget *, QString> alike {side.source, u"sp"_s};
    // Both arms hold the same two pairs and differ only in their order, so the rows show that the
    // order of the setTypedKeys calls does not decide who gets "p".
    for (const auto &[element, characters] :
        ownFirst ? std::array {own, alike} : std::array {alike, own})
        layer.keyboard.setTypedKeys(element, characters);
    side.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(side.window.get()));
    // The button is no target, so a typed character has nowhere to drop and moves the focus
    // instead. After "p" the focus is on the picture, which is no target either, so "s" moves it
    // again and drops stays empty.
    side.button->setFocus(Qt::OtherFocusReason);

    QTest::keyClick(side.window.get(), 'p');
    QCOMPARE(QApplication::focusWidget(), side.picture);
    QTest::keyClick(side.window.get(), 's');
    QCOMPARE(QApplication::focusWidget(), side.source);
    QVERIFY(f.drops.isEmpty());
}

void TestDragLayer::typedWithAModifierTypesNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The column holds the flags type, and a row's value must have exactly the column's type, so
    // single modifiers are wrapped. Combining two with | gives the flags type already.
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Meta") << Qt::KeyboardModifiers(Qt::MetaModifier);
    QTest::newRow("Ctrl and Shift") << (Qt::ControlModifier | Qt::ShiftModifier);
}

// A character typed with Ctrl, Alt or Meta held is a shortcut, not a character: it neither drops
// on the focused target nor moves the focus.
void TestDragLayer::typedWithAModifierTypesNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Layer layer;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    const Fixture::Side &side = f.sides[0];
    layer.keyboard.addFocusGroup({{side.source, side.picture}, {side.target}});
    layer.keyboard.setTypedKeys(side.source, u"s"_s);
    side.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(side.window.get()));
    side.target->setFocus(Qt::TabFocusReason);

    // The event as the windowing system gives it, with the character's text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, modifiers, u"s"_s);
    // Sent straight to the focused target and handled before the call returns. The event carries
    // the text "s" as well as the key, so the modifier is all that sets it apart from the plain
    // press below.
    QApplication::sendEvent(side.target, &press);
    QVERIFY(f.drops.isEmpty());
    QCOMPARE(layer.keyboard.lifted(), nullptr);
    QCOMPARE(QApplication::focusWidget(), side.target);
    // Without the modifier the same key drops the label.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, u"s"_s);
    QApplication::sendEvent(side.target, &plain);
    // This is the counter-check: with the same set-up and the same key the drop does happen, so
    // the empty list above was due to the modifier and not to a set-up in which nothing could
    // drop.
    QCOMPARE(f.drops.size(), 1);
}

void TestDragLayer::askedOnPressEveryMoveAndRelease()
{
    Layer layer;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QLabel *source = f.sides[0].source;
    QLabel *target = f.sides[0].target;

    Pointer pointer;
    pointer.press(Pointer::at(source));
    QCOMPARE(f.asked, QList<QWidget *> {source}); // the source is the first candidate
    pointer.moveTo(Pointer::at(target));
    pointer.moveTo(Pointer::at(target) + QPoint(3, 3));
    pointer.moveTo(empty(f.sides[0]));
    pointer.moveTo(Pointer::at(target));
    // One question for the press, two for the moves on the target, none for the empty ground and
    // one for coming back: four. The second move changes nothing but the position, and still asks.
    QCOMPARE(f.asked, (QList<QWidget *> {source, target, target, target}));
    pointer.release(Pointer::at(target));
    // The release asks once more before it drops, so the drop rests on a fresh answer and not on
    // the one from the last move.
    QCOMPARE(f.asked.size(), 5);
    QCOMPARE(f.drops.size(), 1);
}

void TestDragLayer::cursorFollowsAcceptance()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());

    Pointer pointer;
    pointer.press(Pointer::at(f.sides[0].source));
    // No move has been made yet. The press alone asks the source label, which accepts itself as a
    // label, so the cursor shows acceptance at once.
    QCOMPARE(overrideShape(), Qt::DragMoveCursor);
    QCOMPARE(drag.candidate(), f.sides[0].source);
    pointer.moveTo(Pointer::at(f.sides[0].button));
    QCOMPARE(overrideShape(), Qt::ForbiddenCursor);
    pointer.moveTo(Pointer::at(f.sides[1].target));
    QCOMPARE(overrideShape(), Qt::DragMoveCursor);
    QCOMPARE(drag.candidate(), f.sides[1].target);
    pointer.moveTo(QPoint(1500, 900));
    QCOMPARE(overrideShape(), Qt::ForbiddenCursor);
    // Outside the program's windows there is no candidate at all, whereas over a window's bare
    // ground the window itself is the candidate.
    QCOMPARE(drag.candidate(), nullptr);
    pointer.release(QPoint(1500, 900));
    // The override has to go when the drag ends without a drop as well.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    pointer.press(Pointer::at(f.sides[0].picture));
    QCOMPARE(overrideShape(), Qt::ForbiddenCursor); // nothing accepts what is not a label
    pointer.release(Pointer::at(f.sides[0].picture));
}

void TestDragLayer::rightButtonDrops()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());

    Pointer pointer;
    const QPoint target = Pointer::at(f.sides[1].target);
    pointer.press(Pointer::at(f.sides[0].source));
    pointer.moveTo(target);
    // The left button is still down from the press that began the drag. Pressing the right one
    // changes nothing yet; it is letting it go that drops the piece.
    pointer.press(target, Qt::RightButton);
    QVERIFY(drag.isDragging());
    pointer.release(target, Qt::RightButton);
    QVERIFY(!drag.isDragging());
    QCOMPARE(f.drops.size(), 1);

    // The left button, still held, ends nothing more when it comes up.
    pointer.release(target);
    QCOMPARE(f.drops.size(), 1);
}

void TestDragLayer::endsWithNoEffect_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << u"escape"_s;
    QTest::newRow("another program activated") << u"deactivate"_s;
    QTest::newRow("button released outside the program") << u"lost release"_s;
    QTest::newRow("source's window hidden") << u"hide"_s;
    QTest::newRow("source's window minimised") << u"minimise"_s;
    QTest::newRow("window under the pointer hidden") << u"hide target"_s;
    QTest::newRow("source destroyed") << u"destroy"_s;
}

void TestDragLayer::endsWithNoEffect()
{
    QFETCH(QString, how);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QSignalSpy finished(&drag, &DragLayer::dragFinished);

    // The first window has to be active beforehand, or losing the focus to another program would
    // be no change and Esc would not come from the window being worked in.
    f.sides[0].window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.sides[0].window.get()));

    Pointer pointer;
    const QPoint target = Pointer::at(f.sides[1].target);
    pointer.press(Pointer::at(f.sides[0].source));
    pointer.moveTo(target);
    // Each row starts from a piece held over a target that would take it. If an interruption were
    // handled as an ordinary release, a drop would be recorded and the row would fail.
    QCOMPARE(drag.isAccepted(), true);

    if (how == u"escape") {
        QTest::keyClick(f.sides[0].window.get(), Qt::Key_Escape);
    } else if (how == u"deactivate") {
        // The windowing system gives the focus to another program's window.
        WindowSystem::focusWindowChanged(nullptr);
        // Lets events that are still waiting be handled before the checks below look at the drag.
        QCoreApplication::processEvents();
    } else if (how == u"lost release") {
        // A move that reports no buttons held, although the drag began with one, is the only sign
        // that the release went elsewhere. The layer has to end the drag on it without dropping.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5),
            f.sides[0].window->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(f.sides[0].source, &move);
    } else if (how == u"hide") {
        f.sides[0].window->hide();
    } else if (how == u"minimise") {
        f.sides[0].window->showMinimized();
    } else if (how == u"hide target") {
        f.sides[1].window->hide();
        pointer.release(target); // where the window was, nothing of the program is left
    } else if (how == u"destroy") {
        // Deleting a child takes it out of its window, so the window does not delete it again
        // later. The pointer in the fixture dangles from here on and the test does not use it
        // afterwards.
        delete f.sides[0].source;
    }

    QCOMPARE(drag.isDragging(), false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The checks come before the release below, so apart from the row that lets go itself, the
    // interruption alone has to end the drag, and report it once.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(2).toBool(), false);
    // The button comes up late, over a target that could take the label. No drag is on any more,
    // so nothing may drop.
    pointer.release(target);
    QCOMPARE(f.drops.size(), 0);
}

void TestDragLayer::screenChangeMidDrag()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect full = screen->geometry();

    Pointer pointer;
    const QPoint target = Pointer::at(f.sides[1].target);
    pointer.press(Pointer::at(f.sides[0].source));
    pointer.moveTo(target);
    // Both the screen's area and its available area become 1280 by 800. The target covers x 700 to
    // 749 and y 110 to 159, so it is still on the smaller screen and the drop has somewhere to
    // land.
    QWindowSystemInterface::handleScreenGeometryChange(
        screen, QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800));
    QCoreApplication::processEvents();
    QCOMPARE(screen->geometry(), QRect(0, 0, 1280, 800));
    // One pixel further is still inside the target. The move makes the layer find its candidate
    // again after the change.
    pointer.moveTo(target + QPoint(1, 1));
    pointer.release(target + QPoint(1, 1));
    // The screen is shared by the whole program, so its old size is put back before the checks;
    // one that fails leaves the function and would otherwise leave the small screen to later
    // tests.
    QWindowSystemInterface::handleScreenGeometryChange(screen, full, full);
    QCoreApplication::processEvents();

    // The windows stay where they are, so the drop lands where the finger or mouse let go.
    QVERIFY(!drag.isDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(f.drops.size(), 1);
}

void TestDragLayer::doubleClickDropsTwice()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());

    Pointer pointer;
    pointer.doubleClick(Pointer::at(f.sides[0].source));
    // In Qt the second press of a double click reaches a widget as a double-click event, not as a
    // press. It has to begin a drag just the same, so two clicks give two drops of the label onto
    // itself.
    QCOMPARE(f.drops.size(), 2);
    QWidget *source = f.sides[0].source;
    QCOMPARE(f.drops.at(1), std::make_pair(source, source));
    QVERIFY(!drag.isDragging());
}

void TestDragLayer::otherWidgetsGetNothingDuringDrag()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QPushButton *button = f.sides[0].button;
    // With the focus on it, a button is clicked by Space. This makes the key press below a real
    // trial: it would count as a click if it reached the button.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFocus();
    QSignalSpy clicked(button, &QPushButton::clicked);

    Pointer pointer;
    pointer.press(Pointer::at(f.sides[0].source));
    QTest::keyClick(button, Qt::Key_Space);
    pointer.moveTo(Pointer::at(button));
    pointer.press(Pointer::at(button), Qt::RightButton);
    QVERIFY(!button->isDown());
    pointer.release(Pointer::at(button), Qt::RightButton);
    // Letting go of the right button ends the drag over the button, which is no target. The left
    // button then comes up with no drag on, and that must not click the button either, since it
    // never got the press.
    QVERIFY(!drag.isDragging());
    pointer.release(Pointer::at(button));
    QCOMPARE(clicked.size(), 0);
}

void TestDragLayer::pressOnNonSourceIsLeftAlone()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QSignalSpy clicked(f.sides[0].button, &QPushButton::clicked);

    Pointer pointer;
    pointer.press(Pointer::at(f.sides[0].button));
    QVERIFY(!drag.isDragging());
    // The press has to reach the button itself. If the layer took presses on widgets that are no
    // source, the button would neither go down here nor click below.
    QVERIFY(f.sides[0].button->isDown());
    pointer.release(Pointer::at(f.sides[0].button));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestDragLayer::fingerDrags_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("lifted over a target") << u"lift"_s << true;
    QTest::newRow("lifted over a button") << u"lift elsewhere"_s << false;
    QTest::newRow("cancelled by the system") << u"cancel"_s << false;
    // Xwayland ends every touch the compositor takes away, at one moment.
    QTest::newRow("ended with a second finger at one moment") << u"together"_s << false;
    // Xwayland reads the clock for each end it sends.
    QTest::newRow("ended a millisecond after a second finger") << u"next millisecond"_s << false;
    QTest::newRow("lifted after a second finger") << u"after"_s << true;
}

void TestDragLayer::fingerDrags()
{
    QFETCH(QString, ending);
    QFETCH(bool, dropped);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    // Static, so the rows share one device instead of registering a new one with Qt each time. The
    // rows with two fingers use a second device, which keeps their touches apart from these.
    static QPointingDevice *screen = QTest::createTouchDevice();
    QWindow *window = f.sides[0].window->windowHandle();
    // A touch belongs to the window where it began, so positions are given in the first window's
    // coordinates even for the second. Its target, at global x 700 to 749, becomes 600 to 649
    // here, well past the first window's width of 400.
    const auto local
        = [window](QWidget *widget) { return window->mapFromGlobal(Pointer::at(widget)); };
    QSignalSpy finished(&drag, &DragLayer::dragFinished);

    // Two fingers' ends, each at a moment of its own, as the windowing system hands them to Qt.
    static QPointingDevice *board = QTest::createTouchDevice();
    const bool twoFingers
        = ending == u"together" || ending == u"next millisecond" || ending == u"after";
    QPointingDevice *device = twoFingers ? board : screen;
    // Sends the end of one finger. With otherHeld the other finger goes along as stationary, as it
    // is still on the screen; without it the event holds the ending finger alone.
    const auto end = [&](int finger, QPoint at, bool otherHeld, ulong when) {
        QList<QWindowSystemInterface::TouchPoint> points;
        for (int id : {0, 1}) {
            if (id != finger && !otherHeld)
                continue;
            QWindowSystemInterface::TouchPoint point;
            point.id = id;
            point.state = id == finger ? QEventPoint::Released : QEventPoint::Stationary;
            // The point given in at is used for finger 0, whichever finger ends. Finger 1 is
            // placed on the second window's button, where it was put down.
            const QPointF global = window->mapToGlobal(QPointF(id == 0 ? at : local(f.sides[1].button)));
            point.area = QRectF(global - QPointF(0.5, 0.5), QSizeF(1, 1));
            // Qt wants the position as a fraction of the screen too, from 0 to 1 each way, so the
            // global position is divided by the screen's size.
            point.normalPosition = QPointF(global.x() / window->screen()->geometry().width(),
                global.y() / window->screen()->geometry().height());
            points.append(point);
        }
        // Synchronous delivery has the event handled before the call returns, so the checks can
        // follow at once.
        QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, when, device, points);
    };

    // QTest sends a touch sequence when the temporary object is destroyed at the end of the
    // statement, so each of these lines is one event. The drag has to be on right after the press,
    // before any move.
    QTest::touchEvent(window, device).press(0, local(f.sides[0].source));
    QVERIFY(drag.isDragging());
    QTest::touchEvent(window, device).move(0, local(f.sides[1].target) + QPoint(0, -3));
    QCOMPARE(drag.candidate(), f.sides[1].target);
    QTest::touchEvent(window, device).move(0, local(f.sides[1].target));
    if (twoFingers) {
        // Finger 0 is listed as stationary so that it stays part of the touch while finger 1 comes
        // down.
        QTest::touchEvent(window, device).stationary(0).press(1, local(f.sides[1].button));
        // The clock is kept between rows and moves on by 1000 each time, so times do not run
        // backwards. The first row to get here ends finger 1 at 1001000, the next at 1002000.
        static ulong clock = 1'000'000;
        clock += 1000;
        end(1, local(f.sides[1].target), true, clock);
        // Finger 0 ends 0, 1 or 40 milliseconds after finger 1. The first two count as the touch
        // being taken away and drop nothing; 40 is a finger lifted in its own right, and the piece
        // drops.
        const ulong later = ending == u"together" ? 0 : ending == u"next millisecond" ? 1 : 40;
        end(0, local(f.sides[1].target), false, clock + later);
    } else if (ending == u"lift")
        QTest::touchEvent(window, screen).release(0, local(f.sides[1].target));
    else if (ending == u"lift elsewhere")
        QTest::touchEvent(window, screen).release(0, local(f.sides[0].button));
    else
        QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, screen);

    QVERIFY(!drag.isDragging());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(f.drops.size(), dropped ? 1 : 0);

    // The next touch starts afresh.
    if (device == board)
        return;
    // A press and release on the source label drops it onto itself, so this adds exactly one drop:
    // from 1 to 2 after a lift over the target, from 0 to 1 after the rows that dropped nothing.
    QTest::touchEvent(window, screen).press(1, local(f.sides[0].source));
    QTest::touchEvent(window, screen).release(1, local(f.sides[0].source));
    QCOMPARE(f.drops.size(), dropped ? 2 : 1);
}

void TestDragLayer::carriedPieceFollows_data()
{
    QTest::addColumn<bool>("byFinger");
    QTest::addColumn<QString>("ending");
    for (const bool finger : {false, true}) {
        const char *by = finger ? "finger" : "mouse";
        // The word for the device goes into the row's name, so the two passes of the loop give six
        // rows with names of their own. Esc and the system's cancelling are added once each below,
        // for the mouse and the finger.
        QTest::addRow("%s drops on the other window's target", by) << finger << u"drop"_s;
        QTest::addRow("%s lets go over a button", by) << finger << u"refused"_s;
        QTest::addRow("%s's window hidden", by) << finger << u"hide"_s;
    }
    QTest::newRow("mouse cancelled by Esc") << false << u"escape"_s;
    QTest::newRow("finger cancelled by the system") << true << u"cancel"_s;
}

// While a piece is carried it is drawn just above the point held, in whichever window that point
// lies, with the target that would take it framed; the window it left, and every window once the
// drag is over, shows again just what it showed before.
void TestDragLayer::carriedPieceFollows()
{
    QFETCH(bool, byFinger);
    QFETCH(QString, ending);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QWidget *first = f.sides[0].window.get();
    QWidget *second = f.sides[1].window.get();
    // Taken before the press, as the measure for everything later. Index 0 is the first window and
    // index 1 the second, and pieceShownAt and the last loop rely on that order.
    const QImage before[] = {first->grab().toImage(), second->grab().toImage()};

    static QPointingDevice *screen = QTest::createTouchDevice();
    // Touches go to this window from press to release, even while the finger is over the other
    // one, just as a real touch stays with the window it began in.
    QWindow *held = first->windowHandle();
    Pointer pointer;
    const auto press = [&](QPoint global) {
        if (byFinger)
            QTest::touchEvent(held, screen).press(0, held->mapFromGlobal(global));
        else
            pointer.press(global);
    };
    const auto moveTo = [&](QPoint global) {
        if (byFinger)
            QTest::touchEvent(held, screen).move(0, held->mapFromGlobal(global));
        else
            pointer.moveTo(global);
    };
    const auto release = [&](QPoint global) {
        if (byFinger)
            QTest::touchEvent(held, screen).release(0, held->mapFromGlobal(global));
        else
            pointer.release(global);
    };
    // What the window shows where the piece is drawn, and on the frame round the target.
    const auto sheetOf = [](QWidget *window) {
        // Found by its object name, and only directly under the window. The result is null if the
        // window has no such sheet, so callers have to check.
        return window->findChild<QWidget *>(u"carriedPiece"_s, Qt::FindDirectChildrenOnly);
    };
    const auto pieceShownAt = [&](QWidget *window, QPoint global, QWidget *marked) {
        const QWidget *sheet = sheetOf(window);
        if (!sheet || !sheet->isVisible())
            return false;
        const QPoint pos = window->mapFromGlobal(global);
        const QImage now = window->grab().toImage();
        const QImage &was = before[window == first ? 0 : 1];
        // Above the point, clear of a fingertip, across its middle: the piece's pale ground, not
        // what lay there.
        const int lift = byFinger ? CarriedPiece::fingerLift : CarriedPiece::pointerLift;
        // Two pixels above the lift is just inside the lower edge of the piece. Together with the
        // check at lift - 2, which has to be unchanged, this pins that edge to within a few pixels
        // of where it should be.
        const QPoint above = pos - QPoint(0, lift + 2);
        if (now.pixel(above) == was.pixel(above) || !sheet->geometry().contains(above))
            return false;
        // Nothing is drawn under the point itself, nor between it and the piece, but the frame
        // of a target.
        if (!marked)
            return now.pixel(pos + QPoint(0, 8)) == was.pixel(pos + QPoint(0, 8))
                && now.pixel(pos - QPoint(0, lift - 2)) == was.pixel(pos - QPoint(0, lift - 2));
        // The target's area grown by the frame's margin on all four sides, in the window's
        // coordinates, since the target is a direct child of the window.
        const QRect frame = marked->geometry().marginsAdded(
            {FocusFrame::margin, FocusFrame::margin, FocusFrame::margin, FocusFrame::margin});
        // The middle of the lower side, one row up from the last, so the pixel lies in the frame's
        // line and not on its outer border.
        const QPoint onFrame(frame.center().x(), frame.bottom() - 1);
        return now.pixelColor(onFrame) == FocusFrame::colour;
    };

    press(Pointer::at(f.sides[0].source));
    QVERIFY(drag.isDragging());
    const QPoint onButton = Pointer::at(f.sides[0].button);
    moveTo(onButton);
    QVERIFY(pieceShownAt(first, onButton, nullptr));
    const QPoint onTarget = Pointer::at(f.sides[0].target);
    moveTo(onTarget);
    QVERIFY(pieceShownAt(first, onTarget, f.sides[0].target));

    // Into the other window: the first shows nothing of it any more.
    const QPoint across = Pointer::at(f.sides[1].target);
    moveTo(across);
    QCOMPARE(drag.candidate(), f.sides[1].target);
    QVERIFY(pieceShownAt(second, across, f.sides[1].target));
    // The whole picture is compared, so one pixel left over from the piece or from the target's
    // frame would fail here while the drag is still on.
    QCOMPARE(first->grab().toImage(), before[0]);

    if (ending == u"drop") {
        release(across);
        QCOMPARE(f.drops.size(), 1);
    } else if (ending == u"refused") {
        // Moving from the target to the button also shows that the frame goes: with no marked
        // widget the pixels round the point have to be as before.
        moveTo(Pointer::at(f.sides[1].button));
        QVERIFY(pieceShownAt(second, Pointer::at(f.sides[1].button), nullptr));
        release(Pointer::at(f.sides[1].button));
    } else if (ending == u"hide") {
        first->hide();
        // The drag ended when the window was hidden. The release still comes, over a target that
        // would have accepted, and must not drop.
        release(across);
    } else if (ending == u"escape") {
        QTest::keyClick(first, Qt::Key_Escape);
        release(across);
    } else if (ending == u"cancel") {
        QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
            held, screen);
    }
    QVERIFY(!drag.isDragging());
    QCOMPARE(f.drops.size(), ending == u"drop" ? 1 : 0);
    QCoreApplication::processEvents();
    // A sheet may stay in the window as long as it is hidden. The window hidden by the test itself
    // is not compared.
    for (QWidget *window : {first, second}) {
        const QWidget *sheet = sheetOf(window);
        QVERIFY(!sheet || sheet->isHidden());
        if (window->isVisible())
            QCOMPARE(window->grab().toImage(), before[window == first ? 0 : 1]);
    }
}

void TestDragLayer::windowsThatKnowNotWhereTheyAre_data()
{
    QTest::addColumn<QString>("place");
    // Weston's X window manager tells Qt other places than the X server has.
    QTest::newRow("window manager's place off by the frame") << u"off"_s;
}

void TestDragLayer::windowsThatKnowNotWhereTheyAre()
{
    QFETCH(QString, place);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    // The pupil works in the first window, which is in front.
    f.sides[0].window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.sides[0].window.get()));

    // The window system's events: right in the window's own coordinates, and on the screen
    // wherever the window system believes the window to be.
    QWindow *window = f.sides[0].window->windowHandle();
    // The error is added to the global position only, while the local one stays right. The
    // target's middle is about 35 down in the window; 27 more gives 62, past the target's last row
    // at 59. A layer that went by the global position would find bare ground.
    const QPoint believed = place == u"off" ? QPoint(6, 27) : QPoint();
    const auto send = [&](QEvent::Type type, QWidget *at, Qt::MouseButtons buttons) {
        const QPointF local = window->mapFromGlobal(Pointer::at(at));
        // The buttons passed are those held after the event, which is why the release is sent with
        // none while the button it concerns is still the left one.
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, local, window->mapToGlobal(local) + believed, buttons, Qt::LeftButton, type);
    };
    QLabel *source = f.sides[0].source;
    QLabel *target = f.sides[0].target;
    send(QEvent::MouseButtonPress, source, Qt::LeftButton);
    QCOMPARE(drag.candidate(), source);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    QCOMPARE(drag.candidate(), target);
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
    QVERIFY(!drag.isDragging());
    QCOMPARE(f.drops, (QList<std::pair<QWidget *, QWidget *>> {{target, source}}));
}

// A window manager may focus a window on a click without raising it: the pupil drags in the
// active window onto a place where another window of the program lies over it.
void TestDragLayer::activeWindowBehindAnother()
{
    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    // The second window, in front, covers the first one's target with its own source label.
    f.sides[1].window->move(f.sides[0].window->pos() + QPoint(90, 0));
    // With the shift of 90, the second window's source label, at x 10 to 59, lies at 100 to 149 in
    // the first window's coordinates: exactly over its target, at the same height. The wait is
    // there because a window manager may carry out the move later.
    QTRY_COMPARE(f.sides[1].window->pos(), f.sides[0].window->pos() + QPoint(90, 0));
    f.sides[0].window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.sides[0].window.get()));
    // Checks the set-up itself: the first window is active, yet the second is on top at this
    // point. Were it otherwise, the checks below would say nothing about covered windows.
    QCOMPARE(QGuiApplication::topLevelAt(Pointer::at(f.sides[0].target)),
        f.sides[1].window->windowHandle());

    QWindow *window = f.sides[0].window->windowHandle();
    // Events go to the first window throughout, with true global positions, as they do when a
    // button is held: the window that got the press also gets the moves made over another one.
    const auto send = [&](QEvent::Type type, QPoint globalPos, Qt::MouseButtons buttons) {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, window->mapFromGlobal(globalPos), globalPos, buttons, Qt::LeftButton, type);
    };
    QLabel *source = f.sides[0].source;
    send(QEvent::MouseButtonPress, Pointer::at(source), Qt::LeftButton);
    QCOMPARE(drag.candidate(), source);
    const QPoint covered = Pointer::at(f.sides[0].target);
    send(QEvent::MouseMove, covered, Qt::LeftButton);
    // The candidate is what the user sees at the point, not the widget of the window that receives
    // the events.
    QCOMPARE(drag.candidate(), f.sides[1].source);
    send(QEvent::MouseButtonRelease, covered, Qt::NoButton);
    QVERIFY(!drag.isDragging());
    QCOMPARE(f.drops, (QList<std::pair<QWidget *, QWidget *>> {{f.sides[1].source, source}}));
}

using WindowChange = std::function<QWidget *(Fixture::Side &side)>;
// Makes the function type known to Qt's meta-type system, through which test data is stored and
// fetched. Each row can then carry its own code.
Q_DECLARE_METATYPE(WindowChange)

void TestDragLayer::candidateFollowsChanges_data()
{
    // The function in before runs ahead of the first drag and must leave the target on top at its
    // middle, because that drag has to drop there. The one in change runs between the two drags.
    QTest::addColumn<WindowChange>("before");
    QTest::addColumn<WindowChange>("change");

    // A change returns the widget that lies under the target's middle after it, or nullptr for
    // the window's ground.
    const WindowChange nothing = [](Fixture::Side &) { return nullptr; };
    QTest::newRow("the target moved away") << nothing << WindowChange([](Fixture::Side &side) {
        // The target then covers y from 150 to 199, so its old middle, at about y 35, is bare
        // ground.
        side.target->move(100, 150);
        return nullptr;
    });
    QTest::newRow("the target resized away") << nothing << WindowChange([](Fixture::Side &side) {
        // At 10 by 10 the target ends at x 109 and y 19, short of its old middle at about (125,
        // 35).
        side.target->resize(10, 10);
        return nullptr;
    });
    QTest::newRow("a new widget over the target")
        << nothing << WindowChange([](Fixture::Side &side) {
               // A new child is put on top of its siblings, but one added to a window already
               // visible stays hidden until it is shown.
               auto *cover = new QWidget(side.window.get());
               cover->setGeometry(side.target->geometry());
               cover->show();
               return cover;
           });
    QTest::newRow("a child inside the target") << nothing << WindowChange([](Fixture::Side &side) {
        // Placed in the target's own coordinates, where 10 to 39 each way takes in the middle at
        // about 25. The deepest widget at a point counts, so this child hides its parent, though
        // the parent itself has not changed.
        auto *inside = new QWidget(side.target);
        inside->setGeometry(10, 10, 30, 30);
        inside->show();
        return inside;
    });
    QTest::newRow("a hidden widget over the target shown")
        << WindowChange([](Fixture::Side &side) {
               auto *cover = new QWidget(side.window.get());
               cover->setObjectName(u"cover"_s);
               cover->setGeometry(side.target->geometry());
               // Shown once, it is placed already when it is shown again.
               cover->show();
               cover->hide();
               return nullptr;
           })
        << WindowChange([](Fixture::Side &side) {
               auto *cover = side.window->findChild<QWidget *>(u"cover"_s);
               cover->show();
               return cover;
           });
    QTest::newRow("the button taken into the target")
        << nothing << WindowChange([](Fixture::Side &side) {
               // Giving a widget a new parent hides it, hence the call to show. Its place is then
               // counted from the target's corner, which is why it gets the target's rect and not
               // its geometry.
               side.button->setParent(side.target);
               side.button->setGeometry(side.target->rect());
               side.button->show();
               return side.button;
           });
    QTest::newRow("the target hidden") << nothing << WindowChange([](Fixture::Side &side) {
        side.target->hide();
        return nullptr;
    });
    QTest::newRow("the target deleted") << nothing << WindowChange([](Fixture::Side &side) {
        // The pointer is cleared along with the delete, so the fixture keeps nothing that dangles.
        // The test worked out the target's middle beforehand and does not need the target again.
        delete std::exchange(side.target, nullptr);
        return nullptr;
    });
    QTest::newRow("the target lowered under the button")
        << WindowChange([](Fixture::Side &side) {
               // Both widgets have the same area and the target is raised above the button. The
               // change that follows alters only the order in which they are stacked, with no
               // move, resize, show or hide to give it away.
               side.button->setGeometry(side.target->geometry());
               side.target->raise();
               return nullptr;
           })
        << WindowChange([](Fixture::Side &side) {
               side.target->lower();
               return side.button;
           });
    QTest::newRow("the button raised over the target")
        << WindowChange([](Fixture::Side &side) {
               side.button->setGeometry(side.target->geometry());
               side.target->raise();
               return nullptr;
           })
        << WindowChange([](Fixture::Side &side) {
               // The same swap from the other side: here the widget that comes to the front is the
               // one that is moved, where the row above moves the one that goes back.
               side.button->raise();
               return side.button;
           });
}

// The drag layer keeps where a window's widgets lie from one drag to the next; whatever changes
// in the window, the candidate is still the widget that QWidget::childAt finds under the pointer.
void TestDragLayer::candidateFollowsChanges()
{
    QFETCH(WindowChange, before);
    QFETCH(WindowChange, change);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    Fixture::Side &side = f.sides[0];
    QWidget *window = side.window.get();
    // Kept as a global point before anything changes, as the target may have moved or be gone by
    // the second drag.
    const QPoint middle = Pointer::at(side.target);
    before(side);
    Pointer pointer;
    pointer.press(Pointer::at(side.source));
    pointer.moveTo(middle);
    // This first drag matters for more than its drop: it makes the layer look up the window's
    // widgets, so that the second drag could go wrong on what was kept from it.
    QCOMPARE(drag.candidate(), side.target);
    pointer.release(middle);
    QCOMPARE(f.drops.size(), 1);

    QWidget *expected = change(side);
    // Checks the row's own claim against Qt before the layer is judged by it.
    QCOMPARE(window->childAt(window->mapFromGlobal(middle)), expected);
    pointer.press(Pointer::at(side.source));
    pointer.moveTo(middle);
    // Where childAt finds no child, the candidate is the window itself and not null.
    QCOMPARE(drag.candidate(), expected ? expected : window);
    pointer.release(middle);
}

void TestDragLayer::acrossByTheSystemsDragAndDrop_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("toSide");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("dropped");

    // The data's format is what tells the layer's own drag from a foreign one. The last row offers
    // plain text over a target that would accept the label, and still has to be refused.
    const QString own = DragLayer::mimeType;
    QTest::newRow("label onto the other window's target")
        << u"source"_s << 1 << u"target"_s << own << true;
    QTest::newRow("label back into its own window, onto a target")
        << u"source"_s << 0 << u"target"_s << own << true;
    QTest::newRow("label onto the other window's button")
        << u"source"_s << 1 << u"button"_s << own << false;
    QTest::newRow("label onto the other window's ground")
        << u"source"_s << 1 << u"ground"_s << own << false;
    QTest::newRow("refused kind onto the other window's target")
        << u"picture"_s << 1 << u"target"_s << own << false;
    QTest::newRow("another program's drag during one of ours")
        << u"source"_s << 1 << u"target"_s << u"text/plain"_s << false;
}

// Where the compositor carries a drag between windows, the windows hear of it as of any drag and
// drop of the system: the layer answers for its targets, and a drop there ends its drag.
void TestDragLayer::acrossByTheSystemsDragAndDrop()
{
    QFETCH(QString, from);
    QFETCH(int, toSide);
    QFETCH(QString, to);
    QFETCH(QString, format);
    QFETCH(bool, dropped);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    QVERIFY(f.shown());
    QSignalSpy finished(&drag, &DragLayer::dragFinished);
    const Fixture::Side &side = f.sides[toSide];
    QWidget *source = from == u"source" ? f.sides[0].source : f.sides[0].picture;
    QWidget *target = nullptr;
    if (to == u"target")
        target = side.target;
    else if (to == u"button")
        target = side.button;
    const QPoint end = target ? Pointer::at(target) : empty(side);

    Pointer pointer;
    pointer.press(Pointer::at(source));
    QVERIFY(drag.isDragging());
    QMimeData data;
    // The data has a format but no content, so nothing in it names the piece. The drop is still
    // expected to give the source that was pressed.
    data.setData(format, {});
    QWindow *window = side.window->windowHandle();
    const QPoint local = window->mapFromGlobal(end);
    // Stands in for the compositor: the window under the drag is asked with a position in its own
    // coordinates, and the answer comes back from the call.
    const QPlatformDragQtResponse over = QWindowSystemInterface::handleDrag(
        window, &data, local, Qt::MoveAction, Qt::LeftButton, {});
    QCOMPARE(over.isAccepted(), dropped);
    // For a drag of its own the layer keeps the candidate even where it refuses, be it the button
    // or the window's ground. For the foreign format the test makes no claim about it.
    if (format == DragLayer::mimeType)
        QCOMPARE(drag.candidate(), target ? target : side.window.get());
    const QPlatformDropQtResponse drop = QWindowSystemInterface::handleDrop(
        window, &data, local, Qt::MoveAction, Qt::LeftButton, {});
    QCOMPARE(drop.isAccepted(), dropped);
    // An accepted drop ends the layer's drag at once. A refused one leaves it running, and the
    // release below has to end it.
    QCOMPARE(drag.isDragging(), !dropped);
    QCOMPARE(f.drops.size(), dropped ? 1 : 0);
    if (dropped) {
        QCOMPARE(f.drops.at(0), std::make_pair(target, source));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).value<QWidget *>(), target);
    }
    // The system's drag and drop is over; the button comes up outside the program's windows.
    pointer.release(QPoint(1500, 900));
    // By now the drag has ended in both cases: by the drop, or by this release outside the
    // windows, which may add no further drop.
    QVERIFY(!drag.isDragging());
    QCOMPARE(f.drops.size(), dropped ? 1 : 0);
}

void TestDragLayer::heldAtTheEdgeScrolls_data()
{
    QTest::addColumn<bool>("finger");
    QTest::addColumn<bool>("fromOtherWindow");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QPoint>("held"); // in the window's coordinates
    QTest::addColumn<int>("droppedOn"); // the key under the pointer at the end; -1: none

    const QSize tall(180, 600); // six keys, of which the view shows one and a half
    // The window is 160 high, so this is 10 pixels above its lower edge. The point used for "below
    // the window", at 175, is 15 pixels past it.
    const QPoint nearBottom(90, 150);
    QTest::newRow("mouse held near the bottom edge: down to the last key, dropped there")
        << false << false << tall << nearBottom << 5;
    QTest::newRow("finger held near the bottom edge") << true << false << tall << nearBottom << 5;
    QTest::newRow("brought from the other window and held near the bottom edge")
        << false << true << tall << nearBottom << 5;
    QTest::newRow("held below the window: down to the end, dropped nowhere")
        << false << false << tall << QPoint(90, 175) << -1;
    QTest::newRow("held in the middle: nothing scrolls")
        << false << false << tall << QPoint(90, 80) << 0;
    QTest::newRow("held near the bottom edge of a window that shows it all: nothing scrolls")
        << false << false << QSize(180, 150) << nearBottom << 1;
}

// Held near the edge of a window larger inside than its view, the drag scrolls the view that way
// until it can go no further, and what comes under the pointer is asked and takes the drop.
void TestDragLayer::heldAtTheEdgeScrolls()
{
    QFETCH(bool, finger);
    QFETCH(bool, fromOtherWindow);
    QFETCH(QSize, content);
    QFETCH(QPoint, held);
    QFETCH(int, droppedOn);

    Layer layer;
    DragLayer &drag = layer.drag;
    Fixture f(layer.pieces);
    ScrollingWindow scrolling(layer.pieces, f, content);
    QVERIFY(f.shown());
    QVERIFY(QTest::qWaitForWindowExposed(scrolling.window.get()));
    QScrollArea *window = scrolling.window.get();
    QScrollBar *bar = window->verticalScrollBar();
    // Two things have to hold: the content is taller than the view, and the point is within the
    // margin of the lower edge or beyond it. A point below the window counts, so that row scrolls
    // too although it drops nowhere.
    const bool scrolls = content.height() > window->viewport()->height()
        && held.y() > window->viewport()->height() - EdgeScroll::margin();

    QWidget *source = fromOtherWindow ? f.sides[0].source : scrolling.keys.first();
    const QPoint end = window->mapToGlobal(held);
    static QPointingDevice *screen = QTest::createTouchDevice();
    // The window that was pressed gets the whole touch, also when the piece is carried into the
    // scrolling window, so positions are mapped into this one.
    QWindow *pressed = source->window()->windowHandle();
    Pointer pointer;
    if (finger) {
        QTest::touchEvent(pressed, screen).press(0, pressed->mapFromGlobal(Pointer::at(source)));
        QTest::touchEvent(pressed, screen).move(0, pressed->mapFromGlobal(end));
    } else {
        pointer.press(Pointer::at(source));
        pointer.moveTo(end);
    }
    QVERIFY(drag.isDragging());
    // What lies under the point before the view has scrolled, kept to show later that another key
    // has come there.
    QWidget *first = window->childAt(held);

    TimerEvents timers(&drag);
    if (scrolls) {
        QTRY_COMPARE(bar->value(), bar->maximum());
        // The view has to get there by timer events in the layer or its children, as the pointer
        // sends nothing more while it is held still.
        QVERIFY(timers.count() > 0);
    }
    // Held still at the end of the range, or where nothing scrolls: no timer runs.
    const int ticks = timers.count();
    // Four intervals are time enough for a timer left running to show in the count, whether it
    // stopped at the end of the range or should not have started.
    QTest::qWait(4 * EdgeScroll::interval());
    QCOMPARE(timers.count(), ticks);
    QCOMPARE(bar->value(), scrolls ? bar->maximum() : 0);

    QWidget *under = droppedOn >= 0 ? scrolling.keys.at(droppedOn) : nullptr;
    // At the end of the range the view shows the last of the 600 pixels, so a point near the lower
    // edge is over key 5, which covers 500 to 599. The test of the window's rect gives null for
    // the point below the window.
    QCOMPARE(window->rect().contains(held) ? window->childAt(held) : nullptr, under);
    if (scrolls && under) {
        // Asked while the pupil holds still, before any release.
        QVERIFY(under != first);
        // No move was sent after the scrolling began, so the layer itself has to look again at
        // what lies under the resting pointer and ask it. Otherwise the candidate would still be
        // the key that was there at first.
        QCOMPARE(drag.candidate(), under);
        QVERIFY(drag.isAccepted());
        QVERIFY(f.asked.contains(under));
    }
    if (finger)
        QTest::touchEvent(pressed, screen).release(0, pressed->mapFromGlobal(end));
    else
        pointer.release(end);
    QVERIFY(!drag.isDragging());
    // The drop goes to the key that was scrolled into place. Where the point is outside the
    // window, scrolling to the end must still not lead to a drop.
    if (under)
        QCOMPARE(f.drops, (QList<std::pair<QWidget *, QWidget *>> {{under, source}}));
    else
        QCOMPARE(f.drops.size(), 0);
}

// Makes the application object and runs the slots. The class with Q_OBJECT is defined in this
// source file, so moc's output for it has to be included after it.
QTEST_MAIN(TestDragLayer)
#include "tst_draglayer.moc"
