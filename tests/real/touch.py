#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Both exercises played by a finger alone, under KWin, with real touches.

There is no touch screen here: KWin's Wayland compositor, nested on the test's own Xvfb through its
X11 windowed backend, takes touches from any Wayland client over its fake input protocol
(org_kde_kwin_fake_input) and runs them through its own input path, gestures, activation and drag
and drop included. The program gets real wl_touch events natively and XI 2.2 touch events through
KWin's Xwayland. The client that sends them, fake_touch.c beside this script, is built here from
the protocol's description in plasma-wayland-protocols. KWin tells where the windows are, and moves
them, through its scripting over a private D-Bus session; screenshots of the Xvfb are KWin's output.

native: the program on KWin's Wayland socket alone; xwayland: on KWin's Xwayland, through xcb.
SCALE (1 or 2) is the output's scale: the windows, the touches and the places here are in KWin's
logical pixels, the screenshots in the output's.

Played by a finger: every letter of the first exercise dragged to its key, with the carried letter
seen above the fingertip and its key framed while it is held there, one letter after a long press,
one while a second finger drags another letter (which does nothing), taps on «Проверка» and
«Далее», every shape of the second exercise; then a letter of the second window dragged onto a key
of the first while the mouse pointer rests on the first window, and a drag that the system
cancels (a third finger, which KWin takes for a gesture) dropping nothing.

Usage: touch.py PROGRAM native|xwayland [SCALE]
"""

import itertools
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import Failure, check, wait_for  # noqa: E402

OUTPUT = (1600, 1000)
SOCKET = "wayland-klaviatura"
PROTOCOL = "/usr/share/plasma-wayland-protocols/fake-input.xml"
FIRST_CLIENT = (890, 516)
SECOND_CLIENT = (891, 529)
# The carried piece's frame round the key that would take it (the keyboard's focus colour).
MARK = (0xA0, 0x00, 0x6E)
NAVY = (0x00, 0x00, 0x80)


def build_fake_touch(into):
    """The fake input client, compiled with the protocol's C binding made by wayland-scanner."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_touch.c")
    header = os.path.join(into, "fake-input-client-protocol.h")
    code = os.path.join(into, "fake-input-protocol.c")
    subprocess.run(["wayland-scanner", "client-header", PROTOCOL, header], check=True)
    subprocess.run(["wayland-scanner", "private-code", PROTOCOL, code], check=True)
    binary = os.path.join(into, "fake_touch")
    subprocess.run(["cc", "-O1", "-I", into, "-o", binary, source, code, "-lwayland-client", "-lm"],
                   check=True)
    return binary


def own_x_display():
    """The lock file and both listening sockets (the file's and the abstract one) of an X display
    number no one holds, as kwin_wayland_wrapper makes them for KWin's Xwayland: the number and the
    sockets, which stay open for Xwayland to take."""
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    for number in range(400, 600):
        lock = "/tmp/.X%d-lock" % number
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        path = "/tmp/.X11-unix/X%d" % number
        try:
            abstract = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            abstract.bind("\0" + path)
            filed = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            if os.path.exists(path):
                os.unlink(path)
            filed.bind(path)
        except OSError:
            os.unlink(lock)
            continue
        for s in (abstract, filed):
            s.listen(16)
            s.set_inheritable(True)
        return number, [abstract, filed], [lock, path]
    raise Failure("no free X display number for KWin's Xwayland")


def output_config(output, scale):
    """KWin 6's settings for its one output of the X11 windowed backend, X11-0: output logical
    pixels at scale. KWin 6 makes the output as large as --width and --height at --scale say, but
    then gives it the scale it chooses itself (1 for a screen of no known physical size) unless
    its settings name one; KWin 5 takes --scale and reads no such file."""
    mode = {"width": output[0] * scale, "height": output[1] * scale, "refreshRate": 60000}
    return [
        {"name": "outputs", "data": [{"connectorName": "X11-0", "mode": mode, "scale": scale}]},
        {"name": "setups", "data": [{"lidClosed": False, "outputs": [
            {"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]},
    ]


# What the test says when it cannot judge this KWin (CTest's SKIP_RETURN_CODE for it).
SKIPPED = 77
# A line of libwayland's trace: its time stamp in milliseconds or, from libwayland 1.26 on, the
# time of day.
TRACE = re.compile(r"^\[[\d.: ]+\] ")

# KWin's script for its windows: windowList() where KWin has it (KWin 6), clientList() before.
WINDOWS = ("var cs = workspace.windowList ? workspace.windowList() : workspace.clientList();")


class Shot:
    """A screenshot of KWin's output, read in KWin's logical pixels."""

    def __init__(self, env, scale):
        self.screen = rw.Screen(env)
        self.scale = scale

    def pixel(self, x, y):
        return self.screen.pixel(int(x * self.scale), int(y * self.scale))

    def crop(self, x, y, w, h):
        k = self.scale
        return self.screen.crop(int(x * k), int(y * k), int(w * k), int(h * k))

    def count(self, rect, wanted, before=None):
        """Pixels of rect (output pixels within the logical rect) that wanted(pixel) holds for, and
        that it did not hold for in before."""
        x, y, w, h = (int(v * self.scale) for v in rect)
        found = 0
        for py in range(y, y + h):
            for px in range(x, x + w):
                if wanted(self.screen.pixel(px, py)) and not (
                        before and wanted(before.screen.pixel(px, py))):
                    found += 1
        return found

    def rightmost(self, rect, wanted, before):
        """The right edge, in logical pixels, of what wanted holds for in rect and did not in
        before; 0 where there is none."""
        x, y, w, h = (int(v * self.scale) for v in rect)
        for px in range(x + w - 1, x - 1, -1):
            for py in range(y, y + h):
                if wanted(self.screen.pixel(px, py)) and not wanted(before.screen.pixel(px, py)):
                    return (px + 1) / self.scale
        return 0


class KWin(rw.Session):
    def start_kwin(self, xwayland, scale, output=OUTPUT):
        """KWin's output is output, in logical pixels, at scale."""
        self.scale = scale
        self.output = output
        self.start_x((output[0] * scale, output[1] * scale))
        runtime = self.runtime.name
        os.chmod(runtime, 0o700)
        self.tools = tempfile.mkdtemp(prefix="touch-", dir=runtime)
        self.fake_touch = build_fake_touch(self.tools)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        # The installed KWin carries a file capability (cap_sys_resource) that a container's
        # bounding set may lack, and then cannot be executed; a copy has none.
        kwin = os.path.join(self.tools, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        argv = [kwin, "--x11-display", self.env["DISPLAY"], "--width", str(output[0]),
                "--height", str(output[1]), "--scale", str(scale), "--socket", SOCKET,
                "--no-lockscreen"]
        self.cleanup = []
        sockets = []
        if xwayland:
            number, sockets, self.cleanup = own_x_display()
            argv += ["--xwayland", "--xwayland-display", ":%d" % number]
            for s in sockets:
                argv += ["--xwayland-fd", str(s.fileno())]
        self.log = os.path.join(runtime, "kwin.log")
        # KWin keeps its settings, and from KWin 6 on each output's mode and scale, where it was
        # told last: in a folder of the test's own, it starts from the scale it is given.
        config = os.path.join(runtime, "kwin-config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kwinoutputconfig.json"), "w") as f:
            json.dump(output_config(output, scale), f)
        env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", QT_QPA_PLATFORM="xcb",
                   QT_LOGGING_RULES="kwin_scripting=true", XDG_CONFIG_HOME=config)
        if xwayland:
            # KWin's Xwayland, found on the PATH, is this one, which writes libwayland's trace of
            # what KWin tells it. Xwayland holds the trace back in a buffer until it ends, and the
            # runtime folder goes with the session: the trace has a folder of its own.
            self.traces = tempfile.TemporaryDirectory(prefix="touch-trace-")
            self.xwayland_trace = os.path.join(self.traces.name, "xwayland.log")
            wrapper = os.path.join(self.tools, "Xwayland")
            with open(wrapper, "w") as f:
                f.write('#!/bin/sh\nWAYLAND_DEBUG=client exec "%s" "$@" 2>>"%s"\n'
                        % (shutil.which("Xwayland"), self.xwayland_trace))
            os.chmod(wrapper, 0o755)
            env["PATH"] = self.tools + os.pathsep + env["PATH"]
        self.children.append(subprocess.Popen(
            argv, env=env, stdin=subprocess.DEVNULL, stdout=open(self.log, "w"),
            stderr=subprocess.STDOUT, pass_fds=[s.fileno() for s in sockets]))
        for s in sockets:
            s.close()
        wait_for(lambda: os.path.exists(os.path.join(runtime, SOCKET)), "KWin's socket", 30)
        self.app_env = dict(self.env, WAYLAND_DISPLAY=SOCKET)
        if xwayland:
            self.app_env["DISPLAY"] = ":%d" % number
            self.app_env["QT_QPA_PLATFORM"] = "xcb"
            self.scale_x_programs(scale)
        else:
            del self.app_env["DISPLAY"]
            self.app_env["QT_QPA_PLATFORM"] = "wayland"
        self.finger = subprocess.Popen([self.fake_touch], env=self.app_env,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.children.append(self.finger)
        self.touch("pointer", output[0] - 2, output[1] - 2)
        area = self.screen_area()
        check(area == (0, 0, *output), "KWin's screen is %dx%d logical pixels at %d00 %%, got %s"
              % (*output, scale, area))

    def scale_x_programs(self, scale):
        """KWin 5 scales what programs on its Xwayland draw, as they would draw it at 100 %; KWin
        6 gives them an X screen in the output's own pixels to scale themselves, and the desktop
        session (Plasma's) tells them by how much through Xft.dpi. The test tells them as it does."""
        root = wait_for(lambda: re.search(rb"Width: (\d+)", subprocess.run(
            ["xwininfo", "-root"], env=self.app_env, capture_output=True).stdout),
            "KWin's Xwayland to start")
        if scale != 1 and int(root.group(1)) == self.output[0] * scale:
            subprocess.run(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                            "RESOURCE_MANAGER", "Xft.dpi:\t%d\n" % (96 * scale)],
                           env=self.app_env, check=True)

    def stop(self):
        super().stop()
        for path in getattr(self, "cleanup", []):
            if os.path.exists(path):
                os.unlink(path)

    def touch(self, *command):
        """One command of fake_touch's, once KWin has had it."""
        self.finger.stdin.write(" ".join(str(round(c) if isinstance(c, float) else c)
                                         for c in command) + "\n")
        self.finger.stdin.flush()
        answer = self.finger.stdout.readline()
        if answer.strip() != "ok":
            raise Failure("fake_touch did not take %s" % (command,))

    def script(self, text):
        """Runs a KWin script; what it prints comes out in KWin's log."""
        path = os.path.join(self.tools, "script%d.js" % time.monotonic_ns())
        with open(path, "w") as f:
            f.write(text)
        dbus = ["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting"]
        self.run(dbus + ["org.kde.kwin.Scripting.loadScript", "string:" + path])
        self.run(dbus + ["org.kde.kwin.Scripting.start"])

    def frames(self):
        """Each of the program's windows on the screen, by title: its frame's place and size."""
        tag = "frames%d" % time.monotonic_ns()
        self.script(WINDOWS + " for (var i = 0; i < cs.length; ++i) {"
                    " var c = cs[i]; if (c.minimized) continue; var g = c.frameGeometry;"
                    " print('%s ' + g.x + ' ' + g.y + ' ' + g.width + ' ' + g.height + ' '"
                    " + c.caption); } print('%s end');" % (tag, tag))

        def told():
            with open(self.log, errors="replace") as log:
                text = log.read()
            if "%s end" % tag not in text:
                return None
            found = re.findall(r"%s (-?[\d.]+) (-?[\d.]+) ([\d.]+) ([\d.]+) (.*)" % tag, text)
            return ({title: tuple(round(float(v)) for v in values) for *values, title in found},)
        return wait_for(told, "KWin to tell where the windows are")[0]

    def screen_area(self):
        """The screen's area as KWin has it, in logical pixels: x, y, width, height."""
        tag = "area%d" % time.monotonic_ns()
        # KWin 5 numbers its screens and desktops; KWin 6 hands out objects for them.
        self.script("var a = workspace.clientArea(KWin.FullScreenArea, workspace.activeScreen,"
                    " workspace.currentDesktop); print('%s ' + a.x + ' ' + a.y + ' ' + a.width"
                    " + ' ' + a.height);" % tag)

        def told():
            with open(self.log, errors="replace") as log:
                found = re.search(r"%s (-?\d+) (-?\d+) (\d+) (\d+)" % tag, log.read())
            return found and tuple(int(v) for v in found.groups())
        return wait_for(told, "KWin to tell the screen's area")

    def client_origin(self, title, client):
        """Where the client area of the window titled title, of size client, begins: KWin's Breeze
        draws a title bar above it and borders as wide on the other three sides."""
        frame = wait_for(lambda: self.frames().get(title), "the window " + title)
        x, y, w, h = frame
        border = (w - client[0]) // 2
        return x + border, y + h - client[1] - border

    def place(self, title, x, y):
        self.script(WINDOWS + " for (var i = 0; i < cs.length; ++i) {"
                    " var c = cs[i]; if (c.caption != '%s') continue; var g = c.frameGeometry;"
                    " c.frameGeometry = {x: %d, y: %d, width: g.width, height: g.height}; }"
                    % (title, x, y))
        wait_for(lambda: self.frames().get(title, (None, None))[:2] == (x, y),
                 "KWin to move " + title)

    def shot(self):
        return Shot(self.env, self.scale)

    def settled(self):
        time.sleep(0.4)
        return self.shot()

    def drag(self, a, b, hold=None, steps=6, still=0):
        """A finger from a to b, in steps, lifted there, after resting still seconds at a;
        hold(at) is called while it rests at b."""
        self.touch("down", 0, *a)
        time.sleep(still)
        for step in range(1, steps + 1):
            self.touch("move", 0, a[0] + (b[0] - a[0]) * step / steps,
                       a[1] + (b[1] - a[1]) * step / steps)
            time.sleep(0.01)
        if hold:
            hold(b)
        self.touch("up", 0)
        time.sleep(0.03)

    def tap(self, at):
        self.touch("down", 0, *at)
        time.sleep(0.05)
        self.touch("up", 0)
        time.sleep(0.05)


def at(origin, point):
    return origin[0] + point[0], origin[1] + point[1]


def navy(pixel):
    return pixel[2] > 90 and pixel[0] < 80 and pixel[1] < 80


def mark(pixel):
    return rw.close_to(pixel, MARK, 24)


def letters(s, program):
    log = open(os.path.join(s.runtime.name, "program.log"), "w")
    s.children.append(subprocess.Popen([program], env=s.app_env, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT))
    o1 = s.client_origin(rw.FIRST_TITLE, FIRST_CLIENT)
    s.place(rw.FIRST_TITLE, 10, 10)
    o1 = s.client_origin(rw.FIRST_TITLE, FIRST_CLIENT)
    check1 = (o1[0] + rw.CHECK1[0], o1[1] + rw.CHECK1[1], rw.CHECK1[2], rw.CHECK1[3])
    wait_for(lambda: s.shot().count(check1, lambda p: rw.dominant(p, 0) > 120) > 50,
             "the first window to be drawn")
    start = s.settled()

    # While the finger holds "Й" over its key, the letter shows above the fingertip and the key is
    # framed; a finger rests on a slot's middle.
    def held(point):
        time.sleep(0.3)
        shot = s.shot()
        x, y = point
        above = (x - 15, y - 70, 30, 40)
        ink = shot.count(above, navy, start)
        left, top = rw.key_place("Й")
        frame = shot.count((o1[0] + left - 4, o1[1] + top - 4, rw.KEY + 8, rw.KEY + 8), mark)
        print("mid-drag by finger: %d new navy pixels above the fingertip, %d of the frame's "
              "round the key" % (ink, frame), flush=True)
        check(ink > 20, "the carried letter shows above the fingertip (%d pixels of its ink)"
              % ink)
        check(frame > 4 * rw.KEY, "the key under the finger is framed (%d pixels)" % frame)
        if os.environ.get("KLAVIATURA_KEEP_SHOTS"):
            subprocess.run(["import", "-window", "root", os.path.join(
                os.environ["KLAVIATURA_KEEP_SHOTS"], "touch-mid-drag.png")], env=s.env)

    # While one finger carries "Я", another (a second pupil's, at a board) drags "А" onto the key
    # of "Ч" and lifts: one drag at a time, so the key of "Ч" stays empty.
    def second_finger(point):
        s.touch("down", 1, *at(o1, rw.tile_point("А")))
        for step in range(1, 5):
            a, b = at(o1, rw.tile_point("А")), at(o1, rw.slot_point("Ч"))
            s.touch("move", 1, a[0] + (b[0] - a[0]) * step / 4, a[1] + (b[1] - a[1]) * step / 4)
        s.touch("up", 1)
        # Apart, as two hands lift: fingers that end at one moment are a cancel on Xwayland.
        time.sleep(0.1)

    for characters, _, _ in rw.ROWS:
        for character in characters:
            # A long press, held still before the finger moves, starts the drag as a short one
            # does.
            s.drag(at(o1, rw.tile_point(character)), at(o1, rw.slot_point(character)),
                   hold={"Й": held, "Я": second_finger}.get(character),
                   still=1.0 if character == "Ж" else 0)
            if character == "Я":
                left, top = rw.key_place("Ч")
                s.settled()
                check(s.shot().count((o1[0] + left, o1[1] + top, rw.KEY, rw.KEY), navy, start)
                      == 0, "a second finger's drag during the first one's leaves the key of Ч "
                      "empty")
    after = s.settled()
    left, top = rw.key_place("Й")
    check(after.count((o1[0] + left - 4, o1[1] + top - 4, rw.KEY + 8, rw.KEY + 8), mark) == 0,
          "nothing of the frame stays after the drop")
    for character in "1ЙФЯЖ\\Ю":
        left, top = rw.key_place(character)
        check(after.count((o1[0] + left, o1[1] + top, rw.KEY, rw.KEY), navy, start) > 20,
              "the key %s took its letter by touch" % character)
    s.tap(at(o1, rw.middle(rw.CHECK1)))
    next_rect = (o1[0] + rw.NEXT[0], o1[1] + rw.NEXT[1], rw.NEXT[2], rw.NEXT[3])
    wait_for(lambda: s.shot().count(next_rect, lambda p: rw.dominant(p, 2) > 120) > 30,
             "a tap on «Проверка» to praise the board and enable «Далее»")
    print("ok: the letters placed by touch, the board praised", flush=True)
    return o1, start


def shapes(s, o1):
    s.tap(at(o1, rw.middle(rw.NEXT)))
    s.client_origin(rw.SECOND_TITLE, SECOND_CLIENT)
    s.place(rw.SECOND_TITLE, 700, 420)
    o2 = s.client_origin(rw.SECOND_TITLE, SECOND_CLIENT)
    check2 = (o2[0] + rw.CHECK2[0], o2[1] + rw.CHECK2[1], rw.CHECK2[2], rw.CHECK2[3])
    wait_for(lambda: s.shot().count(check2, lambda p: rw.dominant(p, 0) > 120) > 50,
             "a tap on «Далее» to show the second window")
    start = s.settled()
    message = (o2[0] + rw.MESSAGE2[0], o2[1] + rw.MESSAGE2[1],
               min(SECOND_CLIENT[0] - rw.MESSAGE2[0], OUTPUT[0] - o2[0] - rw.MESSAGE2[0] - 20), 36)
    red = lambda p: rw.dominant(p, 0) > 120  # noqa: E731
    s.tap(at(o2, rw.middle(rw.CHECK2)))
    failed = wait_for(lambda: s.shot().rightmost(message, red, start),
                      "the message of a failed check")
    for index, (_, _, characters) in enumerate(rw.SHAPES):
        for character in characters:
            s.drag(at(o2, rw.shape_point(index)), at(o2, rw.target_point(character)))
    marked = s.settled()
    for index, (code, colour, characters) in enumerate(rw.SHAPES):
        for character in characters:
            left, top = rw.key_place(character, second=True)
            seen = marked.pixel(o2[0] + left + 24, o2[1] + top + 10)
            check(rw.close_to(seen, colour), "the key %s shows the colour of %s by touch, %s"
                  % (character, code, seen))
    s.tap(at(o2, rw.middle(rw.CHECK2)))
    wait_for(lambda: s.shot().rightmost(message, red, start) > failed + 40,
             "the praise of the second window, longer than the failure's message")
    print("ok: the shapes placed by touch, the board praised", flush=True)
    return o2


def across(s, o1, o2, mode):
    """A letter of the second window onto the "1" key of the first, while the mouse pointer rests
    on the first window: Qt 6.4 starts the compositor's drag on the pointer's window."""
    left, top = rw.key_place("1")
    slot = (o1[0] + left, o1[1] + top + 5, rw.KEY, 41)
    before = s.settled()
    s.touch("pointer", *at(o1, (600, 150)))
    framed = (o1[0] + left - 4, o1[1] + top - 4, rw.KEY + 8, rw.KEY + 8)

    def until_marked(point):
        # Held over the key as a pupil's finger is, never quite still, until the first window marks
        # the key it would take. A compositor moves a drag on to another window only as the finger
        # moves: on a busy machine the program may begin the drag after the finger has come to
        # rest, and a finger held perfectly still would leave it over the window it began in.
        deadline = time.monotonic() + 20
        for step in itertools.count():
            if s.shot().count(framed, mark) > 20:
                return
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for the first window to mark its key under the "
                              "finger carrying the second's letter")
            s.touch("move", 0, point[0] + step % 2, point[1])
            time.sleep(0.1)
    s.drag(at(o2, rw.letter_point("Ж")), at(o1, rw.slot_point("1")), steps=12, hold=until_marked)
    wait_for(lambda: s.shot().crop(*slot) != before.crop(*slot)
             and s.shot().count(framed, mark) == 0,
             "the letter of the second window to land on the first window's key with the "
             "pointer resting on the first window")
    print("ok: %s, across the windows by touch with the mouse pointer on the other window" % mode,
          flush=True)
    s.touch("pointer", OUTPUT[0] - 2, OUTPUT[1] - 2)
    s.drag(at(o1, rw.tile_point("1")), at(o1, rw.slot_point("1")))
    wait_for(lambda: s.shot().crop(*slot) == before.crop(*slot), "the key of 1 to show 1 again")


def trace(path):
    """The lines of a libwayland trace (WAYLAND_DEBUG) in the file at path, none if there is no
    such file."""
    if not os.path.exists(path):
        return []
    with open(path, errors="replace") as log:
        return [line for line in log if TRACE.match(line)]


def told_cancel(lines, whose):
    """Whether the trace lines show KWin's wl_touch.cancel for touches they show."""
    if not any(re.search(r"wl_touch[@#]\d+\.down\(", line) for line in lines):
        raise Failure("%s trace shows no touch" % whose)
    return any(re.search(r"wl_touch[@#]\d+\.cancel\(", line) for line in lines)


NO_CANCEL = ("SKIP: KWin sent %s no wl_touch.cancel for the touch of three fingers, which it took "
             "for no gesture: there is no cancel to judge")


def cancelled(s, o1, mode):
    """A third finger makes KWin take the touches for a gesture and cancel them. KWin 6.7 does not:
    it hands all three touches on and ends them with wl_touch.up, no wl_touch.cancel, still or
    moved, and then there is no cancel to judge. Natively the program's own trace tells, and this
    returns False where there was no cancel; through Xwayland, whose trace can be read only once it
    has ended, this returns whether the key was left as it was, for main to judge then."""
    left, top = rw.key_place("2")
    slot = (o1[0] + left, o1[1] + top + 5, rw.KEY, 41)
    before = s.settled()
    program_log = os.path.join(s.runtime.name, "program.log")
    traced = len(trace(program_log)) if mode == "native" else 0
    target = at(o1, rw.slot_point("2"))
    s.touch("down", 0, *at(o1, rw.tile_point("Б")))
    for step in range(1, 7):
        a = at(o1, rw.tile_point("Б"))
        s.touch("move", 0, a[0] + (target[0] - a[0]) * step / 6, a[1] + (target[1] - a[1]) * step / 6)
    s.touch("down", 1, *at(o1, (600, 150)))
    s.touch("down", 2, *at(o1, (650, 150)))
    time.sleep(0.2)
    for finger in (2, 1, 0):
        s.touch("up", finger)
    after = s.settled()
    # Natively KWin's cancel reaches the program as a cancel; through Xwayland as the end of both
    # touches at one moment, which the program takes for a cancel.
    if mode != "native":
        return after.crop(*slot) == before.crop(*slot)
    if not told_cancel(trace(program_log)[traced:], "the program's"):
        print(NO_CANCEL % "the program", flush=True)
        return False
    check(after.crop(*slot) == before.crop(*slot), "a touch KWin cancels drops nothing")
    return True


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in ("native", "xwayland"):
        print(__doc__, file=sys.stderr)
        return 2
    program, mode = os.path.abspath(sys.argv[1]), sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    s = KWin(program)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    begun = time.monotonic()
    try:
        s.start_kwin(mode == "xwayland", scale)
        if mode == "native":
            s.app_env["WAYLAND_DEBUG"] = "client"
        o1, _ = letters(s, program)
        o2 = shapes(s, o1)
        judged = cancelled(s, o1, mode)
        across(s, o1, o2, mode)
        if mode == "xwayland":
            # Xwayland's trace is whole once KWin, and Xwayland with it, have ended; there is no
            # screen left to keep, should the verdict be a failure.
            s.stop()
            lines = trace(s.xwayland_trace)
            if not any(re.search(r"wl_touch[@#]\d+\.down\(", line) for line in lines):
                print("FAIL: Xwayland's trace shows no touch", file=sys.stderr, flush=True)
                return 1
            if not told_cancel(lines, "Xwayland's"):
                print(NO_CANCEL % "Xwayland", flush=True)
                judged = False
            elif not judged:
                print("FAIL: a touch KWin cancelled dropped its letter", file=sys.stderr,
                      flush=True)
                return 1
            else:
                print("ok: a touch KWin cancels drops nothing", flush=True)
        print("touch.py %s at %d00 %% took %.0f s" % (mode, scale, time.monotonic() - begun))
        return 0 if judged else SKIPPED
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("touch_%s_%d" % (mode, scale))
        for name in ("program.log", "kwin.log"):
            path = os.path.join(s.runtime.name, name)
            if os.path.exists(path):
                print("----", name, file=sys.stderr)
                with open(path, errors="replace") as log:
                    lines = [line for line in log if not TRACE.match(line)]
                print("".join(lines)[-3000:], file=sys.stderr)
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
