#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Each fault of the desktop is said once on standard error, however often Qt meets it.

- Natively on Wayland under weston (nested on the test's own Xvfb): weston is killed; the program
  ends, saying once that the Wayland connection broke (Qt finds it broken on two threads).
- On Xvfb with openbox, a private D-Bus session and the AT-SPI buses: the accessibility bus is
  killed while the program runs, then keys are pressed in its window; Qt's bridge fails to hand
  each key press to the bus, and the program says so once, and goes on.

Usage: said_once.py PROGRAM
"""

import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # leaves the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
import screen_reader as sr  # noqa: E402
import wayland_windows as ww  # noqa: E402
from real_windows import check, wait_for  # noqa: E402

BROKE = "The Wayland connection broke. Did the Wayland compositor die?"
KEY_ERROR = "QSpiApplication::keyEventError"
KEY_PRESSES = 12


def compositor_dies(program):
    s = ww.Weston(program)
    try:
        s.start_weston(xwayland=False)
        weston = s.children[-1]
        ground = s.settled()
        child = s.start_program(program)
        wait_for(lambda: ww.changed_box(s.screen(), ground), "the first window on weston")
        # Both of Qt's threads that read the connection wake to find it broken at once.
        child.send_signal(signal.SIGSTOP)
        weston.kill()
        weston.wait(timeout=10)
        child.send_signal(signal.SIGCONT)
        code = child.wait(timeout=20)
        with open(os.path.join(s.runtime.name, "program.log"), errors="replace") as log:
            lines = log.read().splitlines()
        check(code == 1, "with weston gone the program ends with status 1, got %d" % code)
        check(lines.count(BROKE) == 1, "saying once that the connection broke: %r" % lines)
    finally:
        s.stop()


def group_members(group, word):
    """The processes of the process group whose command line holds word."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = open("/proc/%s/stat" % entry).read()
                cmd = open("/proc/%s/cmdline" % entry).read()
            except OSError:
                continue
            if int(stat.rsplit(")", 1)[1].split()[2]) == group and word in cmd:
                found.append(int(entry))
    return found


def accessibility_bus_dies(program):
    s = rw.Session(program)
    group = None
    try:
        s.start_display()
        sr.start_session_bus(s)
        group = sr.start_accessibility_bus(s)
        # A screen reader listening: only then does Qt's bridge hand key presses to the bus.
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi
        pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused")
        log = os.path.join(s.runtime.name, "program.log")
        s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        with open(log, "w") as output:
            child = s.spawn([program], stdout=output, stderr=output)
        window = s.window(rw.FIRST_TITLE)
        s.xdo("windowactivate", "--sync", window)
        s.xdo("key", "Tab")
        buses = group_members(group, "accessibility.conf")
        check(len(buses) == 1, "the accessibility bus is found among the launcher's: %r" % buses)
        os.kill(buses[0], signal.SIGKILL)
        time.sleep(0.5)
        for _ in range(KEY_PRESSES):
            s.xdo("key", "Right")
            time.sleep(0.05)

        def errors():
            with open(log, errors="replace") as f:
                return [line for line in f.read().splitlines() if KEY_ERROR in line]
        wait_for(errors, "Qt's bridge to find the accessibility bus gone")
        time.sleep(1)
        check(child.poll() is None, "with the accessibility bus gone the program goes on")
        check(len(errors()) == 1, "after %d key presses it says once that the bus failed: %r"
              % (KEY_PRESSES, errors()))
    finally:
        s.stop()
        if group is not None:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass  # the launcher's group has ended with the session already


def main():
    program = os.path.abspath(sys.argv[1])
    try:
        compositor_dies(program)
        accessibility_bus_dies(program)
    except rw.Failure as failure:
        print("FAIL:", failure, flush=True)
        return 1
    print("every fault was said once", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
