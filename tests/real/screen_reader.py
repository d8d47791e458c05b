#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the first window's message after a check the way a screen reader does: through AT-SPI.

Starts Xvfb on a free display and openbox, a private D-Bus session bus, the AT-SPI bus launcher on
it (which brings up the accessibility bus and its registry), then the built program with Qt's
AT-SPI bridge switched on. Listens on the accessibility bus for changes of accessible
names, as a screen reader does, finds the first window and its message in the program's accessible
tree, presses "Проверка" with the X pointer and waits for the message to be announced and read as
"Подумай еще"; then once more, since the same verdict again must be announced again.

Usage: screen_reader.py PROGRAM
"""

import os
import select
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leaves the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_windows import CHECK1, FIRST_TITLE, Failure, Session, check, middle, wait_for  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
RETRY = "Подумай еще"
MESSAGE_DESCRIPTION = "итог проверки"


def start_session_bus(s):
    """A private session bus for this run only; its address goes to every child and to us."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                            "--print-address=1"],
                           env=s.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           start_new_session=True)
    s.children.append(bus)
    ready, _, _ = select.select([bus.stdout], [], [], 20)
    address = bus.stdout.readline().decode().strip() if ready else ""
    if not address:
        raise Failure("the session bus did not report its address")
    s.env["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DISPLAY"] = s.env["DISPLAY"]
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    print("session bus", address, flush=True)


def start_accessibility_bus(s):
    """The AT-SPI bus launcher, in a process group of its own with the bus and registry it starts,
    so that all of them can be ended together. Returns the group."""
    # Accessibility is switched on through the launcher's org.a11y.Status, as a desktop's
    # settings do: at-spi2-core 2.62 stops at its own "--a11y=1" with its usage line.
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                env=s.env, stdin=subprocess.DEVNULL, start_new_session=True)
    s.children.append(launcher)

    def has_owner():
        out = s.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                     "string:org.a11y.Bus"], check=False)
        return b"boolean true" in out
    wait_for(has_owner, "the AT-SPI bus launcher to own org.a11y.Bus")
    s.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
           "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
           "variant:boolean:true"])
    return launcher.pid


def fresh(accessible):
    """The accessible with its cached properties dropped, so that what is read next is the
    program's answer of now."""
    accessible.clear_cache()
    return accessible


def find(root, matches, depth=0):
    if matches(fresh(root)):
        return root
    if depth > 12:
        return None
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is not None:
            found = find(child, matches, depth + 1)
            if found is not None:
                return found
    return None


def first_window(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)

    def search():
        for i in range(fresh(desktop).get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None:
                continue
            for j in range(fresh(app).get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and fresh(window).get_name() == FIRST_TITLE:
                    return window
        return None
    return wait_for(search, "the first window in the accessible tree", timeout=20)


class Announcements:
    """What a screen reader reads out of one accessible each time it is told that the accessible's
    name changed."""

    def __init__(self, pyatspi):
        self.watched = None
        self.read = []
        pyatspi.Registry.registerEventListener(self.heard, "object:property-change:accessible-name")

    def heard(self, event):
        if self.watched is not None and event.source == self.watched:
            self.read.append(fresh(event.source).get_name())

    def wait(self, count, timeout=10.0):
        """Runs the accessibility bus's events until count announcements have been heard."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + timeout
        while len(self.read) < count:
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for the message to be announced (%d of %d, "
                              "read %r)" % (len(self.read), count, self.read))
            if not context.iteration(False):
                time.sleep(0.02)
        return self.read


def run_with_accessibility(usage, play):
    """Runs play(session) on a display of its own with a private session bus and accessibility
    bus, for the program named on the command line; ends all it started. Returns the exit code."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        return 2
    s = Session(os.path.abspath(sys.argv[1]))
    groups = []

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        s.start_display()
        start_session_bus(s)
        groups.append(start_accessibility_bus(s))
        play(s)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1
    finally:
        s.stop()
        for group in groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass


def check_lists(pyatspi, window):
    """The palette and each row of keys are lists of their pieces, as a screen reader walks them:
    no piece is a button."""
    row = find(window, lambda a: a.get_role() == pyatspi.ROLE_LIST and a.get_name() == "третий ряд")
    check(row is not None, "the third row of keys is a list")
    items = [row.get_child_at_index(i) for i in range(row.get_child_count())]
    check([item.get_role() for item in items] == [pyatspi.ROLE_LIST_ITEM] * 11,
          "the third row lists its 11 keys as items")
    check(all(item.get_parent() == row for item in items), "each key knows its row as its parent")
    check(items[9].get_name() == "десятая клавиша", "a key is named by its place in the row, %r"
          % items[9].get_name())
    palette = find(window, lambda a: a.get_role() == pyatspi.ROLE_LIST
                   and a.get_name() == "буквы и знаки")
    check(palette is not None and palette.get_child_count() == 46,
          "the palette is a list of its 46 tiles")
    check(find(window, lambda a: a.get_role() == pyatspi.ROLE_PUSH_BUTTON
               and a.get_name() == "буква А") is None, "no tile is a button")
    print("ok: the palette and the rows of keys are lists", flush=True)


def read_the_message(s):
    # Only now: the bindings find the accessibility bus through the session bus when loaded.
    import gi
    gi.require_version("Atspi", "2.0")
    import pyatspi

    # Listening before the program starts, so that its bridge sends the events from its first
    # moment on.
    announcements = Announcements(pyatspi)

    s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    s.spawn([s.program])
    window = first_window(pyatspi)
    o1, _ = s.origin(s.window(FIRST_TITLE))
    label = wait_for(lambda: find(window, lambda a: a.get_description() == MESSAGE_DESCRIPTION),
                     "the message in the first window's accessible tree")
    announcements.watched = label
    check(label.get_role() == pyatspi.ROLE_LABEL,
          "the message is a label to a screen reader, %s" % label.get_role_name())
    check(fresh(label).get_name() == "", "the message is empty before a check")

    button = find(window, lambda a: a.get_role() == pyatspi.ROLE_PUSH_BUTTON
                  and a.get_name() == "Проверка")
    check(button is not None, "the check button is found by its caption")
    extents = button.get_extents(pyatspi.DESKTOP_COORDS)
    expected = (o1[0] + CHECK1[0], o1[1] + CHECK1[1], CHECK1[2], CHECK1[3])
    check((extents.x, extents.y, extents.width, extents.height) == expected,
          "the check button lies where the screen shows it, %s"
          % ((extents.x, extents.y, extents.width, extents.height),))

    # The keyboard's play reaches the check button, though Qt's own Tab does not.
    check(button.get_state_set().contains(pyatspi.STATE_FOCUSABLE), "the check button is focusable")
    check_lists(pyatspi, window)

    s.click(o1, middle(CHECK1))
    read = announcements.wait(1)
    check(read == [RETRY], "after a check the screen reader is told and reads %r" % read[-1])
    check(fresh(label).get_name() == RETRY, "the message reads \"%s\"" % RETRY)

    s.click(o1, middle(CHECK1))
    read = announcements.wait(2)
    check(read == [RETRY, RETRY], "the same verdict once more is announced once more")


if __name__ == "__main__":
    sys.exit(run_with_accessibility(__doc__, read_the_message))
