// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/platformchoice.h"

#include <QMap>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Variables = QMap<QString, QString>;

// Hands the choice its variables from a map rather than from the process environment, so a row
// states the values that choose() is given.
PlatformChoice::Choice chooseIn(const Variables &variables)
{
    return PlatformChoice::choose([&variables](const char *variable) {
        // QMap::value() gives an empty string for a key it does not hold, so a variable left out
        // of a row and one set to nothing look the same to choose().
        return variables.value(QString::fromLatin1(variable)).toStdString();
    });
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace that holds the alias.
Q_DECLARE_METATYPE(Variables)

class TestPlatformChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once for each row added by its namesake ending in _data, so the two
    // names must change together.
    void entries_data();
    void entries();
    void chosen_data();
    void chosen();
    void refused_data();
    void refused();
};

// The last two columns run in parallel: the plugin at an index belongs to the entry at that index,
// so both lists in a row need the same length.
void TestPlatformChoice::entries_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("plugins");
    QTest::newRow("none") << u""_s << QStringList() << QStringList();
    QTest::newRow("only separators") << u";;"_s << QStringList() << QStringList();
    QTest::newRow("one") << u"xcb"_s << QStringList {u"xcb"_s} << QStringList {u"xcb"_s};
    // Split at its semicolons this gives xcb, nothing, wayland and nothing; the empty pieces are
    // dropped and the order is kept.
    QTest::newRow("two, an empty one between")
        << u"xcb;;wayland;"_s << QStringList {u"xcb"_s, u"wayland"_s}
        << QStringList {u"xcb"_s, u"wayland"_s};
    // A semicolon separates even inside an option's value: the path /a;b.json is cut in two, and
    // b.json, which has no colon, counts as a plugin name of its own.
    QTest::newRow("options kept with their plugin")
        << u"offscreen:configfile=/a;b.json"_s
        << QStringList {u"offscreen:configfile=/a"_s, u"b.json"_s}
        << QStringList {u"offscreen"_s, u"b.json"_s};
    // A comma does not separate entries, and the plugin is what stands before the colon.
    QTest::newRow("windows with options")
        << u"windows:darkmode=0,fontengine=freetype"_s
        << QStringList {u"windows:darkmode=0,fontengine=freetype"_s} << QStringList {u"windows"_s};
}

void TestPlatformChoice::entries()
{
    QFETCH(QString, list);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, plugins);
    QStringList found;
    QStringList foundPlugins;
    for (const std::string &entry : PlatformChoice::entries(list.toStdString())) {
        found.append(QString::fromStdString(entry));
        // The std::string is a copy made while the entry is alive, so this holds even if
        // pluginOf() returns a view into it.
        foundPlugins.append(QString::fromStdString(std::string(PlatformChoice::pluginOf(entry))));
    }
    // Whole lists are compared, so a missing, extra or reordered entry fails too.
    QCOMPARE(found, entries);
    QCOMPARE(foundPlugins, plugins);
}

// Environments the program runs in, and the platforms Qt is then to try.
void TestPlatformChoice::chosen_data()
{
    QTest::addColumn<Variables>("environment");
    QTest::addColumn<QString>("platforms");
#ifdef Q_OS_WIN
    QTest::newRow("nothing set") << Variables() << u"windows"_s;
    QTest::newRow("windows") << Variables {{u"QT_QPA_PLATFORM"_s, u"windows"_s}} << u"windows"_s;
    QTest::newRow("windows with options")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"windows:darkmode=0"_s}} << u"windows:darkmode=0"_s;
    QTest::newRow("offscreen, for the tests")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"offscreen:configfile=C:/o.json"_s}}
        << u"offscreen:configfile=C:/o.json"_s;
    QTest::newRow("an X display is no matter")
        << Variables {{u"DISPLAY"_s, u":0"_s}} << u"windows"_s;
#else
    const Variables runtime {{u"XDG_RUNTIME_DIR"_s, u"/run/user/1000"_s}};
    // Takes the row's variables by value and adds the runtime directory, replacing one the row
    // might set itself. Rows about a missing directory use plain Variables instead.
    const auto with = [&runtime](Variables variables) {
        for (auto it = runtime.begin(); it != runtime.end(); ++it)
            variables.insert(it.key(), it.value());
        return variables;
    };
    // Wayland stays as the second choice though WAYLAND_DISPLAY is unset, because the runtime
    // directory is known.
    QTest::newRow("X11 desktop") << with({{u"DISPLAY"_s, u":0"_s}}) << u"xcb;wayland"_s;
    QTest::newRow("X11 and Wayland (XWayland)")
        << with({{u"DISPLAY"_s, u":0"_s}, {u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}})
        << u"xcb;wayland"_s;
    QTest::newRow("Wayland alone")
        << with({{u"WAYLAND_DISPLAY"_s, u"wayland-1"_s}}) << u"wayland"_s;
    QTest::newRow("Wayland by a path, no runtime directory")
        << Variables {{u"WAYLAND_DISPLAY"_s, u"/tmp/w/wayland-1"_s}} << u"wayland"_s;
    // WAYLAND_SOCKET holds the number of an already open descriptor, so the relative name
    // wayland-0 need not be looked up in a directory.
    QTest::newRow("Wayland by a socket handed over, no runtime directory")
        << Variables {{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}, {u"WAYLAND_SOCKET"_s, u"5"_s}}
        << u"wayland"_s;
    QTest::newRow("X11 with no runtime directory: Wayland passed over")
        << Variables {{u"DISPLAY"_s, u":0"_s}} << u"xcb"_s;
    // The runtime directory would allow Wayland as well, but an explicit choice is not widened.
    QTest::newRow("xcb chosen") << with({{u"DISPLAY"_s, u":0"_s}, {u"QT_QPA_PLATFORM"_s, u"xcb"_s}})
                                << u"xcb"_s;
    QTest::newRow("wayland chosen on an X11 desktop")
        << with({{u"DISPLAY"_s, u":0"_s}, {u"QT_QPA_PLATFORM"_s, u"wayland"_s}}) << u"wayland"_s;
    QTest::newRow("wayland-egl chosen")
        << with({{u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}, {u"QT_QPA_PLATFORM"_s, u"wayland-egl"_s}})
        << u"wayland-egl"_s;
    // An entry that is supported but out of reach is skipped as long as another one is left.
    QTest::newRow("a list chosen, xcb passed over without DISPLAY")
        << with({{u"QT_QPA_PLATFORM"_s, u"xcb;wayland"_s}}) << u"wayland"_s;
    QTest::newRow("offscreen with its options, for the tests")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"offscreen:configfile=/t/o.json"_s}}
        << u"offscreen:configfile=/t/o.json"_s;
    // The list has no entries, so the default order applies.
    QTest::newRow("only separators: as unset")
        << with({{u"QT_QPA_PLATFORM"_s, u";"_s}, {u"DISPLAY"_s, u":1"_s}}) << u"xcb;wayland"_s;
#endif
}

void TestPlatformChoice::chosen()
{
    QFETCH(Variables, environment);
    QFETCH(QString, platforms);
    const PlatformChoice::Choice choice = chooseIn(environment);
    // Checked first, so that an unexpected refusal shows its own text in the failure.
    QCOMPARE(QString::fromStdString(choice.refusal), QString());
    QCOMPARE(QString::fromStdString(choice.platforms), platforms);
    // The widgets look as on Linux, where Qt's own style is Fusion: elsewhere the program names it.
#ifdef Q_OS_WIN
    QCOMPARE(QString::fromStdString(choice.style), u"fusion"_s);
#else
    QCOMPARE(QString::fromStdString(choice.style), QString());
#endif
}

// Environments where no platform can show the windows: one line, which names what was asked for
// and what would work.
void TestPlatformChoice::refused_data()
{
    QTest::addColumn<Variables>("environment");
    QTest::addColumn<QString>("named");
#ifdef Q_OS_WIN
    for (const QString &platform : {u"xcb"_s, u"minimal"_s, u"direct2d"_s, u"bogus"_s})
        QTest::addRow("%s", qPrintable(platform))
            << Variables {{u"QT_QPA_PLATFORM"_s, platform}} << u"\"%1\""_s.arg(platform);
    QTest::newRow("one bad among good")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"windows;bogus"_s}} << u"\"bogus\""_s;
#else
    // DISPLAY is set, so a missing display cannot be the reason for the refusal.
    for (const QString &platform : {u"bogus"_s, u"eglfs"_s, u"linuxfb"_s, u"minimal"_s,
             u"minimalegl"_s, u"vnc"_s, u"vkkhrdisplay"_s, u"windows"_s})
        QTest::addRow("%s", qPrintable(platform)) << Variables {{u"QT_QPA_PLATFORM"_s, platform},
            {u"DISPLAY"_s, u":0"_s}} << u"\"%1\""_s.arg(platform);
    // The expected text has its closing quote right after linuxfb, so a message that kept the
    // options would fail.
    QTest::newRow("linuxfb with options")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"linuxfb:fb=/dev/fb0"_s}} << u"\"linuxfb\""_s;
    // An unsupported entry refuses the whole list, even though xcb could be reached here.
    QTest::newRow("one bad among good") << Variables {{u"QT_QPA_PLATFORM"_s, u"xcb;minimal"_s},
        {u"DISPLAY"_s, u":0"_s}} << u"\"minimal\""_s;
    // A runtime directory alone does not count as a desktop when no platform is asked for.
    QTest::newRow("no desktop") << Variables {{u"XDG_RUNTIME_DIR"_s, u"/run/user/1000"_s}}
                                << u"neither DISPLAY nor WAYLAND_DISPLAY"_s;
    QTest::newRow("empty DISPLAY is none")
        << Variables {{u"DISPLAY"_s, u""_s}} << u"neither DISPLAY nor WAYLAND_DISPLAY"_s;
    QTest::newRow("xcb without DISPLAY")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"xcb"_s}, {u"WAYLAND_DISPLAY"_s, u"wayland-0"_s}}
        << u"xcb, and DISPLAY names no X display"_s;
    // WAYLAND_DISPLAY is unset, yet the message has to name wayland-0, the socket Wayland uses by
    // default.
    QTest::newRow("wayland without a runtime directory")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"wayland"_s}, {u"DISPLAY"_s, u":0"_s}}
        << u"\"wayland-0\" lies in the runtime directory, and XDG_RUNTIME_DIR names none"_s;
    QTest::newRow("Wayland desktop without a runtime directory") << Variables {
        {u"WAYLAND_DISPLAY"_s, u"wayland-1"_s}} << u"\"wayland-1\" lies in the runtime directory"_s;
    QTest::newRow("a list of which neither reaches")
        << Variables {{u"QT_QPA_PLATFORM"_s, u"xcb;wayland"_s}}
        << u"DISPLAY names no X display; the Wayland socket"_s;
#endif
}

void TestPlatformChoice::refused()
{
    QFETCH(Variables, environment);
    QFETCH(QString, named);
    const PlatformChoice::Choice choice = chooseIn(environment);
    const QString line = QString::fromStdString(choice.refusal);
    // A refusal leaves no platforms, just as a choice in chosen() leaves no refusal.
    QCOMPARE(QString::fromStdString(choice.platforms), QString());
    QVERIFY2(line.contains(named), qPrintable(line));
    QVERIFY2(!line.contains(u'\n'), qPrintable(line));
    // What would work is said too.
#ifdef Q_OS_WIN
    QVERIFY2(line.contains(u"QT_QPA_PLATFORM unset"), qPrintable(line));
#else
    QVERIFY2(line.contains(u"X11 or Wayland desktop"), qPrintable(line));
#endif
}

// No application object is made, so no platform plugin is loaded and the rows need no display.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
