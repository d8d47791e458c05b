#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's windows as a task bar and a window manager see them, on a private Xvfb with
openbox and a tint2 panel, judged from the X server's properties and the panel's pixels.

A panel shows one entry per window in the window manager's client list unless the window asks to
be skipped (_NET_WM_STATE_SKIP_TASKBAR) or belongs to another (WM_TRANSIENT_FOR). The program must
have one entry, the first window's, before «Далее», after it and after the second window was closed
and opened again; the second window asks to be skipped and stays a window of its own, so that
either window comes to the front. «Далее» brings the second window up in its normal state, raised and active, also
when it was minimised, or closed by a task bar while minimised. After the first window comes back
from minimised, the first window is the active one.

Under xfwm4, mutter or GNOME Shell (taskbar.py PROGRAM xfwm4|mutter|gnome-shell) only the first
window's restoring is checked: xfwm4 activates a window that comes on the screen, the second window
as it came back with the first; mutter and GNOME Shell, compositing managers, keep a minimised
window mapped.

Usage: taskbar.py PROGRAM [xfwm4|mutter|gnome-shell]
"""

import itertools
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import check, wait_for  # noqa: E402


class Session(rw.Session):
    def visible_windows(self, title):
        """The program's own windows titled title: mutter 48 names the frame it puts round a
        window, a window of its frames client's, as the window is named."""
        own = self.run(["xdotool", "search", "--onlyvisible", "--classname", "^klaviatura$"],
                       check=False).split()
        return [w for w in super().visible_windows(title) if str(w).encode() in own]


def atoms(s, window, prop):
    """The atoms or window ids a property of window holds; empty where it is not set."""
    out = s.run(["xprop", "-id", str(window), prop], check=False).decode()
    _, _, values = out.partition("=")
    if not values:
        values = out.partition("#")[2]
    return [v.strip() for v in re.split(r"[,\s]+", values) if v.strip()]


def root_windows(s, prop):
    out = s.run(["xprop", "-root", prop], check=False).decode()
    return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", out)]


def state(s, window):
    return atoms(s, window, "_NET_WM_STATE")


def transient_for(s, window):
    out = s.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], check=False).decode()
    found = re.findall(r"0x[0-9a-f]+", out)
    return int(found[0], 16) if found else None


def taskbar_entries(s):
    """The windows a panel shows: managed, not skipped, belonging to no other window."""
    return [w for w in root_windows(s, "_NET_CLIENT_LIST")
            if "_NET_WM_STATE_SKIP_TASKBAR" not in state(s, w) and transient_for(s, w) is None]


def active(s):
    found = root_windows(s, "_NET_ACTIVE_WINDOW")
    return found[0] if found else None


def iconic(s, window):
    out = s.run(["xprop", "-id", str(window), "WM_STATE"], check=False).decode()
    return "Iconic" in out


# A tint2 panel along the bottom of the screen with nothing but its task list, each entry 150 wide.
PANEL_HEIGHT = 30
ENTRY_WIDTH = 150
TINT2RC = """panel_items = T
panel_size = 100% {height}
panel_position = bottom left horizontal
panel_padding = 0 0 0
taskbar_padding = 0 0 0
task_maximum_size = {width} {height}
task_text = 1
""".format(height=PANEL_HEIGHT, width=ENTRY_WIDTH)


def start_panel(s):
    config = os.path.join(s.runtime.name, "tint2rc")
    with open(config, "w", encoding="utf-8") as out:
        out.write(TINT2RC)
    s.spawn(["tint2", "-c", config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: s.run(["xdotool", "search", "--class", "tint2"], check=False).strip(),
             "the panel to show")


def panel_entries(s):
    """How many entries the panel shows: the places along it where its entries' texts are drawn."""
    shot = s.screen()
    top = rw.SCREEN[1] - PANEL_HEIGHT
    ground = shot.pixel(rw.SCREEN[0] - 3, rw.SCREEN[1] - 3)
    entries = 0
    for left in range(0, rw.SCREEN[0] - ENTRY_WIDTH, ENTRY_WIDTH):
        drawn = sum(1 for y in range(top + 2, rw.SCREEN[1] - 2)
                    for x in range(left + 4, left + ENTRY_WIDTH - 4)
                    if not rw.close_to(shot.pixel(x, y), ground, 30))
        entries += 1 if drawn > 30 else 0
    return entries


def one_entry(s, first, when):
    entries = wait_for(lambda: (lambda e: e if e == [first] else None)(taskbar_entries(s)),
                       "one task-bar entry, the first window's, " + when, timeout=5)
    check(entries == [first], "one task-bar entry, the first window's, " + when)
    shown = wait_for(lambda: (lambda n: n if n == 1 else None)(panel_entries(s)),
                     "the panel to show one entry " + when, timeout=5)
    check(shown == 1, "the panel shows one entry " + when)


def second_marked(s, first, second, when):
    check("_NET_WM_STATE_SKIP_TASKBAR" in state(s, second),
          "the second window asks to be left off the task bar " + when)
    # Not the first window's transient, which window managers keep above it: the pupil brings
    # either window to the front, and drops letters of the second onto the first's slots.
    check(transient_for(s, second) is None, "and stays a window of its own " + when)


def stacked_on_top(s, window):
    stacking = root_windows(s, "_NET_CLIENT_LIST_STACKING")
    return bool(stacking) and stacking[-1] == window


def either_in_front(s, first, second):
    for window, name in ((first, "first"), (second, "second")):
        s.xdo("windowactivate", "--sync", window)
        wait_for(lambda: stacked_on_top(s, window) and active(s) == window,
                 "the %s window to come to the front" % name, timeout=5)
    check(True, "either window comes to the front when activated")


def shown_normal_and_active(s, second, when):
    wait_for(lambda: s.visible_windows(rw.SECOND_TITLE) == [second] and not iconic(s, second)
             and active(s) == second, "«Далее» to bring the second window up " + when)
    check("_NET_WM_STATE_HIDDEN" not in state(s, second),
          "«Далее» shows the second window in its normal state, active, " + when)


def restored_in_front(s, first, second, how):
    s.xdo("windowactivate", "--sync", first)
    wait_for(lambda: stacked_on_top(s, first) and active(s) == first,
             "the first window in front before it is minimised", timeout=5)
    placed = s.origin(second)
    s.xdo("windowminimize", "--sync", first)
    # A compositing window manager (mutter) keeps a minimised window mapped: its state says it.
    wait_for(lambda: not s.visible_windows(rw.SECOND_TITLE) and iconic(s, first),
             "both windows to leave the screen")
    # A window manager now and then lets the first restore after a minimise pass unheeded (the
    # window stays iconic, nothing is active): openbox an Alt+Tab in 4 of 14 runs here, mutter in
    # a fresh root a click on the panel's entry. A second one restores it, as it does for a pupil
    # who tries again.
    for attempt in range(2):
        if how == "Alt+Tab":
            s.xdo("key", "--clearmodifiers", "alt+Tab")
        else:
            s.xdo("mousemove", ENTRY_WIDTH // 2, rw.SCREEN[1] - PANEL_HEIGHT // 2, "sleep", 0.1,
                  "click", 1)
            s.park()
        try:
            wait_for(lambda: not iconic(s, first), "the first window to leave its icon", timeout=3)
            break
        except rw.Failure:
            pass
    wait_for(lambda: not iconic(s, first) and s.visible_windows(rw.SECOND_TITLE),
             "both windows back with the first one restored by " + how)

    def in_front():
        stacking = root_windows(s, "_NET_CLIENT_LIST_STACKING")
        return (first in stacking and second in stacking
                and stacking.index(first) > stacking.index(second) and active(s) == first)
    # The first window comes in front once the second is back on the screen: a slow machine
    # (a sanitized build) takes its time over it.
    wait_for(in_front, "the first window, restored by %s, to be in front of the second and active"
             % how, timeout=5)
    s.run(["xdotool", "sleep", "0.5"])
    check(in_front(), "the first window, restored by %s, is in front of the second, active" % how)
    check(s.origin(second) == placed, "and the second window stays where it stood, at %s, got %s"
          % (placed, s.origin(second)))


def solve_letters(s, o1):
    for characters, _, _ in rw.ROWS:
        for character in characters:
            s.drag(o1, rw.tile_point(character), o1, rw.slot_point(character))
    s.click(o1, rw.middle(rw.CHECK1))
    wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.NEXT, 2)[0] > 20, "«Далее» to be enabled")


def start_xfwm4(s):
    """Xfce's window manager, which activates a window that comes on the screen, on a private
    D-Bus session for its settings."""
    s.start_x()
    bus = s.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    s.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    s.spawn(["xfwm4", "--compositor=off", "--sm-client-disable"], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
    wait_for(lambda: b"window id" in s.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                           check=False), "xfwm4 to manage the screen")


def start_mutter(s, shell=False):
    """GNOME's window manager on X11, or GNOME Shell, which is built on it, on a private D-Bus
    session for its settings; the shell also on a private system bus of its own, whose services
    (logind, UPower) it asks for as it starts and goes on without."""
    s.start_x()
    bus = s.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    s.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    env = s.env
    if shell:
        system = s.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        env = dict(s.env, DBUS_SYSTEM_BUS_ADDRESS=system.stdout.readline().decode().strip())
    name = "gnome-shell" if shell else "mutter"
    s.children.append(subprocess.Popen([name, "--x11", "--replace", "--sm-disable"], env=env,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL))
    wait_for(lambda: b"window id" in s.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                           check=False), name + " to manage the screen", 30)
    if shell:
        # GNOME Shell comes up in its overview, which lies over the windows.
        s.run(["xdotool", "sleep", "2", "key", "Escape", "sleep", "1"])


WINDOW_MANAGERS = {"xfwm4": start_xfwm4, "mutter": start_mutter,
                   "gnome-shell": lambda s: start_mutter(s, shell=True)}
# What the test says where the window manager has no X11 left in it (CTest's SKIP_RETURN_CODE).
SKIPPED = 77


def without_x11(name):
    """Whether mutter or GNOME Shell was built without its X11 window manager."""
    if name == "xfwm4":
        return False
    told = subprocess.run([name, "--help"], capture_output=True, text=True)
    return "--x11" not in told.stdout + told.stderr


def under_window_manager(s, program, name):
    """Only the first window's restoring, from the panel and by the window manager's Alt+Tab."""
    WINDOW_MANAGERS[name](s)
    start_panel(s)
    s.spawn([program])
    first = s.window(rw.FIRST_TITLE)
    o1, _ = s.origin(first)
    for attempt in itertools.count():
        try:
            rw.wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.CHECK1, 0)[0] > 50,
                        "the first window to be drawn", timeout=3 if name == "gnome-shell" else 15)
            break
        except rw.Failure:
            # A GNOME Shell slow to start may bring its overview up after the Escape meant for it.
            if name != "gnome-shell" or attempt == 8:
                raise
            s.xdo("key", "Escape")
    solve_letters(s, o1)
    s.click(o1, rw.middle(rw.NEXT))
    second = s.window(rw.SECOND_TITLE)
    shown_normal_and_active(s, second, "the first time")
    for how in ("the panel's entry", "Alt+Tab"):
        restored_in_front(s, first, second, how)


def main():
    program = os.path.abspath(sys.argv[1])
    s = Session(program)
    if sys.argv[2:3] and sys.argv[2] in WINDOW_MANAGERS:
        if without_x11(sys.argv[2]):
            print("SKIP: %s runs on Wayland alone here" % sys.argv[2])
            return SKIPPED
        try:
            under_window_manager(s, program, sys.argv[2])
            return 0
        except rw.Failure as failure:
            print("FAIL:", failure, file=sys.stderr, flush=True)
            s.screenshot_failure("taskbar_" + sys.argv[2])
            return 1
        finally:
            s.stop()
    try:
        s.start_display()
        start_panel(s)
        s.spawn([program])
        first = s.window(rw.FIRST_TITLE)
        o1, _ = s.origin(first)
        rw.wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.CHECK1, 0)[0] > 50,
                    "the first window to be drawn")
        one_entry(s, first, "before «Далее»")
        check(transient_for(s, first) is None, "the first window belongs to no other")

        solve_letters(s, o1)
        s.click(o1, rw.middle(rw.NEXT))
        second = s.window(rw.SECOND_TITLE)
        shown_normal_and_active(s, second, "the first time")
        second_marked(s, first, second, "after «Далее»")
        one_entry(s, first, "after «Далее»")
        either_in_front(s, first, second)

        # Closed and opened again.
        s.xdo("windowactivate", "--sync", second)
        s.run(["wmctrl", "-i", "-c", hex(second)])
        wait_for(lambda: not s.visible_windows(rw.SECOND_TITLE), "the second window to close")
        s.click(o1, rw.middle(rw.NEXT))
        second = s.window(rw.SECOND_TITLE)
        shown_normal_and_active(s, second, "after it was closed")
        second_marked(s, first, second, "after it was closed and opened again")
        one_entry(s, first, "after the second window was closed and opened again")

        # Minimised: «Далее» restores it.
        s.xdo("windowminimize", "--sync", second)
        wait_for(lambda: iconic(s, second), "the second window to be minimised")
        s.click(o1, rw.middle(rw.NEXT))
        shown_normal_and_active(s, second, "after it was minimised")

        # Minimised, then closed as a task bar closes it: «Далее» shows it in its normal state.
        s.xdo("windowminimize", "--sync", second)
        wait_for(lambda: iconic(s, second), "the second window to be minimised again")
        s.run(["wmctrl", "-i", "-c", hex(second)])
        wait_for(lambda: second not in root_windows(s, "_NET_CLIENT_LIST"),
                 "the minimised second window to close")
        for attempt in ("once", "twice"):
            s.click(o1, rw.middle(rw.NEXT))
            second = s.window(rw.SECOND_TITLE)
            shown_normal_and_active(s, second, "after it was closed while minimised, pressed "
                                    + attempt)
        second_marked(s, first, second, "after it was closed while minimised")
        one_entry(s, first, "after the second window was closed while minimised")

        # The first window minimised takes the second along; restored, it is the active one.
        s.xdo("windowminimize", "--sync", first)
        wait_for(lambda: not s.visible_windows(rw.SECOND_TITLE)
                 and not s.visible_windows(rw.FIRST_TITLE), "both windows to leave the screen")
        s.xdo("windowactivate", "--sync", first)
        wait_for(lambda: s.visible_windows(rw.FIRST_TITLE) and s.visible_windows(rw.SECOND_TITLE),
                 "both windows back with the first one restored")
        s.run(["xdotool", "sleep", "0.5"])
        check(active(s) == first, "after the first window is restored, it is the active one")
        one_entry(s, first, "after minimising and restoring")

        # Restored from the panel's entry, and by the window manager's Alt+Tab, the first window
        # comes back in front and active, the second behind it where it stood.
        for how in ("the panel's entry", "Alt+Tab"):
            restored_in_front(s, first, second, how)
        return 0
    except rw.Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("taskbar")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
