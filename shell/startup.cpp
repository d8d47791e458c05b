// SPDX-FileCopyrightText: 2026 The Klaviatura authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/startup.h"

#include "shell/facestart.h"
#include "shell/sessionbus.h"

#include <QGuiApplication>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A line of Qt's kept back while the platform is chosen; the context's strings are Qt's literals.
struct Held
{
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

// Repeated warnings are said once; past this many different ones, each new one is said as it comes.
constexpr qsizetype rememberedWarnings = 256;

struct Messages
{
    std::mutex mutex;
    QtMessageHandler qt = nullptr;
    bool starting = true;
    // Qt says of every platform plugin it could not start that it could not load it, and first,
    // of one that could not connect, which display it could not connect to.
    int pluginsFailed = 0;
    bool xUnreachable = false;
    bool waylandUnreachable = false;
    std::vector<Held> held;
    QSet<QString> said;
};

Messages &messages()
{
    static Messages m;
    return m;
}

bool isCategory(const QMessageLogContext &context, const char *name)
{
    return context.category && std::strcmp(context.category, name) == 0;
}

QString environment(const char *variable)
{
    return QString::fromLocal8Bit(qgetenv(variable));
}

// What the program says when Qt reached no display: the X display, the Wayland socket, or both,
// by name; an empty name is one that was not tried.
QString unreachable(const QString &xDisplay, const QString &waylandSocket)
{
    QString line = QStringLiteral("could not reach ");
    if (!xDisplay.isEmpty())
        line += QStringLiteral("the X display \"%1\"").arg(xDisplay);
    if (!xDisplay.isEmpty() && !waylandSocket.isEmpty())
        line += QStringLiteral(" or ");
    if (!waylandSocket.isEmpty())
        line += QStringLiteral("the Wayland socket \"%1\"").arg(waylandSocket);
    return line;
}

// The Wayland socket that a client of this environment connects to, as libwayland finds it.
QString waylandSocket()
{
    QString name = environment("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    const QString directory = environment("XDG_RUNTIME_DIR");
    if (name.startsWith(u'/') || directory.isEmpty())
        return name;
    return directory + u'/' + name;
}

[[noreturn]] void sayUnreachable(const Messages &m)
{
    const QString line = QStringLiteral("klaviatura: ")
        + unreachable(m.xUnreachable ? environment("DISPLAY") : QString(),
            m.waylandUnreachable ? waylandSocket() : QString())
        + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// What the program says when Qt could not start the platforms it was to try, one at least for
// want of its plugin: Qt's own words of each, in one line, and what would mend it.
[[noreturn]] void sayPluginsFailed(const Messages &m)
{
    QStringList said;
    if (m.xUnreachable || m.waylandUnreachable)
        said.append(unreachable(m.xUnreachable ? environment("DISPLAY") : QString(),
            m.waylandUnreachable ? waylandSocket() : QString()));
    for (const Held &line : m.held)
        if (line.category && std::strcmp(line.category, "qt.qpa.plugin") == 0
            && line.text.startsWith(QLatin1StringView("Could not")))
            said.append(line.text.simplified());
    const QString line = QStringLiteral("klaviatura: ") + said.join(QStringLiteral("; "))
        + QStringLiteral("; Qt's platform plugins are missing or broken: installing the program "
                         "again may mend them\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Messages &m = messages();
    // Held while Qt's handler writes too: a thread that finds a line said must not go on (Qt may
    // end the process next) before the line is out.
    const std::lock_guard lock(m.mutex);
    if (m.starting) {
        // Qt 6's words when a platform cannot reach its display or fails to load; it then takes
        // the next platform of the list, or ends with a fatal message.
        const bool x = isCategory(context, "qt.qpa.xcb")
            && text.startsWith(QLatin1StringView("could not connect to display"));
        const bool wayland = text.startsWith(QLatin1StringView("Failed to create wl_display"));
        // Qt 6.5 and later add a hint of their own on the same category as a platform fails
        // ("xcb-cursor0 or libxcb-cursor0 is needed"), whether that library is there or not:
        // held with the rest, but no platform's failure.
        const bool plugin = isCategory(context, "qt.qpa.plugin");
        const bool failed = plugin
            && (text.startsWith(QLatin1StringView("Could not load the Qt platform plugin"))
                || text.startsWith(QLatin1StringView("Could not find the Qt platform plugin")));
        if (x || wayland || plugin) {
            m.xUnreachable |= x;
            m.waylandUnreachable |= wayland;
            m.pluginsFailed += failed;
            m.held.push_back(
                {type, context.file, context.line, context.function, context.category, text});
            return;
        }
        if (type == QtFatalMsg) {
            // Every platform tried could not reach its display: a missing desktop, not a broken
            // installation, whatever Qt's last line would say.
            const int unreachable = int(m.xUnreachable) + int(m.waylandUnreachable);
            if (unreachable > 0 && unreachable == m.pluginsFailed)
                sayUnreachable(m);
            if (m.pluginsFailed > 0)
                sayPluginsFailed(m);
            for (const Held &line : m.held) {
                const QMessageLogContext held(line.file, line.line, line.function, line.category);
                m.qt(line.type, held, line.text);
            }
        }
    }
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        // A fault that recurs (at each key press, on each thread that finds the display gone) is
        // one fault: it is said once.
        const QString key
            = QLatin1StringView(context.category ? context.category : "") + u'\n' + text;
        if (m.said.contains(key))
            return;
        if (m.said.size() < rememberedWarnings)
            m.said.insert(key);
    }
    m.qt(type, context, text);
}

} // namespace

namespace StartUp {

namespace {

void prepare()
{
    SessionBus::keepFromStartingOne();

    // Qt would otherwise take the GTK 3 theme on GNOME, Xfce, MATE and their kin. What a pupil
    // would miss of the desktop does not come through a theme: the cursor's theme and size, the
    // screen's scale (Xft/DPI and Xcursor settings, or the Wayland output's) and the screen
    // reader are the platform plugin's own; the windows keep their own palette and fonts, and a
    // double click is two presses to them.
    QGuiApplication::setDesktopSettingsAware(false);
    Messages &m = messages();
    m.qt = qInstallMessageHandler(handle);
}

void applicationMade()
{
    Messages &m = messages();
    const std::lock_guard lock(m.mutex);
    m.starting = false;
    m.held.clear();
}

} // namespace

std::unique_ptr<QApplication> makeApplication(int &argc, char **argv)
{
    prepare();
    FaceStart faces;
    auto application = std::make_unique<QApplication>(argc, argv);
    faces.applicationMade();
    applicationMade();
    return application;
}

} // namespace StartUp
