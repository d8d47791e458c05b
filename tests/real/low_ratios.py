#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first window drawn whole at pixel ratios below 1, on a real X server under openbox.

Starts the program at a ratio of 1 and then at 0.5, 0.75 and 0.9 (QT_SCALE_FACTOR, and
QT_SCREEN_SCALE_FACTORS for 0.75), each time on an Xvfb of 1920x1200 of its own, and sets each
part of the window (the palette's lines, the rows of keys, «Проверка», «Далее») beside the same
part of the window at 1, shrunk to the ratio: a part that is missing or drawn in fragments, at its
full size in a corner, differs from it by far more than the drawing of edges at another size does.

Usage: low_ratios.py PROGRAM
"""

import subprocess
import sys

import real_windows as rw
from real_windows import CHECK1, FIRST_TITLE, NEXT, ROWS, TILE_LINES, Failure, Session, wait_for

SCREEN = (1920, 1200)
CASES = [("QT_SCALE_FACTOR", "0.5"), ("QT_SCALE_FACTOR", "0.75"),
         ("QT_SCREEN_SCALE_FACTORS", "0.75"), ("QT_SCALE_FACTOR", "0.9")]
# The mean difference of a part from the shrunk window at 1, per channel, out of 255, at most: a
# part drawn whole differs by its edges only (1 to 6 measured); a part missing, with the
# background where it should be, or drawn at its full size in fragments, by 10 to 24.
MOST = 8.0
# The palette's letters, 6 to 7 pixels high at 0.5, are rasterised differently by each Qt (6.9 with
# Qt 6.4, up to 11.7 with Qt 6.8); a line missing or drawn twice as large differs by 19 to 31.
MOST_SMALL_TEXT = 14.0

# The parts judged, in the window's logical pixels.
PARTS = ([("the palette's line %d" % (n + 1), (24, top, 620, 27)) for n, (top, _, _) in
          enumerate(TILE_LINES)]
         + [("the row of keys %s" % keys[:3], (left, top, len(keys) * rw.PITCH - 7, rw.KEY))
            for keys, left, top in ROWS]
         + [("«Проверка»", CHECK1), ("«Далее»", NEXT)])


def client_area(variable, factor, program):
    """The first window's client area as RGB bytes, its width and height, once it is still."""
    s = Session(program)
    try:
        s.start_x(SCREEN)
        s.spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: b"window id" in s.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                check=False), "openbox to manage the screen")
        if variable:
            s.env[variable] = factor
        s.spawn([program])
        window = s.window(FIRST_TITLE)
        s.xdo("mousemove", SCREEN[0] - 5, SCREEN[1] - 5)

        def shot():
            return s.run(["import", "-window", str(window), "-depth", "8", "rgb:-"])
        wait_for(lambda: len(shot()) > 0, "the window's picture")
        # Drawn and still: two pictures alike, a little apart.
        previous = shot()
        for _ in range(40):
            s.run(["xdotool", "sleep", "0.3"])
            now = shot()
            if now == previous:
                break
            previous = now
        _, (width, height) = s.origin(window)
        if len(previous) != 3 * width * height:
            raise Failure("the window's picture is not %dx%d" % (width, height))
        return previous, width, height
    except Failure:
        s.screenshot_failure("low_ratios")
        raise
    finally:
        s.stop()


def shrunk(pixels, width, height, to_width, to_height):
    return subprocess.run(["convert", "-size", "%dx%d" % (width, height), "-depth", "8", "rgb:-",
                           "-filter", "box", "-resize", "%dx%d!" % (to_width, to_height),
                           "rgb:-"], input=pixels, check=True, capture_output=True).stdout


def difference(a, b, width, rect, ratio):
    x0, y0, w, h = [round(v * ratio) for v in rect]
    total = 0
    for y in range(y0, y0 + h):
        row = 3 * (y * width)
        for i in range(row + 3 * x0, row + 3 * (x0 + w)):
            total += abs(a[i] - b[i])
    return total / (3 * w * h)


def main():
    program = sys.argv[1]
    reference, width, height = client_area(None, None, program)
    print("ok: the window at 1 is %dx%d" % (width, height), flush=True)
    failures = []
    for variable, factor in CASES:
        ratio = float(factor)
        pixels, w, h = client_area(variable, factor, program)
        if (w, h) == (width, height) and variable == "QT_SCREEN_SCALE_FACTORS":
            # Qt 6.8 takes no screen factor below 1 from this variable: nothing to judge.
            print("skipped: at %s=%s this Qt leaves the window at %dx%d" % (variable, factor, w, h),
                  flush=True)
            continue
        if abs(w - width * ratio) > 2 or abs(h - height * ratio) > 2:
            raise Failure("at %s=%s the window is %dx%d" % (variable, factor, w, h))
        expected = shrunk(reference, width, height, w, h)
        for name, rect in PARTS:
            found = difference(pixels, expected, w, rect, ratio)
            what = "%s=%s: %s differs from the window at 1 by %.1f" % (variable, factor, name, found)
            if found > (MOST_SMALL_TEXT if name.startswith("the palette's") else MOST):
                failures.append(what)
                print("FAIL:", what, flush=True)
            else:
                print("ok:", what, flush=True)
    if failures:
        raise Failure("%d parts drawn wrong, the first: %s" % (len(failures), failures[0]))


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        sys.exit(1)
