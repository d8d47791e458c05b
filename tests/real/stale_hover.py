#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""No pointed-at look left on a key cap whose window was minimised while the mouse button held it.

On a real X server under openbox: the mouse button goes down on a key cap's top strip (the part of
the cap its slot leaves free), the first window is minimised with the button held, the pointer
leaves and the button comes up while the window is away, and the window is restored from the
window manager with the pointer off it. The key cap then looks as it did before it was pressed,
and as its neighbour does, with nothing left of the pointer over it or of the press.

Usage: stale_hover.py PROGRAM
"""

import sys

from real_windows import (FIRST_TITLE, KEY, CHECK1, Failure, Session, check, ink_extent,
                          key_place, wait_for)

PRESSED = "Ж"
# The rounded corners of a cap let the background through, which differs from place to place.
INSET = 3
# A point of the window on no element: below the keys, left of «Проверка».
AWAY = (60, 440)


def cap(screen, origin, character):
    left, top = key_place(character)
    return screen.crop(origin[0] + left + INSET, origin[1] + top + INSET,
                       KEY - 2 * INSET, KEY - 2 * INSET)


def main():
    program = sys.argv[1]
    s = Session(program)
    try:
        s.start_display()
        s.spawn([program])
        first = s.window(FIRST_TITLE)
        origin, _ = s.origin(first)
        wait_for(lambda: ink_extent(s.screen(), origin, CHECK1, 0)[0] > 50,
                 "the first window to be drawn")
        s.park()
        before = s.settled()

        left, top = key_place(PRESSED)
        s.xdo("mousemove", origin[0] + left + KEY // 2, origin[1] + top + 2)
        check(cap(s.settled(), origin, PRESSED) != cap(before, origin, PRESSED),
              "the key cap pointed at takes another look")
        s.xdo("mousedown", 1)
        s.settled()
        s.xdo("windowminimize", "--sync", first)
        wait_for(lambda: not s.visible_windows(FIRST_TITLE), "the first window to be minimised")
        # The program hears of it a moment later than the window manager's list says.
        s.xdo("sleep", 0.5)
        # Where the pupil lets go, over the window's place, but on no key.
        s.xdo("mousemove", origin[0] + AWAY[0], origin[1] + AWAY[1], "sleep", 0.1,
              "mouseup", 1, "sleep", 0.2)
        s.xdo("windowactivate", "--sync", first)
        wait_for(lambda: s.visible_windows(FIRST_TITLE), "the first window to be restored")
        placed = origin
        wait_for(lambda: s.origin(first)[0] == placed, "the first window back where it was")

        # The window's frame comes back before its paint: the cap is judged once the window is
        # still, and must not change after that.
        s.xdo("sleep", 1)
        after = s.settled()
        wait_for(lambda: s.settled().pixels == after.pixels, "the restored window to be still")
        after = s.screen()
        check(cap(after, origin, PRESSED) == cap(before, origin, PRESSED),
              "the key cap pressed before the minimise looks as it did before the press")
        check(cap(after, origin, "Э") == cap(before, origin, "Э"),
              "its neighbour looks as it did too")
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("stale_hover")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
