// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "elements.h"
#include "letters/unit1.h"
#include "pointer.h"
#include "shell/program.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <memory>
#include <numeric>

using namespace Qt::StringLiterals;

// A pupil who does everything at once: presses, double clicks, moves and releases both buttons
// anywhere on the screen, presses Esc, Space, Enter and Tab, resizes and minimises the windows,
// closes the second one and opens it again. After every event the board must still be one that
// a pupil could have made, and no drag may outlive the button that held it.
class TestAbuse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after each data row, also when the row failed, so the windows never outlive their row.
    void cleanup();
    void randomInput_data();
    void randomInput();

private:
    enum class Action {
        PressLeft,
        ReleaseLeft,
        PressRight,
        ReleaseRight,
        DoubleClick,
        Move,
        RightDrag, // a drag of a tile or shape onto its right key, so that boards get solved
        Key,
        Resize,
        Minimise,
        CloseSecond,
        PressNext,
        PressCheck,
    };

    // Mostly the pointer's own doings, and every so often a right drag, so that the boards fill up.
    struct Choice
    {
        Action action;
        // A share of the sum of all the weights, which is 76: Move with 20 comes up about once in
        // four events, Minimise with 1 about once in 76.
        int weight;
        const char *name;
    };
    static constexpr std::array<Choice, 13> actions = {{
        {Action::PressLeft, 10, "left press"},
        {Action::ReleaseLeft, 10, "left release"},
        {Action::PressRight, 4, "right press"},
        {Action::ReleaseRight, 4, "right release"},
        {Action::DoubleClick, 3, "double click"},
        {Action::Move, 20, "move"},
        {Action::RightDrag, 12, "drag onto the right key"},
        {Action::Key, 4, "key"},
        {Action::Resize, 2, "resize"},
        {Action::Minimise, 1, "minimise or restore"},
        {Action::CloseSecond, 1, "close the second window"},
        {Action::PressNext, 2, "click \"Далее\""},
        {Action::PressCheck, 3, "click a check button"},
    }};

    void act(QRandomGenerator &random);
    QPoint somewhere(QRandomGenerator &random) const;
    QString violation() const;

    std::unique_ptr<Program> m_program;
    Pointer m_pointer;
    // Borrowed pointers into the windows of m_program, so the list holds only as long as that
    // program does.
    QList<QWidget *> m_spots; // elements worth aiming at
    // Set by violation() at the first praise and never taken back, even when the board is spoiled
    // later.
    bool m_firstSolved = false;
    bool m_secondSolved = false;
    int m_drops = 0;
    int m_refused = 0;
    QString m_lastEvent;
};

// Asking for form2() here makes the second window at once, though still hidden, so that its
// elements can be collected along with the first one's. Elements without a name are left out.
void TestAbuse::init()
{
    m_program = std::make_unique<Program>();
    QVERIFY(QTest::qWaitForWindowExposed(m_program->form1()));
    m_program->form2()->move(960, 60);
    for (QWidget *form :
        {static_cast<QWidget *>(m_program->form1()), static_cast<QWidget *>(m_program->form2())})
        for (QWidget *child : form->findChildren<QWidget *>())
            if (!child->objectName().isEmpty())
                m_spots.append(child);
}

void TestAbuse::cleanup()
{
    m_program.reset();
    m_spots.clear();
}

void TestAbuse::randomInput_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("events");

    bool ok = false;
    // Unset, or not a number that fits an int, the variable leaves ok false and the fixed seed is
    // used, so a plain run draws the same numbers each time.
    const quint32 seed = qEnvironmentVariableIntValue("KLAVIATURA_SEED", &ok);
    if (ok)
        QTest::newRow("replay") << seed << 100'000;
    else
        QTest::newRow("seed 20261222") << quint32(20261222) << 100'000;
}

void TestAbuse::randomInput()
{
    QFETCH(quint32, seed);
    QFETCH(int, events);

    // Connected anew for each row, since init() makes a new drag layer; both branches of the
    // conditional are ints, so the increment lands in the counter itself.
    connect(&m_program->drag(), &DragLayer::dragFinished, this,
        [this](QWidget *, QWidget *, bool dropped) { ++(dropped ? m_drops : m_refused); });

    // The one source of chance for the whole run. Adding, removing or reordering a draw anywhere
    // below changes all that follows, and an old seed then no longer replays the same events.
    QRandomGenerator random(seed);
    for (int event = 0; event < events; ++event) {
        act(random);
        const QString broken = violation();
        // The two texts go in with a single arg() call, so that a percent sign in one of them is
        // not taken for a place to fill.
        if (!broken.isEmpty())
            QFAIL(
                qPrintable(u"seed %1, event %2 (%3): %4; replay with KLAVIATURA_SEED=%1"_s.arg(seed)
                               .arg(event)
                               .arg(m_lastEvent, broken)));
    }
    // Let go of everything: nothing of the drag may be left behind.
    m_pointer.release(m_pointer.pos(), Qt::LeftButton);
    // A release of a button that is not held does nothing, so both can be let go without asking
    // which is down.
    m_pointer.release(m_pointer.pos(), Qt::RightButton);
    QCOMPARE(m_program->drag().isDragging(), false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    // The run went where a pupil goes: it dropped, was refused, and solved both tasks.
    qInfo("%d events: %d drops, %d drags with no effect", events, m_drops, m_refused);
    // Without these a run whose events all missed the windows would pass, having tested nothing.
    QVERIFY(m_drops > 0 && m_refused > 0);
    QVERIFY(m_firstSolved);
    QVERIFY(m_secondSolved);
}

QPoint TestAbuse::somewhere(QRandomGenerator &random) const
{
    // One point in four is taken from anywhere, x from -50 to 1949 and y from -50 to 1129, so some
    // presses reach no window; the others fall on a named element, hidden or not.
    if (random.bounded(4) == 0)
        return {random.bounded(-50, 1950), random.bounded(-50, 1130)};
    QWidget *spot = m_spots.at(random.bounded(int(m_spots.size())));
    // bounded() needs a limit of at least 1, and an element may have no width or height; it then
    // gives the offset 0.
    const QSize size = spot->size().expandedTo({1, 1});
    return spot->mapToGlobal(QPoint(random.bounded(size.width()), random.bounded(size.height())));
}

void TestAbuse::act(QRandomGenerator &random)
{
    TForm1 *form1 = m_program->form1();
    TForm2 *form2 = m_program->form2();
    // Draws from 0 to 75 and walks the table, taking off each weight passed. A draw of 25 leaves
    // 15, 5 and 1 after the first three entries, and 1 is below the next weight of 4: a right
    // release. The draw is below the sum, so the walk ends inside the table.
    int pick = random.bounded(std::accumulate(actions.begin(), actions.end(), 0,
        [](int sum, const Choice &choice) { return sum + choice.weight; }));
    const Choice *chosen = actions.data();
    while (pick >= chosen->weight)
        pick -= (chosen++)->weight;
    const Action action = chosen->action;
    const QPoint at = somewhere(random);
    // Noted before the event is sent, for the failure message. The point is drawn for every
    // action, but only the plain pointer actions use it; drags and button clicks aim elsewhere.
    m_lastEvent = u"%1 at %2,%3"_s.arg(QLatin1StringView(chosen->name)).arg(at.x()).arg(at.y());

    switch (action) {
    case Action::PressLeft:
        m_pointer.press(at);
        break;
    case Action::ReleaseLeft:
        m_pointer.release(at);
        break;
    case Action::PressRight:
        m_pointer.press(at, Qt::RightButton);
        break;
    case Action::ReleaseRight:
        m_pointer.release(at, Qt::RightButton);
        break;
    case Action::DoubleClick:
        m_pointer.doubleClick(at);
        break;
    case Action::Move:
        m_pointer.moveTo(at);
        break;
    case Action::RightDrag: {
        // A press of a button already held is ignored, and a held button keeps the pointer with
        // its window, so the drag has to start with both up.
        m_pointer.release(m_pointer.pos(), Qt::RightButton);
        m_pointer.release(m_pointer.pos(), Qt::LeftButton);
        const Keyboard::Key &key = Keyboard::keys[random.bounded(Keyboard::keyCount)];
        if (random.bounded(2) == 0) {
            m_pointer.drag(
                Pointer::at(tile(form1, key.character)), Pointer::at(slot(form1, key.character)));
        } else if (form2->isVisible()) {
            m_pointer.drag(Pointer::at(palette(form2, ZoneBoard::expected(key))),
                Pointer::at(target(form2, key.character), {24, 4}));
        }
        break;
    }
    case Action::Key: {
        constexpr Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab};
        QWindow *window = QGuiApplication::focusWindow();
        // No window of the program may have the focus, for instance after it was minimised; the
        // key then goes to the first window.
        if (!window)
            window = form1->windowHandle();
        QTest::keyClick(window, keys[random.bounded(4)]);
        break;
    }
    case Action::Resize: {
        // The cast gives both branches one type, as the two form classes do not convert to each
        // other.
        QWidget *form = random.bounded(2) ? static_cast<QWidget *>(form1) : form2;
        form->resize(random.bounded(120, 1100), random.bounded(80, 700));
        break;
    }
    case Action::Minimise: {
        QWidget *form = random.bounded(2) ? static_cast<QWidget *>(form1) : form2;
        // showMinimized() would also bring a hidden window up, so a second window that is closed
        // and not minimised is left alone.
        if (form->isMinimized())
            form->showNormal();
        else if (form->isVisible())
            form->showMinimized();
        break;
    }
    case Action::CloseSecond:
        // This may only hide the window, not delete it: m_spots and violation() go on using its
        // widgets.
        form2->close();
        break;
    case Action::PressNext:
    case Action::PressCheck: {
        const QString name = action == Action::PressNext ? u"BitBtn2"_s
            : random.bounded(2)                          ? u"SpeedButton1"_s
                                                         : u"BitBtn1"_s;
        QWidget *button = form1->findChild<QWidget *>(name);
        if (!button)
            button = form2->findChild<QWidget *>(name);
        // With a button down the release would end the hold of an earlier press instead of
        // finishing a click. A disabled button is clicked all the same.
        if (button && button->isVisible() && m_pointer.held() == Qt::NoButton) {
            m_pointer.press(Pointer::at(button));
            m_pointer.release(Pointer::at(button));
        }
        break;
    }
    }
}

// Compares what the windows show with what their boards hold, and returns the first difference in
// words, or an empty string when all is in order.
QString TestAbuse::violation() const
{
    TForm1 *form1 = m_program->form1();
    TForm2 *form2 = m_program->form2();

    for (const Keyboard::Key &key : Keyboard::keys) {
        // The leading colons reach the helper function, which the variable of the same name hides
        // from its own initialiser.
        const QLabel *slot = ::slot(form1, key.character);
        const QString caption = slot->text();
        const bool known = caption.isEmpty()
            || (caption.size() == 1 && Keyboard::keyForCharacter(caption.at(0).unicode()));
        if (!known || caption != form1->board().slot(Keyboard::indexOf(key)).caption)
            return u"slot %1 holds \"%2\""_s.arg(slot->objectName(), caption);

        const PictureBox *target = ::target(form2, key.character);
        const ZoneBoard::Target &state = form2->board().target(Keyboard::indexOf(key));
        // The cache keys tell whether two images share the same data, not whether their pixels
        // look alike: the target must hold the palette's own picture. An empty target is compared
        // with a null image.
        const QImage expected = state.shape ? palette(form2, *state.shape)->picture() : QImage();
        if (target->picture().cacheKey() != expected.cacheKey()
            || target->toolTip() != state.tooltip())
            return u"target %1 shows another picture than its code %2"_s.arg(
                target->objectName(), state.code());
    }

    const QString message1 = form1->findChild<QLabel *>(u"Label94"_s)->text();
    if (message1 == Texts::firstPraise)
        const_cast<TestAbuse *>(this)->m_firstSolved = true;
    else if (!message1.isEmpty() && message1 != Texts::firstRetry)
        return u"first message \"%1\""_s.arg(message1);
    const QString message2 = form2->findChild<QLabel *>(u"Label48"_s)->text();
    if (message2 == Texts::secondPraise)
        const_cast<TestAbuse *>(this)->m_secondSolved = true;
    else if (!message2.isEmpty() && message2 != Texts::secondRetry)
        return u"second message \"%1\""_s.arg(message2);
    // Has to come after the first message is read, since the praise that allows the button may
    // have appeared with this very event.
    if (form1->findChild<QWidget *>(u"BitBtn2"_s)->isEnabled() != m_firstSolved)
        return u"\"Далее\" enabled without a successful check, or disabled after one"_s;

    // Checked one way only: a held button without a drag is fine, as after a press on bare ground.
    const bool held = m_pointer.held() & Qt::LeftButton;
    if (!held && m_program->drag().isDragging())
        return u"a drag outlives its button"_s;
    if (!m_program->drag().isDragging() && QGuiApplication::overrideCursor())
        return u"an override cursor outlives its drag"_s;
    // Asked in the middle of a drag too, so dragging has to do without grabMouse() and
    // grabKeyboard().
    if (QWidget::mouseGrabber() || QWidget::keyboardGrabber())
        return u"a grab is left behind"_s;
    return {};
}

QTEST_MAIN(TestAbuse)
#include "tst_abuse.moc"
