#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first window minimised and restored under mutter or GNOME Shell, natively on Wayland.

Mutter (or GNOME Shell, built on it) runs as a Wayland compositor nested on the test's own Xvfb
(its X11 nested backend, in mutter 43 and 48; a mutter without one makes the test a skip), on a
private D-Bus session, GNOME Shell also on a private system bus of its own; its
output shows 1:1 in its window, so screenshots of the Xvfb are mutter's. Wayland tells no client
where its windows are: the test finds them in the screenshots, by the light grounds of the
windows and of the title bars Qt draws on the compositor's dark desktop.

The first window's minimise button, on the title bar Qt draws, takes both windows off the screen
(a press there makes mutter activate the window as it is minimised, which once brought the second
window back at once, at a place of mutter's choosing); mutter's Alt+Tab brings both back, the
first where it was.

Under weston (nested through its X11 backend) the same, restored by weston's Super+Tab.

Usage: mutter_wayland.py PROGRAM [gnome-shell|weston]
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
import taskbar  # noqa: E402
from real_windows import Failure, check, wait_for  # noqa: E402

OUTPUT = (1600, 1000)
SOCKET = "wayland-klaviatura"
# Qt draws the window decorations itself on mutter: a title bar of 30 pixels and 3-pixel borders.
DECORATION = (3, 30, 3, 3)
FIRST_CLIENT = (890, 516)
SKIPPED = 77
# A window's worth of light pixels, counted on every second pixel of every second row; the
# pointer's arrow holds a few dozen.
WINDOW_INK = 5000
TOP_BAR = 40


def inside(box, point):
    return box[0] <= point[0] <= box[2] and box[1] <= point[1] <= box[3]


def light(pixel):
    return sum(pixel) > 640


def light_box(shot, outside=None):
    """The box (left, top, right, bottom) round the light pixels of the screen below its top
    TOP_BAR pixels, those outside the box outside alone if given, and how many there are, on
    every second pixel of every second row; None where there is no window's worth of them."""
    xs, ys = [], []
    # Below GNOME Shell's top bar, whose texts are light too.
    for y in range(TOP_BAR, OUTPUT[1], 2):
        for x in range(0, OUTPUT[0], 2):
            if outside and outside[0] <= x <= outside[2] and outside[1] <= y <= outside[3]:
                continue
            if light(shot.pixel(x, y)):
                xs.append(x)
                ys.append(y)
    if len(xs) < WINDOW_INK:
        return None
    return (min(xs), min(ys), max(xs), max(ys)), len(xs)


def bus(s):
    daemon = s.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return daemon.stdout.readline().decode().strip()


def steady_box(s, what, outside=None):
    """light_box once it holds still: mutter and GNOME Shell draw a window growing as it maps."""
    last = [None]

    def steady():
        time.sleep(0.3)
        found = light_box(s.screen(), outside)
        held = found and found == last[0]
        last[0] = found
        return found if held else None
    return wait_for(steady, what)


def start_compositor(s, name):
    # Weston's X11 backend follows the X pointer by its moves, and takes its place afresh only as
    # it enters weston's window: a strip right of the window holds the pointer between moves.
    s.start_x((OUTPUT[0] + 40, OUTPUT[1]) if name == "weston" else OUTPUT)
    os.chmod(s.runtime.name, 0o700)
    s.env["DBUS_SESSION_BUS_ADDRESS"] = bus(s)
    env = dict(s.env, MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % OUTPUT)
    if name == "gnome-shell":
        env["DBUS_SYSTEM_BUS_ADDRESS"] = bus(s)
    s.compositor = name
    s.log = os.path.join(s.runtime.name, name + ".log")
    argv = [name, "--wayland", "--nested", "--no-x11", "--wayland-display", SOCKET]
    if name == "weston":
        config = os.path.join(s.runtime.name, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                    "background-color=0xff303030\n")
        argv = ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % OUTPUT[0],
                "--height=%d" % OUTPUT[1], "--socket=" + SOCKET, "--config=" + config]
    s.children.append(subprocess.Popen(
        argv, env=env, stdin=subprocess.DEVNULL, stdout=open(s.log, "w"), stderr=subprocess.STDOUT))
    wait_for(lambda: os.path.exists(os.path.join(s.runtime.name, SOCKET)), name + "'s socket", 30)



def park(s):
    """The pointer, whose arrow is light too, in the strip along the top the windows are not
    looked for in, away from GNOME Shell's hot corner."""
    s.xdo("mousemove", OUTPUT[0] - 60, 5)
    if s.compositor == "weston":
        s.xdo("sleep", 0.02, "mousemove", OUTPUT[0] + 30, 5)


def play(s, program):
    env = dict(s.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
    del env["DISPLAY"]
    s.children.append(subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    park(s)
    if s.compositor == "gnome-shell":
        # GNOME Shell comes up in its overview, which lies over the windows (Escape goes to the
        # program once it is closed, where it does nothing).
        steady_box(s, "the first window or GNOME Shell's overview to be drawn")
        s.xdo("key", "Escape")
    first, _ = steady_box(s, "the first window to be drawn")
    # From the frame's bottom: GNOME Shell's notices come up above the windows, light on dark
    # (it says "… is ready" of a window it did not activate).
    o1 = (first[0] + DECORATION[0], first[3] + 1 - DECORATION[3] - FIRST_CLIENT[1])
    first = (first[0], o1[1] - DECORATION[1], first[2], first[3])
    wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.CHECK1, 0)[0] > 50,
             "the first window's «Проверка» where its frame, at %s, says" % (first,))
    taskbar.solve_letters(s, o1)
    s.click(o1, rw.middle(rw.NEXT))
    park(s)
    second, _ = steady_box(s, "«Далее» to bring the second window up", outside=first)
    minimise = (FIRST_CLIENT[0] + DECORATION[2] - 63 - DECORATION[0], -DECORATION[1] // 2)
    button = (o1[0] + minimise[0], o1[1] + minimise[1])
    if inside(second, button):
        # Weston puts a window anywhere: a click on what shows of the first brings it in front.
        shown = next(((x, y) for y in range(first[1] + 40, first[3] - 10, 20)
                      for x in range(first[0] + 10, first[2] - 10, 20)
                      if not inside(second, (x, y))), None)
        check(shown, "some of the first window shows beside the second")
        s.xdo("mousemove", *shown, "sleep", 0.2, "click", 1, "sleep", 1)
        park(s)

    s.click(o1, minimise)
    park(s)
    # Mutter's answer to the press comes a moment after the minimising.
    time.sleep(1)
    wait_for(lambda: light_box(s.screen()) is None,
             "both windows to leave the screen with the first one minimised by its title bar")
    time.sleep(1)
    check(light_box(s.screen()) is None, "minimising the first window takes the second along, "
          "and neither comes back by itself")

    # Weston's own switcher is Super+Tab.
    switcher = "Super+Tab" if s.compositor == "weston" else "Alt+Tab"
    modifier = switcher.split("+")[0].lower()
    # The keys go where the X pointer is, into the compositor's window.
    s.xdo("mousemove", OUTPUT[0] // 2, OUTPUT[1] - 10, "sleep", 0.5, "keydown", modifier, "key",
          "Tab", "sleep", 0.3, "keyup", modifier)
    park(s)
    # Within the few pixels the frame's top is known to, read from its bottom.
    def back(found):
        return (found and found[0][0] <= first[0] and found[0][1] <= first[1] + 4
                and found[0][2] >= first[2] and found[0][3] >= first[3])
    wait_for(lambda: back(light_box(s.screen())),
             switcher + " to bring the first window back where it was")
    wait_for(lambda: light_box(s.screen(), outside=first), "the second window to come back too")
    print("ok: restored by %s, the first window comes back where it was, and the second with it"
          % switcher, flush=True)


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["gnome-shell"], ["weston"]):
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    name = sys.argv[2] if len(sys.argv) == 3 else "mutter"
    told = subprocess.run([name, "--help"], capture_output=True, text=True)
    if name != "weston" and "--nested" not in told.stdout + told.stderr:
        print("SKIP: this %s has no nested Wayland compositor" % name)
        return SKIPPED
    s = rw.Session(program)

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        start_compositor(s, name)
        play(s, program)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("%s_wayland" % name)
        if getattr(s, "log", None) and os.path.exists(s.log):
            print(open(s.log, errors="replace").read()[-2000:], file=sys.stderr)
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
