// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "letters/unit1.h"
#include "pictures/pictures.h"
#include "shell/program.h"
#include "widgets/picturebox.h"
#include "zones/unit2.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Both windows and the program carry the pictures and icons they are meant to.
class TestWindowPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so no row sees windows that an earlier
    // one has used.
    void init() { m_program = std::make_unique<Program>(); }
    // Without this reset, init() would build the next Program while the old one was still alive,
    // since the assignment destroys the old one last.
    void cleanup() { m_program.reset(); }

    void pictures_data();
    void pictures();
    void icons();

private:
    std::unique_ptr<Program> m_program;
};

// QtTest calls this before init(), when m_program is empty, so a row names its window by number
// and leaves the lookup to pictures().
void TestWindowPictures::pictures_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("seeThrough");
    QTest::addRow("first window's background")
        << 1 << u"Image1"_s << Pictures::background() << false;
    QTest::addRow("second window's background")
        << 2 << u"Image1"_s << Pictures::background() << false;
    QTest::addRow("second window's hands") << 2 << u"Image11"_s << Pictures::hands() << true;
}

void TestWindowPictures::pictures()
{
    QFETCH(int, window);
    QFETCH(QString, name);
    QFETCH(QImage, expected);
    QFETCH(bool, seeThrough);

    // The two form types share no common pointer type for ?:, hence the cast on one side. Any
    // number but 1 picks the second window.
    QWidget *form = window == 1 ? static_cast<QWidget *>(m_program->form1()) : m_program->form2();
    // Null if no PictureBox of that name exists.
    auto *box = form->findChild<PictureBox *>(name);
    QVERIFY(box);
    QCOMPARE(box->picture(), expected);
    QCOMPARE(box->isSeeThrough(), seeThrough);
}

void TestWindowPictures::icons()
{
    for (QWidget *form :
        {static_cast<QWidget *>(m_program->form1()), static_cast<QWidget *>(m_program->form2())}) {
        // QIcon has no comparison of its own, so both icons are drawn at one size and compared by
        // their pixels.
        const QImage shown = form->windowIcon().pixmap(64, 64).toImage();
        QCOMPARE(shown, Pictures::windowIcon().pixmap(64, 64).toImage());
    }
    QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(),
        Pictures::applicationIcon().pixmap(32, 32).toImage());
    // The desktop entry, named by the build, lends the program's windows its icon on the task bar.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(KLAVIATURA_ID));
}

QTEST_MAIN(TestWindowPictures)
#include "tst_windowpictures.moc"
