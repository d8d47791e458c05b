#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first window on small screens under KWin, natively on Wayland: whole on the screen, title bar
and all.

KWin draws the windows' frames itself there (Breeze: a title bar 37 pixels high at 100 %) and tells
a program nothing of them, where the program would fit its window to the screen with the frame it
was designed for. Each screen is KWin's output, nested on the test's own Xvfb: 1024x540 at 100 %,
and 1280x720 at 200 % (640x360 logical pixels). KWin tells where the window's frame is through its
scripting, on a private D-Bus session.

Usage: kwin_frames.py PROGRAM
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
import touch  # noqa: E402
from real_windows import Failure, check, wait_for  # noqa: E402

SCREENS = [((1024, 540), 1), ((640, 360), 2)]


def on_screen(program, output, scale):
    s = touch.KWin(program)
    try:
        s.start_kwin(False, scale, output)
        log = open(os.path.join(s.runtime.name, "program.log"), "w")
        s.children.append(subprocess.Popen([program], env=s.app_env, stdin=subprocess.DEVNULL,
                                           stdout=log, stderr=subprocess.STDOUT))
        wait_for(lambda: s.frames().get(rw.FIRST_TITLE), "the first window")
        # Fitted once its frame is on the screen.
        time.sleep(1)
        x, y, w, h = s.frames()[rw.FIRST_TITLE]
        where = "%dx%d at %d %%" % (output[0] * scale, output[1] * scale, scale * 100)
        check(x >= 0 and y >= 0 and x + w <= output[0] and y + h <= output[1],
              "the first window's frame, %dx%d at %d,%d, lies on the %s screen of %dx%d logical "
              "pixels" % (w, h, x, y, where, *output))
    except Failure:
        s.screenshot_failure("kwin_frames_%d" % scale)
        raise
    finally:
        s.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    try:
        for output, scale in SCREENS:
            on_screen(program, output, scale)
        return 0
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        return 1


if __name__ == "__main__":
    sys.exit(main())
