#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the built program in the ways a desktop, a shell or a broken machine may start it.

Without any display it must say so in one line and exit with status 1; so too, naming them, when
the X display or the Wayland socket it is told of is not there, when QT_QPA_PLATFORM names a
platform that shows no windows of a desktop (minimal, eglfs, linuxfb) or none at all, and when
Qt's platform plugins are missing. On a private Xvfb with
openbox: arguments, Qt's own options included, change nothing the pupil sees; a QT_QPA_PLATFORM
that the user set is obeyed; and with no font that draws Russian letters the program warns once,
naming the packages to install, and opens its window all the same. With an X server and a Wayland
compositor (weston) both at hand, it runs on the X server; with a dead X display beside weston, on
Wayland, without a word of the X display.

Usage: start_up.py PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import check, wait_for  # noqa: E402

FONT_PACKAGE = "fonts-cantarell"


def dead_display_number():
    """A display number with no X server: no socket of one in /tmp/.X11-unix."""
    number = 147
    while os.path.exists("/tmp/.X11-unix/X%d" % number):
        number += 1
    return ":%d" % number


def said_unreachable(program, env, expected, what):
    """Started with env, the program says expected, one line, and exits with status 1."""
    done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    lines = done.stderr.decode(errors="replace").splitlines()
    check(done.returncode == 1, "%s the program exits with status 1, got %d"
          % (what, done.returncode))
    check(lines == ["klaviatura: could not reach " + expected],
          "and says in one line what it could not reach, %r: %r" % (expected, lines))


def displays_not_there(program, env):
    """Each display the environment names is dead: none of Qt's lines, no abort."""
    env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    dead = dead_display_number()
    runtime = env["XDG_RUNTIME_DIR"]
    default_socket = 'the Wayland socket "%s/wayland-0"' % runtime
    dead_socket = 'the Wayland socket "%s/wayland-dead"' % runtime
    said_unreachable(program, dict(env, DISPLAY=dead),
                     'the X display "%s" or %s' % (dead, default_socket),
                     "with DISPLAY=%s and no server on it" % dead)
    said_unreachable(program, dict(env, DISPLAY="nonsense"),
                     'the X display "nonsense" or %s' % default_socket, "with DISPLAY=nonsense")
    said_unreachable(program, dict(env, DISPLAY=dead, WAYLAND_DISPLAY="wayland-dead"),
                     'the X display "%s" or %s' % (dead, dead_socket),
                     "with a dead DISPLAY and a dead WAYLAND_DISPLAY")
    said_unreachable(program, dict(env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="wayland-dead"),
                     dead_socket, "with QT_QPA_PLATFORM=wayland and a dead WAYLAND_DISPLAY")
    said_unreachable(program, dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=dead),
                     'the X display "%s"' % dead, "with QT_QPA_PLATFORM=xcb and a dead DISPLAY")


def without_display(program, env):
    env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    lines = done.stderr.decode(errors="replace").splitlines()
    check(done.returncode == 1, "without a display the program exits with status 1, got %d"
          % done.returncode)
    check(len(lines) == 1 and "graphical session" in lines[0],
          "and says in one line that it needs a graphical session: %r" % lines)


# Platforms the environment may name on which the program cannot show its windows, or cannot reach
# the display: (what, the environment's changes, None to unset, and what the one line names).
# Neither DISPLAY nor WAYLAND_DISPLAY is set unless a row sets it.
REFUSED = [
    ("an unknown platform", {"QT_QPA_PLATFORM": "bogus", "DISPLAY": ":0"}, '"bogus"'),
    ("eglfs, one full-screen window", {"QT_QPA_PLATFORM": "eglfs"}, '"eglfs"'),
    ("linuxfb, the console's frame buffer", {"QT_QPA_PLATFORM": "linuxfb"}, '"linuxfb"'),
    ("minimal, no window at all", {"QT_QPA_PLATFORM": "minimal", "DISPLAY": ":0"}, '"minimal"'),
    ("vnc", {"QT_QPA_PLATFORM": "vnc"}, '"vnc"'),
    ("a list with one of them", {"QT_QPA_PLATFORM": "xcb;minimal", "DISPLAY": ":0"},
     '"minimal"'),
    ("xcb without DISPLAY", {"QT_QPA_PLATFORM": "xcb"}, "DISPLAY names no X display"),
    ("wayland without a runtime directory",
     {"QT_QPA_PLATFORM": "wayland", "XDG_RUNTIME_DIR": None}, '"wayland-0" lies in the runtime'),
    ("xcb;wayland with neither",
     {"QT_QPA_PLATFORM": "xcb;wayland", "XDG_RUNTIME_DIR": None},
     "DISPLAY names no X display; the Wayland socket"),
]


def refused_in_one_line(program, env, what, words, advice):
    done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    lines = done.stderr.decode(errors="replace").splitlines()
    check(done.returncode == 1, "with %s the program exits with status 1, got %d"
          % (what, done.returncode))
    check(len(lines) == 1 and lines[0].startswith("klaviatura: ") and words in lines[0]
          and advice in lines[0],
          "and says in one line %r and %r: %r" % (words, advice, lines))


def platforms_refused(program, env):
    """Each platform the program cannot show its windows on, or cannot reach, refused in one
    line that names it and what would work: no core dump, no window-less run, no Qt's lines."""
    env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    for what, changes, words in REFUSED:
        run_env = dict(env)
        for name, value in changes.items():
            if value is None:
                run_env.pop(name, None)
            else:
                run_env[name] = value
        refused_in_one_line(program, run_env, what, words, "X11 or Wayland desktop")


def plugins_missing(program, env):
    """The program beside a qt.conf that points Qt at an empty plugin folder: each platform it
    tries is missing. One line names each, and what would mend it."""
    with tempfile.TemporaryDirectory(prefix="no-plugins-") as scratch:
        copy = os.path.join(scratch, "klaviatura")
        shutil.copy2(program, copy)
        os.mkdir(os.path.join(scratch, "plugins"))
        with open(os.path.join(scratch, "qt.conf"), "w", encoding="utf-8") as out:
            out.write("[Paths]\nPlugins=%s\n" % os.path.join(scratch, "plugins"))
        env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        refused_in_one_line(copy, dict(env, DISPLAY=dead_display_number()), "no xcb plugin",
                            'platform plugin "xcb"', "installing the program again")
        refused_in_one_line(copy, dict(env, DISPLAY=dead_display_number(),
                                       WAYLAND_DISPLAY="wayland-dead"),
                            "no xcb and no wayland plugin",
                            'plugin "xcb" in ""; Could not find the Qt platform plugin "wayland"',
                            "installing the program again")


class Started:
    """The program started on the session's display, its standard error kept in a file."""

    def __init__(self, s, argv, env=None):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(argv, env=env or s.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.log)

    def stderr(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace").splitlines()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=10)
        self.log.close()


def first_window_shot(s):
    """The first window's client area once it is drawn: its pixels, its place and its size."""
    window = s.window(rw.FIRST_TITLE)
    origin, size = s.origin(window)
    rw.wait_for(lambda: rw.ink_extent(s.screen(), origin, rw.CHECK1, 0)[0] > 50,
                "the first window to be drawn")
    shot = s.settled()
    return shot.crop(origin[0], origin[1], size[0], size[1]), origin, size


def gone(s):
    rw.wait_for(lambda: not s.visible_windows(rw.FIRST_TITLE), "the first window to go")


def arguments_change_nothing(s, program):
    plain = Started(s, [program])
    reference = first_window_shot(s)
    plain.stop()
    gone(s)

    # Qt's own options: a mirrored layout, a title, a place and size of the first window.
    options = ["-reverse", "-qwindowtitle", "Чужое", "-geometry", "300x200+0+0", "лишнее"]
    started = Started(s, [program, *options])
    pixels, origin, size = first_window_shot(s)
    check((origin, size) == reference[1:],
          "started with %s the first window is where it always is: %r" % (options, (origin, size)))
    check(pixels == reference[0], "and shows exactly what it shows without them")
    started.stop()
    gone(s)


def chosen_platform_wins(s, program):
    env = dict(s.env, QT_QPA_PLATFORM="offscreen")
    started = Started(s, [program], env)
    time.sleep(3)
    check(started.process.poll() is None, "with QT_QPA_PLATFORM=offscreen the program runs")
    check(not s.visible_windows(rw.FIRST_TITLE),
          "on the platform the user chose: no window of it on the X display")
    started.stop()


def x11_first(program):
    """A Wayland desktop with an X server beside it, as with XWayland: weston nested on its own
    Xvfb stands for the compositor, the Xvfb for the X server. Told of both and of no platform, the
    program opens its windows on the X server."""
    import wayland_windows as ww
    s = ww.Weston(program)
    try:
        s.start_weston(xwayland=False)
        env = dict(s.env, WAYLAND_DISPLAY=ww.SOCKET, XDG_SESSION_TYPE="wayland")
        started = Started(s, [program], env)
        # Found on the X server itself, not among weston's windows.
        wait_for(lambda: rw.Session.visible_windows(s, rw.FIRST_TITLE),
                 "the first window on the X server")
        check(started.process.poll() is None,
              "with both an X server and a Wayland compositor the program runs on the X server")
        started.stop()
    finally:
        s.stop()


def wayland_when_x_is_dead(program):
    """A dead DISPLAY beside a live Wayland compositor (weston): the program opens its windows on
    Wayland and says nothing of the X display it passed over."""
    import wayland_windows as ww
    s = ww.Weston(program)
    try:
        s.start_weston(xwayland=False)
        env = dict(s.env, DISPLAY=dead_display_number(), WAYLAND_DISPLAY=ww.SOCKET,
                   XDG_SESSION_TYPE="wayland")
        ground = s.settled()
        started = Started(s, [program], env)
        wait_for(lambda: ww.changed_box(s.screen(), ground), "the first window on weston")
        check(started.process.poll() is None, "with a dead DISPLAY and weston the program runs")
        with open("/proc/%d/maps" % started.process.pid) as maps:
            check("libQt6WaylandClient" in maps.read(), "on Wayland")
        check(started.stderr() == [],
              "and says nothing of the X display it passed over: %r" % started.stderr())
        started.stop()
    finally:
        s.stop()


def without_fonts(s, program):
    with tempfile.TemporaryDirectory(prefix="no-fonts-") as scratch:
        config = os.path.join(scratch, "fonts.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                      "<fontconfig><cachedir>%s</cachedir></fontconfig>\n" % scratch)
        started = Started(s, [program], dict(s.env, FONTCONFIG_FILE=config))
        s.window(rw.FIRST_TITLE)
        check(started.process.poll() is None, "with no fonts at all the program opens its window")
        # Said once the window is up, when the program has drawn the letters to judge them.
        wait_for(lambda: any(FONT_PACKAGE in line for line in started.stderr()),
                 "the program to say which font package to install")
        time.sleep(1)
        warnings = [line for line in started.stderr() if FONT_PACKAGE in line]
        check(len(warnings) == 1, "and says once which font package to install: %r"
              % started.stderr())
        started.stop()
        gone(s)


def main():
    program = os.path.abspath(sys.argv[1])
    s = rw.Session(program)
    try:
        without_display(program, s.env)
        displays_not_there(program, s.env)
        platforms_refused(program, s.env)
        plugins_missing(program, s.env)
        s.start_display()
        s.park()
        arguments_change_nothing(s, program)
        chosen_platform_wins(s, program)
        without_fonts(s, program)
        s.stop()
        x11_first(program)
        wayland_when_x_is_dead(program)
    except rw.Failure as failure:
        print("FAIL:", failure, flush=True)
        return 1
    finally:
        s.stop()
    print("all start-up checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
