// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/shapes.h"
#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVersionNumber>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using Shapes::Kind;

// Checks what an assistive tool gets from the program's two windows: names, descriptions, roles,
// states, lists, press actions and notifications. Tests reach widgets by object name or by
// character, then read them through accessible() and compare with fixed wording. init() gives a
// test its own Program and cleanup() destroys it, while record() gathers notifications into one
// list that notified() counts in. A count therefore runs from the last clearing, in init(), in
// showSecondWindow() or in the test itself. Tests that need the second window on screen or active
// call showSecondWindow() first.
Q_DECLARE_METATYPE(Kind)

namespace {

// The description both windows' message labels carry, with or without a verdict in them. Before a
// check the label's name is empty, so this is what message() searches by; the data tables expect
// the same wording.
const QString messageDescription = u"итог проверки"_s;

// A point of a target, in its own coordinates, that its letter leaves free.
constexpr QPoint topStrip(24, 4);

// The notifications the program sends to the platform's accessibility, as the platform would
// receive them.
struct Notification
{
    const QObject *object; // compared only, never followed
    QAccessible::Event type;
    QAccessible::State changed; // of a StateChanged event, the states it says changed
};
// At file level because Qt takes the update handler as a plain function, with no object to hand
// it. The list grows until someone clears it, so a test that acts twice without clearing expects 1
// and then 2.
QList<Notification> notifications;

void record(QAccessibleEvent *event)
{
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
        changed = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
    notifications.append({event->object(), event->type(), changed});
}

// Counts exact pairs of object and type since the last clearing. Comparing with an exact number
// catches a notification sent twice as well as one not sent.
qsizetype notified(const QObject *object, QAccessible::Event type)
{
    return std::count_if(notifications.begin(), notifications.end(),
        [&](const Notification &n) { return n.object == object && n.type == type; });
}

// How often the object was said to have become enabled or disabled.
qsizetype notifiedDisabledChanged(const QObject *object)
{
    return std::count_if(notifications.begin(), notifications.end(), [&](const Notification &n) {
        return n.object == object && n.type == QAccessible::StateChanged && n.changed.disabled;
    });
}

// Ends the run when there is no interface, so callers may use the result unchecked. QVERIFY would
// not do here, as it returns without a value. The interface stays Qt's own: callers must not
// delete it, nor keep it past the life of the object.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

QString spokenName(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

QString spokenDescription(QObject *object)
{
    return accessible(object)->text(QAccessible::Description);
}

// Walks the window's accessible tree as an assistive tool does, from the window down.
QAccessibleInterface *findInTree(
    QAccessibleInterface *root, const std::function<bool(QAccessibleInterface *)> &matches)
{
    if (matches(root))
        return root;
    // Depth first, a node before its children, so the first match in walking order wins. A null
    // child is passed over, and a tree without a match gives null, which the caller has to check.
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            if (QAccessibleInterface *found = findInTree(child, matches))
                return found;
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void firstWindow_data();
    void firstWindow();
    void secondWindow_data();
    void secondWindow();
    void picturesAreGraphics();
    void piecesArePressedToLiftAndDrop_data();
    void piecesArePressedToLiftAndDrop();
    void windowsAreFramesThatTellTheirTask();
    void keysAndPalettesAreLists_data();
    void keysAndPalettesAreLists();
    void listsFoundAtTheirPlace_data();
    void listsFoundAtTheirPlace();
    void listsOfAHiddenWindowAreInvisible();
    void keyCapsPassedOver();
    void everyKeyNamedApart();
    void buttonsByCaptionAndState();

    void slotSaysWhatItHolds();
    void firstMessageAfterEveryCheck();
    void eachKeyTellsOneNote();
    void targetSaysItsFingerOnly_data();
    void targetSaysItsFingerOnly();
    void secondMessageAfterCheck();

private:
    QWidget *first(const QString &name) const { return element(m_program->form1(), name); }
    QWidget *second(const QString &name) const { return element(m_program->form2(), name); }
    // The leading :: is needed: inside the class the bare name finds this one-argument member and
    // hides the free function of two arguments. Slots and tiles are looked up in the first window,
    // targets in the second.
    QWidget *slot(char16_t character) const { return ::slot(m_program->form1(), character); }
    QWidget *target(char16_t character) const { return ::target(m_program->form2(), character); }
    QWidget *tile(char16_t character) const { return ::tile(m_program->form1(), character); }
    QAccessibleInterface *message(QWidget *window) const;
    void showSecondWindow();
    // Presses a button the way a screen reader does: through its accessible press action, which
    // clicks it a moment later, as a press with the pointer would.
    void press(QWidget *button) const;

    // Lives for one row, from init() to cleanup(). Pointers to its widgets, and the interfaces
    // made for them, end with it.
    std::unique_ptr<Program> m_program;
    Pointer m_pointer;
};

void TestAccessibility::initTestCase()
{
    // As an assistive tool would, once it is running; the notifications come here instead.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(record);
    // Qt drops accessibility updates while accessibility is inactive, and the tests that count
    // would then find zero. Failing here stops the run before any of them start.
    QVERIFY(QAccessible::isActive());
}

void TestAccessibility::cleanupTestCase()
{
    // record() writes to a list at file level, so it is taken out before the application is wound
    // down.
    QAccessible::installUpdateHandler(nullptr);
}

void TestAccessibility::init()
{
    // A new program for the row: empty boards, nothing lifted and the second window's button still
    // disabled.
    m_program = std::make_unique<Program>();
    QVERIFY(QTest::qWaitForWindowExposed(m_program->form1()));
    // The window's spoken hint comes just after its activation; what the tests count comes after.
    QTRY_VERIFY(!m_program->form1()->announcement().isEmpty());
    m_program->form2()->move(1000, 100);
    // Cleared last, so that what the windows sent while they came up and moved is not counted in a
    // test.
    notifications.clear();
}

void TestAccessibility::cleanup()
{
    // The program goes first, as windows may notify while they are destroyed. Clearing after that
    // leaves no addresses of dead objects, which a widget of the next row could happen to share.
    m_program.reset();
    notifications.clear();
}

// Finds the message by walking down from the window and not by its object name, which proves that
// a screen reader can reach it. The tests then compare the object found with the label they
// expect. Ends the run if there is none, since callers use the result at once.
QAccessibleInterface *TestAccessibility::message(QWidget *window) const
{
    QAccessibleInterface *found = findInTree(accessible(window), [](QAccessibleInterface *i) {
        return i->text(QAccessible::Description) == messageDescription;
    });
    if (!found)
        qFatal("no message in %s", qPrintable(window->objectName()));
    return found;
}

void TestAccessibility::showSecondWindow()
{
    TForm1 *form1 = m_program->form1();
    // Side by side, so that a point of the second window lies in no other.
    form1->move(1000, 100);
    m_program->form2()->move(0, 0);
    // Calls the handler itself, because the button that leads here is disabled until the first
    // board is solved, and most tests of the second window leave that board empty.
    form1->BitBtn2Click();
    // The window system grants activation in its own time. Focus, and with it the keyboard test,
    // depends on the second window being active, so this waits for it.
    QTRY_COMPARE(QApplication::activeWindow(), m_program->form2());
    // Counting starts afresh here. Anything to be counted from the first window must be read
    // before this helper is called, as buttonsByCaptionAndState() does.
    notifications.clear();
}

void TestAccessibility::press(QWidget *button) const
{
    QAccessibleActionInterface *actions = accessible(button)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Palette pieces and keys answer before this returns, and their test reads the outcome on the
    // next line. A button clicks a moment later, so after pressing one the callers wait with
    // QTRY_COMPARE.
    actions->doAction(QAccessibleActionInterface::pressAction());
}

void TestAccessibility::firstWindow_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("list"); // the list it is an item of: a palette, a row of keys

    QTest::newRow("tile А") << u"Label2"_s << QAccessible::ListItem << u"буква А"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile Й") << u"Label32"_s << QAccessible::ListItem << u"буква Й"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile 1") << u"Label80"_s << QAccessible::ListItem << u"цифра 1"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile -") << u"Label90"_s << QAccessible::ListItem << u"тире"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile .") << u"Label91"_s << QAccessible::ListItem << u"точка"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile +") << u"Label92"_s << QAccessible::ListItem << u"плюс"_s << QString()
                            << u"буквы и знаки"_s;
    QTest::newRow("tile \\") << u"Label93"_s << QAccessible::ListItem << u"обратная косая черта"_s
                             << QString() << u"буквы и знаки"_s;
    QTest::newRow("slot of 1") << u"Label67"_s << QAccessible::ListItem << u"первая клавиша"_s
                               << u"пусто"_s << u"первый ряд"_s;
    QTest::newRow("slot of \\") << u"Label79"_s << QAccessible::ListItem << u"тринадцатая клавиша"_s
                                << u"пусто"_s << u"первый ряд"_s;
    QTest::newRow("slot of А") << u"Label23"_s << QAccessible::ListItem << u"четвёртая клавиша"_s
                               << u"пусто"_s << u"третий ряд"_s;
    QTest::newRow("slot of .") << u"Label19"_s << QAccessible::ListItem << u"десятая клавиша"_s
                               << u"пусто"_s << u"четвёртый ряд"_s;
    QTest::newRow("empty message")
        << u"Label94"_s << QAccessible::StaticText << QString() << messageDescription << QString();
    QTest::newRow("instruction")
        << u"label1"_s << QAccessible::StaticText
        << u"Нанесите на рисунок клавиатуры русские буквы, цифры, знаки препинания, знаки \"+\", "
           u"\"-\", \"\\\", \".\""_s
        << QString() << QString();
    QTest::newRow("check button") << u"SpeedButton1"_s << QAccessible::Button << u"Проверка"_s
                                  << QString() << QString();
    QTest::newRow("next button") << u"BitBtn2"_s << QAccessible::Button << u"Далее"_s << QString()
                                 << QString();
}

void TestAccessibility::firstWindow()
{
    QFETCH(QString, element);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, list);

    QAccessibleInterface *interface = accessible(first(element));
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QCOMPARE(interface->text(QAccessible::Description), description);
    QAccessibleInterface *parent = interface->parent();
    QVERIFY(parent);
    // A parent that is not a list counts as an empty name. This works both ways: a tile that fell
    // out of its list gives an empty string against «буквы и знаки», and a button that got into a
    // list gives that list's name against an empty string.
    QCOMPARE(
        parent->role() == QAccessible::List ? parent->text(QAccessible::Name) : QString(), list);
}

void TestAccessibility::secondWindow_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The palette in its order: one shape for each finger, named with the digit that chooses it.
    QTest::newRow("middle rhombus")
        << u"Image2"_s << u"3 — средний палец левой руки"_s << u"ромб"_s;
    QTest::newRow("little circle") << u"Image3"_s << u"1 — мизинец левой руки"_s << u"круг"_s;
    QTest::newRow("ring square") << u"Image4"_s << u"2 — безымянный палец левой руки"_s
                                 << u"квадрат"_s;
    QTest::newRow("index triangle")
        << u"Image5"_s << u"4 — указательный палец левой руки"_s << u"треугольник"_s;
    QTest::newRow("right middle rhombus")
        << u"Image6"_s << u"6 — средний палец правой руки"_s << u"ромб"_s;
    QTest::newRow("right little circle")
        << u"Image7"_s << u"8 — мизинец правой руки"_s << u"круг"_s;
    QTest::newRow("right ring square")
        << u"Image8"_s << u"7 — безымянный палец правой руки"_s << u"квадрат"_s;
    QTest::newRow("right index triangle")
        << u"Image9"_s << u"5 — указательный палец правой руки"_s << u"треугольник"_s;

    QTest::newRow("target А") << u"Image24"_s << u"клавиша А"_s << u"нет фигуры"_s;
    QTest::newRow("target 1") << u"Image44"_s << u"клавиша 1"_s << u"нет фигуры"_s;
    QTest::newRow("target -") << u"Image54"_s << u"клавиша тире"_s << u"нет фигуры"_s;
    QTest::newRow("target \\") << u"Image56"_s << u"клавиша обратная косая черта"_s
                               << u"нет фигуры"_s;
    QTest::newRow("target .") << u"Image20"_s << u"клавиша точка"_s << u"нет фигуры"_s;
    QTest::newRow("letter А") << u"Label8"_s << u"буква А"_s << QString();
    QTest::newRow("letter +") << u"Label46"_s << u"плюс"_s << QString();
    QTest::newRow("hands") << u"Image11"_s << u"рисунок рук"_s
                           << u"на каждом пальце нарисована его фигура"_s;
    QTest::newRow("empty message") << u"Label48"_s << QString() << messageDescription;
    QTest::newRow("check button") << u"BitBtn1"_s << u"Проверка"_s << QString();
}

void TestAccessibility::secondWindow()
{
    QFETCH(QString, element);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // The second window is not shown for these rows: names and descriptions can be read from
    // widgets that are still hidden. States such as invisible or focused could not be tested this
    // way.
    QCOMPARE(spokenName(second(element)), name);
    QCOMPARE(spokenDescription(second(element)), description);
}

void TestAccessibility::keyCapsPassedOver()
{
    for (QWidget *cap : {first(u"SpeedButton2"_s), second(u"SpeedButton47"_s)}) {
        QAccessibleInterface *interface = accessible(cap);
        QVERIFY(interface->state().invisible);
        // A cap passes either with no action interface at all or with one that offers no actions;
        // both leave a screen reader nothing to press.
        QCOMPARE(interface->actionInterface() ? interface->actionInterface()->actionNames()
                                              : QStringList(),
            QStringList());
    }
    // The counterpart: a real button in the same window is not reported invisible, so the checks
    // above cannot pass merely because the whole window is hidden.
    QVERIFY(!accessible(first(u"SpeedButton1"_s))->state().invisible);
}

void TestAccessibility::picturesAreGraphics()
{
    // Widgets of a hidden window are reported invisible. Without this the hands would fail, and
    // the second background would pass for the wrong reason.
    showSecondWindow();
    QAccessibleInterface *hands = accessible(second(u"Image11"_s));
    QCOMPARE(hands->role(), QAccessible::Graphic);
    QCOMPARE(hands->text(QAccessible::Name), second(u"Image11"_s)->accessibleName());
    QVERIFY(!hands->state().invisible);
    // The background is decoration, in both windows.
    QVERIFY(accessible(first(u"Image1"_s))->state().invisible);
    QVERIFY(accessible(second(u"Image1"_s))->state().invisible);
}

void TestAccessibility::piecesArePressedToLiftAndDrop_data()
{
    QTest::addColumn<bool>("firstWindow");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("lifted");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("holds");

    QTest::newRow("tile Ж") << true << u"Label29"_s << u"Label8"_s << u"буква Ж взята"_s
                            << u"Ж — на десятую клавишу третьего ряда"_s << u"буква Ж"_s;
    QTest::newRow("tile +") << true << u"Label92"_s << u"Label78"_s << u"плюс взят"_s
                            << u"плюс — на двенадцатую клавишу первого ряда"_s << u"плюс"_s;
    const QString emptyKeyLifted
        = u"взята пустая клавиша — это ластик: положи её на клавишу, и та станет пустой"_s;
    QTest::newRow("empty slot") << true << u"Label10"_s << u"Label11"_s << emptyKeyLifted
                                << u"клавиша и так пуста"_s << u"пусто"_s;
    QTest::newRow("tile -") << true << u"Label90"_s << u"Label79"_s << u"тире взято"_s
                            << u"тире — на тринадцатую клавишу первого ряда"_s << u"тире"_s;
    QTest::newRow("shape") << false << u"Image3"_s << u"Image10"_s
                           << u"фигура мизинца левой руки взята"_s
                           << u"фигура мизинца левой руки — на клавишу Я"_s
                           << u"мизинец левой руки"_s;
    QTest::newRow("empty target") << false << u"Image31"_s << u"Image54"_s << emptyKeyLifted
                                  << u"клавиша и так пуста"_s << u"нет фигуры"_s;
}

void TestAccessibility::piecesArePressedToLiftAndDrop()
{
    QFETCH(bool, firstWindow);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, lifted);
    QFETCH(QString, dropped);
    QFETCH(QString, holds);

    if (!firstWindow)
        showSecondWindow();
    FormWindow *window = firstWindow ? static_cast<FormWindow *>(m_program->form1())
                                     : static_cast<FormWindow *>(m_program->form2());
    QWidget *from = element(window, source);
    QWidget *to = element(window, target);
    QAccessibleInterface *piece = accessible(from);
    QCOMPARE(piece->role(), QAccessible::ListItem);
    QVERIFY(piece->state().focusable);
    QVERIFY(!piece->state().pressed);

    press(from);
    QCOMPARE(m_program->keyboard().lifted(), from);
    QVERIFY(piece->state().pressed);
    QVERIFY(piece->state().focused);
    QCOMPARE(window->announcement(), lifted);

    press(to);
    QCOMPARE(m_program->keyboard().lifted(), nullptr);
    QVERIFY(!piece->state().pressed);
    QCOMPARE(window->announcement(), dropped);
    QCOMPARE(spokenDescription(to), holds);
}

void TestAccessibility::windowsAreFramesThatTellTheirTask()
{
    showSecondWindow();
    // Each window is described by its task once the pupil has heard that told with its hint: the
    // first window was left, and a key is pressed in the second.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(QApplication::activeWindow(), &tab);
    for (FormWindow *window : {static_cast<FormWindow *>(m_program->form1()),
             static_cast<FormWindow *>(m_program->form2())}) {
        QAccessibleInterface *frame = accessible(window);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), window->windowTitle());
        const auto *instruction = window->findChild<QLabel *>(u"label1"_s);
        QCOMPARE(frame->text(QAccessible::Description), instruction->text().trimmed());
        // The window's status line, found where a screen reader finds it.
        QAccessibleInterface *status = findInTree(
            frame, [](QAccessibleInterface *a) { return a->role() == QAccessible::StatusBar; });
        QVERIFY(status);
        QCOMPARE(status->childCount(), 1);
        QCOMPARE(status->child(0)->role(), QAccessible::Notification);
    }
}

void TestAccessibility::keysAndPalettesAreLists_data()
{
    QTest::addColumn<bool>("secondWindow");
    QTest::addColumn<QStringList>("lists"); // each list's name and its number of items
    // The four rows hold 13 + 12 + 11 + 10 = 46 slots, as many as there are tiles in the palette,
    // so the walk has to meet 92 items here.
    QTest::newRow("first window") << false
                                  << QStringList {u"буквы и знаки 46"_s, u"первый ряд 13"_s,
                                         u"второй ряд 12"_s, u"третий ряд 11"_s,
                                         u"четвёртый ряд 10"_s};
    // Each row appears twice, once as targets and once as letters: 8 shapes, 46 targets and 46
    // letters make 100 items.
    QTest::newRow("second window")
        << true
        << QStringList {u"фигуры пальцев 8"_s, u"первый ряд 13"_s, u"буквы первого ряда 13"_s,
               u"второй ряд 12"_s, u"буквы второго ряда 12"_s, u"третий ряд 11"_s,
               u"буквы третьего ряда 11"_s, u"четвёртый ряд 10"_s, u"буквы четвёртого ряда 10"_s};
}

// Walked from the window down as a screen reader walks it, the palette and each row of keys are
// lists, each in its place once; every piece is an item of one, and knows it as its parent.
void TestAccessibility::keysAndPalettesAreLists()
{
    QFETCH(bool, secondWindow);
    QFETCH(QStringList, lists);
    if (secondWindow)
        showSecondWindow();
    QWidget *window = secondWindow ? static_cast<QWidget *>(m_program->form2())
                                   : static_cast<QWidget *>(m_program->form1());
    QStringList found;
    QSet<QObject *> items;
    // A std::function, because the walk calls itself by name. It returns nothing, as QVERIFY and
    // QCOMPARE need, and a failed check therefore leaves only the current level of the walk.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            QVERIFY(child);
            // A tool goes up and sideways as well as down, so parent and index must lead back to
            // the very place the child was reached from.
            QCOMPARE(child->parent(), node);
            QCOMPARE(node->indexOfChild(child), i);
            if (child->role() == QAccessible::ListItem) {
                QCOMPARE(node->role(), QAccessible::List);
                QVERIFY(child->object());
                // Meeting an object a second time means that a piece stands in two lists, or twice
                // in one, and would be read out twice.
                QVERIFY(!items.contains(child->object()));
                items.insert(child->object());
                QCOMPARE(child->actionInterface()->actionNames(),
                    QStringList {QAccessibleActionInterface::pressAction()});
                QVERIFY(child->state().focusable);
            }
            if (child->role() == QAccessible::List) {
                found.append(
                    u"%1 %2"_s.arg(child->text(QAccessible::Name)).arg(child->childCount()));
                QVERIFY(!child->rect().isEmpty());
                QCOMPARE(child->window(), window->windowHandle());
            }
            walk(child);
        }
    };
    walk(accessible(window));
    // Sorted on both sides, so the order of the lists is not tested. A list met twice still fails,
    // as it adds an entry.
    found.sort();
    lists.sort();
    QCOMPARE(found, lists);
    int pieces = 0;
    // The names have spaces of their own, so the number is taken from the end: «первый ряд 13»
    // gives 13. The sum catches items that stand outside the lists counted above.
    for (const QString &list : std::as_const(lists))
        pieces += list.section(u' ', -1).toInt();
    QCOMPARE(items.size(), pieces);
}

void TestAccessibility::listsFoundAtTheirPlace_data()
{
    QTest::addColumn<bool>("secondWindow");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("list");
    QTest::newRow("a slot") << false << u"Label23"_s << u"третий ряд"_s;
    QTest::newRow("a tile") << false << u"Label2"_s << u"буквы и знаки"_s;
    QTest::newRow("a target") << true << u"Image10"_s << u"четвёртый ряд"_s;
    QTest::newRow("a shape of the palette") << true << u"Image2"_s << u"фигуры пальцев"_s;
    QTest::newRow("a target's letter") << true << u"Label10"_s << u"буквы четвёртого ряда"_s;
}

// Asked what lies at a point, from the window down, as a screen reader asks under the pointer or
// a touch: a piece is found through its list, never past it.
void TestAccessibility::listsFoundAtTheirPlace()
{
    QFETCH(bool, secondWindow);
    QFETCH(QString, piece);
    QFETCH(QString, list);
    if (secondWindow)
        showSecondWindow();
    QWidget *window = secondWindow ? static_cast<QWidget *>(m_program->form2())
                                   : static_cast<QWidget *>(m_program->form1());
    QWidget *widget = element(window, piece);
    // Near its top left corner, where a target's letter leaves it free.
    const QPoint at = widget->mapToGlobal(QPoint(3, 3));
    QList<QAccessibleInterface *> path;
    for (QAccessibleInterface *node = accessible(window); node;
         node = node->childAt(at.x(), at.y()))
        path.append(node);
    QVERIFY(path.size() >= 3);
    QCOMPARE(path.last()->object(), widget);
    QCOMPARE(path.at(path.size() - 2)->role(), QAccessible::List);
    QCOMPARE(path.at(path.size() - 2)->text(QAccessible::Name), list);
}

// The lists of a window not on the screen say so, as its other elements do; shown, they are seen.
void TestAccessibility::listsOfAHiddenWindowAreInvisible()
{
    TForm2 *form2 = m_program->form2();
    QVERIFY(!form2->isVisible());
    QAccessibleInterface *row = accessible(target(u'А'))->parent();
    QAccessibleInterface *palette = accessible(second(u"Image2"_s))->parent();
    QCOMPARE(row->role(), QAccessible::List);
    QVERIFY(row->state().invisible);
    QVERIFY(palette->state().invisible);
    QVERIFY(!accessible(slot(u'А'))->parent()->state().invisible);
    showSecondWindow();
    QVERIFY(!row->state().invisible);
    QVERIFY(!palette->state().invisible);
}

void TestAccessibility::everyKeyNamedApart()
{
    // Sets drop duplicates, so a size equal to the number of keys at the end proves that no two
    // names of a kind are alike.
    QSet<QString> tiles, slots, targets, letters;
    for (const Keyboard::Key &key : Keyboard::keys) {
        // A slot is told apart by its name in the list of its row.
        QAccessibleInterface *row = accessible(slot(key.character))->parent();
        const QString slotName
            = row->text(QAccessible::Name) + u", "_s + spokenName(slot(key.character));
        // The slot's place says nothing of its answer: no character, no word of one.
        QCOMPARE(slotName.contains(key.character), false);
        // The check before this one tells capitals from small letters, and needs to: the small «а»
        // in «первая клавиша» is not the character А. This one looks for the spoken form, such as
        // «точка» for the full stop.
        QCOMPARE(slotName.contains(spokenName(tile(key.character))), false);
        tiles.insert(spokenName(tile(key.character)));
        slots.insert(slotName);
        targets.insert(spokenName(target(key.character)));
        letters.insert(spokenName(second(Keyboard::name(key.letter))));
        // A letter of the second window is named as the tile of its character.
        QCOMPARE(spokenName(second(Keyboard::name(key.letter))), spokenName(tile(key.character)));
    }
    QCOMPARE(tiles.size(), Keyboard::keyCount);
    QCOMPARE(slots.size(), Keyboard::keyCount);
    QCOMPARE(targets.size(), Keyboard::keyCount);
    QCOMPARE(letters.size(), Keyboard::keyCount);
    // A single nameless piece would still count as one distinct name and pass the size checks. The
    // letters need no such line, having been compared with the names of the tiles.
    QVERIFY(!tiles.contains(QString()));
    QVERIFY(!slots.contains(QString()));
    QVERIFY(!targets.contains(QString()));
}

void TestAccessibility::buttonsByCaptionAndState()
{
    QAccessibleInterface *check = accessible(first(u"SpeedButton1"_s));
    QAccessibleInterface *next = accessible(first(u"BitBtn2"_s));
    QCOMPARE(check->state().disabled, false);
    // The keyboard's play reaches it, though Qt's own Tab does not.
    QCOMPARE(check->state().focusable, true);
    QCOMPARE(next->state().disabled, true);
    QCOMPARE(next->state().focusable, true);

    // The board solved through the windows' drop handler, checked by the accessible press.
    TForm1 *form1 = m_program->form1();
    for (const Keyboard::Key &key : Keyboard::keys)
        form1->Label3DragDrop(key, tile(key.character));
    press(first(u"SpeedButton1"_s));
    QTRY_COMPARE(spokenName(first(u"Label94"_s)), Texts::firstPraise);
    QCOMPARE(next->state().disabled, false);
    // Told that it is enabled, and of nothing else: once under Qt 6.4 and 6.8; Qt 6.11 sends
    // the same event twice for the one change, the program's call being the same.
    const qsizetype told = notified(first(u"BitBtn2"_s), QAccessible::StateChanged);
    QVERIFY2(told == 1 || (told == 2 && QLibraryInfo::version() >= QVersionNumber(6, 11)),
        qPrintable(QString::number(told)));
    QCOMPARE(notifiedDisabledChanged(first(u"BitBtn2"_s)), told);
    QCOMPARE(next->text(QAccessible::Name), u"Далее"_s);

    showSecondWindow();
    QAccessibleInterface *check2 = accessible(second(u"BitBtn1"_s));
    QCOMPARE(check2->state().focusable, true);
    QCOMPARE(check2->state().focused, true);
    QCOMPARE(check2->state().disabled, false);
}

void TestAccessibility::slotSaysWhatItHolds()
{
    QWidget *slotOfYa = slot(u'Я');
    m_pointer.drag(Pointer::at(tile(u'Ч')), Pointer::at(slotOfYa));
    QCOMPARE(qobject_cast<QLabel *>(slotOfYa)->text(), u"Ч"_s);
    QCOMPARE(spokenDescription(slotOfYa), u"буква Ч"_s);
    // Filling a slot changes its description and leaves its name, so the pupil still hears the
    // same place.
    QCOMPARE(spokenName(slotOfYa), u"первая клавиша"_s);
    QCOMPARE(notified(slotOfYa, QAccessible::DescriptionChanged), 1);

    QWidget *slotOfDot = slot(u'.');
    m_pointer.drag(Pointer::at(tile(u'.')), Pointer::at(slotOfDot));
    QCOMPARE(spokenDescription(slotOfDot), u"точка"_s);

    // An empty slot dropped on a filled one empties it.
    notifications.clear();
    // Nothing was put on the slot of 1, so the drag carries emptiness. The list was cleared just
    // before, hence a count of 1 again and not 2.
    m_pointer.drag(Pointer::at(slot(u'1')), Pointer::at(slotOfYa));
    QCOMPARE(spokenDescription(slotOfYa), u"пусто"_s);
    QCOMPARE(notified(slotOfYa, QAccessible::DescriptionChanged), 1);
}

void TestAccessibility::firstMessageAfterEveryCheck()
{
    QAccessibleInterface *shown = message(m_program->form1());
    QCOMPARE(shown->object(), first(u"Label94"_s));
    QCOMPARE(shown->text(QAccessible::Name), QString());

    // A check run with the mouse is announced as one run with the keyboard: the window's
    // notification is shown afresh with the verdict, which Orca reads wherever the focus is.
    QWidget *note = first(u"announcement"_s);
    const QPoint check = Pointer::at(first(u"SpeedButton1"_s));
    m_pointer.press(check);
    m_pointer.release(check);
    // Read without waiting: a click with the pointer has run the check by the time the release
    // returns, unlike the accessible press.
    QCOMPARE(shown->text(QAccessible::Name), Texts::firstRetry);
    QCOMPARE(notified(shown->object(), QAccessible::NameChanged), 1);
    QCOMPARE(spokenName(note), Texts::firstRetry);
    QCOMPARE(notified(note, QAccessible::ObjectShow), 1);

    // The same verdict once more is news to a pupil who cannot see that the text stayed.
    m_pointer.press(check);
    m_pointer.release(check);
    QCOMPARE(shown->text(QAccessible::Name), Texts::firstRetry);
    // The list was not cleared between the two checks, so this is 1 from the first and 1 from the
    // second, although the text is the same both times.
    QCOMPARE(notified(shown->object(), QAccessible::NameChanged), 2);
    QCOMPARE(notified(note, QAccessible::ObjectShow), 2);
}

// What one key does is told in one note: a screen reader reads a note's name as it comes to the
// news that the note was shown, and of two told at once would read the last one twice.
void TestAccessibility::eachKeyTellsOneNote()
{
    QWidget *note = first(u"announcement"_s);
    const auto key = [](Qt::Key key, bool autoRepeat = false) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : QApplication::activeWindow(),
            &press);
    };
    // A tile lifted and taken to the check button: Space there checks, and the tile stays lifted.
    for (const Qt::Key k : {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab})
        key(k);
    QCOMPARE(QApplication::focusWidget(), first(u"SpeedButton1"_s));
    notifications.clear();
    key(Qt::Key_Space);
    QCOMPARE(spokenName(note), Texts::firstRetry + u". в руках: А"_s);
    QCOMPARE(notified(note, QAccessible::ObjectShow), 1);
    QCOMPARE(m_program->keyboard().lifted(), tile(u'А'));

    // An arrow key held at a row's end tells it once, and again when it is pressed anew.
    key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), slot(u'1'));
    notifications.clear();
    key(Qt::Key_Left);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Left, true);
    QCOMPARE(spokenName(note), u"начало ряда"_s);
    QCOMPARE(notified(note, QAccessible::ObjectShow), 1);
    key(Qt::Key_Left);
    QCOMPARE(notified(note, QAccessible::ObjectShow), 2);

    // A window that comes up while the tile is carried tells its task, its hint and what is
    // carried, in one note, though Qt tells each of its widgets that it was activated.
    showSecondWindow();
    QWidget *secondNote = second(u"announcement"_s);
    QTRY_VERIFY(notified(secondNote, QAccessible::ObjectShow) > 0);
    QCoreApplication::processEvents();
    QCOMPARE(spokenName(secondNote),
        qobject_cast<QLabel *>(second(u"label1"_s))->text().trimmed()
            + u". Page Down — к клавише без фигуры; набери на ней цифру пальца, слева направо: "
              u"1 — мизинец левой руки, 8 — мизинец правой; Tab — к фигурам и их цифрам; пробел — "
              u"взять и положить; «Проверка» — Tab после букв; F6 — в другое окно; F1 — повторить. "
              u"в руках: А"_s);
    QCOMPARE(notified(secondNote, QAccessible::ObjectShow), 1);
}

void TestAccessibility::targetSaysItsFingerOnly_data()
{
    // By their names, the rows pair shapes that belong on the key with shapes that do not. The
    // expected description names the finger in either case, so nothing is given away about the
    // answer before a check.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("description");

    QTest::newRow("left little finger on its own Ф")
        << Kind::CircleLeft << QChar(u'Ф') << u"мизинец левой руки"_s;
    QTest::newRow("left little finger on П, not its own")
        << Kind::CircleLeft << QChar(u'П') << u"мизинец левой руки"_s;
    QTest::newRow("right shape, wrong hand, on К")
        << Kind::RhombusRight << QChar(u'К') << u"средний палец правой руки"_s;
    QTest::newRow("left middle finger on its own К")
        << Kind::RhombusLeft << QChar(u'К') << u"средний палец левой руки"_s;
}

void TestAccessibility::targetSaysItsFingerOnly()
{
    QFETCH(Kind, kind);
    QFETCH(QChar, key);
    QFETCH(QString, description);

    showSecondWindow();
    QWidget *marked = target(key.unicode());
    const QString before = spokenName(marked);
    m_pointer.drag(Pointer::at(palette(m_program->form2(), kind)), Pointer::at(marked, topStrip));
    // Confirms that the drop reached the board itself. The descriptions checked next would mean
    // little if the shape had landed on another key.
    QCOMPARE(
        m_program->form2()->board().target(keyIndex(key.unicode())).shape, std::optional(kind));
    QCOMPARE(spokenDescription(marked), description);
    // The name stays that of the key whatever shape lies on it; only the description tells of the
    // shape.
    QCOMPARE(spokenName(marked), before);
    QCOMPARE(notified(marked, QAccessible::DescriptionChanged), 1);

    // An empty key dragged onto the marked one clears it.
    m_pointer.drag(Pointer::at(target(u'1'), topStrip), Pointer::at(marked, topStrip));
    QCOMPARE(spokenDescription(marked), u"нет фигуры"_s);
}

void TestAccessibility::secondMessageAfterCheck()
{
    showSecondWindow();
    QAccessibleInterface *shown = message(m_program->form2());
    QCOMPARE(shown->object(), second(u"Label48"_s));
    QCOMPARE(shown->text(QAccessible::Name), QString());

    // Goes to the widget with the focus, which is the check button once the second window is
    // active, so the check runs by keyboard alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(shown->text(QAccessible::Name), Texts::secondRetry);
    QCOMPARE(notified(shown->object(), QAccessible::NameChanged), 1);

    press(second(u"BitBtn1"_s));
    // Waits for the count and not for the text: the same verdict is already shown from the first
    // check, so waiting for the text would succeed before the second click had happened.
    QTRY_COMPARE(notified(shown->object(), QAccessible::NameChanged), 2);
    QCOMPARE(shown->text(QAccessible::Name), Texts::secondRetry);
}

// Makes the QApplication that widgets need and runs the slots. The moc include has to follow the
// class, because the class is declared in this source and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
