#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drags under a window manager that focuses a window on a click without raising it.

Starts Xvfb on a free display and openbox on it with a configuration of its own, where a click
into a window focuses it and leaves it where it is in the stack. The second window lies over one
slot of the first; a letter dragged from the first window onto that place must not land in the
hidden slot: what the pupil sees there is the second window's key.

Usage: no_raise.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys

from real_windows import (CHECK1, FIRST_TITLE, KEY, NEXT, ROWS, SECOND_TITLE, Failure, Session,
                          check, ink_extent, key_place, middle, slot_point, tile_point, wait_for)

SCREEN = (2000, 1000)


def no_raise_config(directory):
    with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
        config = f.read()
    client = re.search(r'<context name="Client">.*?</context>', config, re.S)
    if not client:
        raise Failure("openbox's rc.xml has no mouse bindings for the client area")
    config = (config[:client.start()] + client.group(0).replace('<action name="Raise"/>', "")
              + config[client.end():])
    path = os.path.join(directory, "rc.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(config)
    return path


def slot_rect(o1, character):
    left, top = key_place(character)
    return o1[0] + left, o1[1] + top + 5, KEY, 41


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    s = Session(os.path.abspath(sys.argv[1]))

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)

    def park():
        s.xdo("mousemove", SCREEN[0] - 5, 5)

    try:
        s.start_x(size=SCREEN)
        s.spawn(["openbox", "--sm-disable", "--config-file", no_raise_config(s.runtime.name)],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: b"window id" in s.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                check=False),
                 "openbox to manage the screen")
        process = s.spawn([s.program])
        first = s.window(FIRST_TITLE)
        o1, _ = s.origin(first)
        wait_for(lambda: ink_extent(s.screen(), o1, CHECK1, 0)[0] > 50, "the first window to be drawn")

        # The board solved opens the second window.
        for characters, _, _ in ROWS:
            for character in characters:
                s.drag(o1, tile_point(character), o1, slot_point(character))
        s.click(o1, middle(CHECK1))
        park()
        start = wait_for(lambda: (lambda sc: sc if ink_extent(sc, o1, NEXT, 2)[0] > 30 else None)(
            s.screen()), "\"Далее\" to turn blue after a successful check")
        hidden, control = "\\", "1"
        hidden_before = start.crop(*slot_rect(o1, hidden))
        control_before = start.crop(*slot_rect(o1, control))

        # The second window covers the last key of the first one's top row, not its tiles.
        s.click(o1, middle(NEXT))
        second = s.window(SECOND_TITLE)
        s.xdo("windowmove", "--sync", second, o1[0] + 740, o1[1] + 100)
        hx, hy = o1[0] + slot_point(hidden)[0], o1[1] + slot_point(hidden)[1]
        wait_for(lambda: (lambda o: o[0][0] < hx < o[0][0] + o[1][0]
                          and o[0][1] < hy < o[0][1] + o[1][1])(s.origin(second)),
                 "the second window to cover the slot of \"%s\"" % hidden)
        park()
        covered = s.settled()
        check(covered.crop(*slot_rect(o1, hidden)) != hidden_before,
              "the second window lies over the first one's slot of \"%s\"" % hidden)

        # A press on a tile focuses the first window and leaves it behind.
        s.drag(o1, tile_point("Ж"), o1, slot_point(hidden))
        park()
        after = s.settled()
        check(after.crop(*slot_rect(o1, hidden)) == covered.crop(*slot_rect(o1, hidden)),
              "the second window still lies over the slot after the drag")
        s.xdo("windowraise", first)
        park()
        raised = wait_for(lambda: (lambda sc: sc if sc.crop(*slot_rect(o1, control))
                                   == control_before else None)(s.screen()),
                          "the first window in front again")
        check(raised.crop(*slot_rect(o1, hidden)) == hidden_before,
              "a letter dropped where the second window is in front stays out of the hidden slot")

        # The same drag onto a slot that lies free does land.
        s.drag(o1, tile_point("Ж"), o1, slot_point(control))
        park()
        wait_for(lambda: s.screen().crop(*slot_rect(o1, control)) != control_before,
                 "the slot of \"%s\" to take the letter" % control)
        print("ok: a letter dropped on a free slot lands", flush=True)
        process.terminate()
        process.wait(timeout=10)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
