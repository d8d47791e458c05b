#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under a dark desktop theme that is saved again while it runs, on a private Xvfb
with openbox, judged from screenshots.

The theme is qt6ct's "darker" colour scheme (QT_QPA_PLATFORMTHEME=qt6ct, a qt6ct configuration
in a private XDG_CONFIG_HOME). While the program runs, the configuration is saved again as
QSettings saves it, a same-content file renamed over it; qt6ct applies it some seconds later.
Through that and a repaint of the windows (minimised and restored), once while the second window
is made but hidden and once with both windows shown, every text keeps the program's own colour
on a light ground: the palette's letters, the keys' letters, each window's instruction, its
message and its «Проверка», measured against their ground as WCAG 1.4.3 asks (4.5:1, 3:1 for
large text). No screenshot taken while qt6ct applies its settings shows them otherwise.

Usage: dark_theme.py PROGRAM [DESKTOP]
DESKTOP, if given, is the session's XDG_CURRENT_DESKTOP. The program reads no desktop settings
(on no desktop); qt6ct is loaded all the same, and whether it applies its settings or nothing,
the windows stay light: the test watches them as long as qt6ct would take, and says which it saw.
"""

import collections
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_windows as rw  # noqa: E402
from real_windows import check, wait_for  # noqa: E402

SCHEME = "/usr/share/qt6ct/colors/darker.conf"
QT6CT_CONF = """[Appearance]
color_scheme_path={}
custom_palette=true
style=Fusion
""".format(SCHEME)

# qt6ct applies saved settings 3 seconds after their folder changes.
RELOAD_TIMEOUT = 12

NAVY = (0x00, 0x00, 0x80)
GREEN = (0x00, 0x80, 0x00)
BLUE = (0x00, 0x00, 0xFF)
RED = (0xFF, 0x00, 0x00)

# WCAG's large text is 18 points (24 px), or 14 points (18.67 px) in bold.
NORMAL, LARGE = 4.5, 3.0


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4


def luminance(pixel):
    r, g, b = (linear(c) for c in pixel)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Text:
    """A text of a window: where it lies in the client area (a rect that holds it and its ground,
    clear of other elements' edges), the colour the program gives it, the contrast it needs."""

    def __init__(self, name, rect, colour, needed, kind=None):
        self.name, self.rect, self.colour, self.needed = name, rect, colour, needed
        self.kind = kind or name  # what the figures printed put it with

    def measure(self, shot, origin):
        """The text's ink, its ground and their contrast. The text covers less than half of the
        rect, so the pixel of middle luminance is one of its ground, which may be shaded; the ink
        is, of all the pixels, the one that stands out from the ground most: the colour of the
        glyphs' cores."""
        ox, oy = origin
        x0, y0, w, h = self.rect
        pixels = [shot.pixel(ox + x, oy + y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]
        ground = sorted(pixels, key=luminance)[len(pixels) // 2]
        ink = max(pixels, key=lambda p: contrast(p, ground))
        return ink, ground, contrast(ink, ground)

    def fault(self, shot, origin):
        """What is wrong with the text as it is shown, or None."""
        ink, ground, ratio = self.measure(shot, origin)
        if ratio < self.needed:
            return "%s: %.2f:1 against its ground, %.1f:1 needed (ink %s, ground %s)" % (
                self.name, ratio, self.needed, ink, ground)
        if not rw.close_to(ink, self.colour, 40):
            return "%s: drawn in %s on %s, not in its own colour %s" % (
                self.name, ink, ground, self.colour)
        if luminance(ground) < 0.5:
            return "%s: on a dark ground %s" % (self.name, ground)
        return None


def tiles():
    texts = []
    for top, characters, lefts in rw.TILE_LINES:
        for i, character in enumerate(characters):
            right = lefts[i + 1] if i + 1 < len(lefts) else lefts[i] + 26
            texts.append(Text("the palette's %s" % character, (lefts[i], top, right - lefts[i], 27),
                              NAVY, LARGE, "the palette's letters"))
    return texts


def shrunk(rect, by):
    x, y, w, h = rect
    return x + by, y + by, w - 2 * by, h - 2 * by


# The first window: its instruction (19 px bold), the palette (19 px bold), the message of a
# failed check (21 px) and «Проверка» (24 px bold), within its frame.
FIRST = [
    Text("the first window's instruction", (72, 0, 747, 54), GREEN, LARGE),
    *tiles(),
    Text("the first window's message", (rw.MESSAGE1[0], rw.MESSAGE1[1], 600, 36), BLUE, NORMAL),
    Text("the first window's «Проверка»", shrunk(rw.CHECK1, 8), RED, LARGE),
]


def key_letters():
    texts = []
    for characters, _, _ in rw.ROWS:
        for character in characters:
            left, top = rw.key_place(character, second=True)
            # The letter on the cap's face, clear of the cap's frame.
            texts.append(Text("the second window's key %s" % character,
                              (left + 6, top + 12, rw.KEY - 12, rw.KEY - 18), NAVY, LARGE,
                              "the second window's keys"))
    return texts


# The second window: its instruction (19 px bold), the keys' letters (24 px bold), the message of
# a failed check (24 px) and «Проверка» (24 px bold).
SECOND = [
    Text("the second window's instruction", (64, 0, 748, 27), GREEN, LARGE),
    *key_letters(),
    Text("the second window's message", (rw.MESSAGE2[0], rw.MESSAGE2[1], 891 - rw.MESSAGE2[0], 36),
         RED, LARGE),
    Text("the second window's «Проверка»", shrunk(rw.CHECK2, 8), RED, LARGE),
]

# What a screenshot taken while qt6ct applies its settings is judged by: a letter of the palette
# or a key, and «Проверка».
GLANCE_FIRST = [FIRST[1], FIRST[-1]]
GLANCE_SECOND = [SECOND[1], SECOND[-1]]


class Program:
    def __init__(self, s, program):
        self.s = s
        self.log_path = os.path.join(s.runtime.name, "stderr")
        self.log = open(self.log_path, "wb")
        self.process = s.spawn([program], stdout=subprocess.DEVNULL, stderr=self.log)

    def stderr(self):
        with open(self.log_path, "rb") as log:
            return log.read().decode(errors="replace")

    def reloads(self):
        return self.stderr().count("qt6ct: updating settings")


def config_home(s):
    home = os.path.join(s.runtime.name, "config")
    os.makedirs(os.path.join(home, "qt6ct"))
    with open(os.path.join(home, "qt6ct", "qt6ct.conf"), "w", encoding="utf-8") as out:
        out.write(QT6CT_CONF)
    return home


def save_settings_again(home):
    """The settings saved as QSettings saves them: written beside, renamed over the old file."""
    path = os.path.join(home, "qt6ct", "qt6ct.conf")
    with open(path + ".new", "w", encoding="utf-8") as out:
        out.write(QT6CT_CONF)
    os.rename(path + ".new", path)


def all_well(shot, windows):
    """The first fault of the texts of windows ((origin, texts) pairs) on shot, or None."""
    for origin, texts in windows:
        for text in texts:
            fault = text.fault(shot, origin)
            if fault:
                return fault
    return None


def judge(s, windows, when):
    """Every text of windows ((origin, texts) pairs) in its colour on a light ground, standing
    out from it enough; the figures are printed, the letters' as their weakest."""
    s.park()
    shot = s.settled()
    for origin, texts in windows:
        figures = collections.OrderedDict()
        for text in texts:
            fault = text.fault(shot, origin)
            if fault:
                raise rw.Failure(fault + " " + when)
            kind = text.kind
            ratio = text.measure(shot, origin)[2]
            figures[kind] = min(figures.get(kind, ratio), ratio)
        print("ok: every text %s: %s" % (
            when, ", ".join("%s %.2f:1" % item for item in figures.items())), flush=True)


def through_reload(s, program, home, windows, when):
    """Saves qt6ct's settings again and watches the windows until qt6ct has applied them (or,
    where it applies nothing, as long as it would take): no screenshot may show them dark."""
    before = program.reloads()
    save_settings_again(home)
    saved = time.monotonic()
    deadline = time.monotonic() + RELOAD_TIMEOUT
    applied_at = None
    shots = 0
    while time.monotonic() < deadline:
        fault = all_well(s.screen(), windows)
        shots += 1
        if fault:
            raise rw.Failure("%s, %.1f s after qt6ct's settings were saved again %s"
                             % (fault, time.monotonic() - saved, when))
        if applied_at is None and program.reloads() > before:
            applied_at = time.monotonic()
            deadline = min(deadline, applied_at + 1.5)
    print("note: qt6ct %s its settings saved again %s" % (
        "applied" if applied_at else "did not apply", when), flush=True)
    print("ok: all of %d screenshots since qt6ct's settings were saved again show the windows light"
          % shots, flush=True)


def second_frame(s, second):
    """The second window's place on the screen with its frame: x, y, width, height."""
    (x, y), (w, h) = s.origin(second)
    return x - 10, y - 30, w + 20, h + 40


def overlaps(text, origin, frame):
    x, y, w, h = text.rect
    fx, fy, fw, fh = frame
    x, y = x + origin[0], y + origin[1]
    return x < fx + fw and fx < x + w and y < fy + fh and fy < y + h


def repaint(s, first):
    """Minimised and restored: the windows are drawn afresh."""
    s.xdo("windowminimize", "--sync", first)
    wait_for(lambda: not s.visible_windows(rw.FIRST_TITLE), "the first window to be minimised")
    s.xdo("windowactivate", "--sync", first)
    wait_for(lambda: s.visible_windows(rw.FIRST_TITLE), "the first window to be restored")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    program_path = os.path.abspath(sys.argv[1])
    desktop = sys.argv[2] if len(sys.argv) == 3 else None
    s = rw.Session(program_path)
    try:
        s.start_display()
        home = config_home(s)
        s.env["XDG_CONFIG_HOME"] = home
        s.env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
        s.env["QT_LOGGING_RULES"] = "qt6ct.debug=true"
        s.env.pop("XDG_CURRENT_DESKTOP", None)
        if desktop:
            s.env["XDG_CURRENT_DESKTOP"] = desktop
        program = Program(s, program_path)

        first = s.window(rw.FIRST_TITLE)
        o1, _ = s.origin(first)
        wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.CHECK1, 0)[0] > 50,
                 "the first window to be drawn")
        check("using qt6ct plugin" in program.stderr(), "the program runs with qt6ct")
        s.click(o1, rw.middle(rw.CHECK1))
        message = (rw.MESSAGE1[0], rw.MESSAGE1[1], 600, 36)
        wait_for(lambda: rw.ink_extent(s.screen(), o1, message, 2)[0] > 30,
                 "the message of a failed check")
        judge(s, [(o1, FIRST)], "as the program starts")

        # The second window is made in idle time and stays hidden until «Далее».
        through_reload(s, program, home, [(o1, GLANCE_FIRST)], "with the second window hidden")
        repaint(s, first)
        judge(s, [(o1, FIRST)], "after qt6ct's settings were saved again and the window redrawn")

        for characters, _, _ in rw.ROWS:
            for character in characters:
                s.drag(o1, rw.tile_point(character), o1, rw.slot_point(character))
        s.click(o1, rw.middle(rw.CHECK1))
        wait_for(lambda: rw.ink_extent(s.screen(), o1, rw.NEXT, 2)[0] > 20,
                 "«Далее» to be enabled")
        s.click(o1, rw.middle(rw.NEXT))
        second = s.window(rw.SECOND_TITLE)
        # Beside the first window's palette, so that both windows' texts are in sight.
        s.xdo("windowmove", "--sync", second, 700, 420)
        o2 = wait_for(lambda: (lambda o: o if o[0] >= 700 else None)(s.origin(second)[0]),
                      "the second window to move")
        s.click(o2, rw.middle(rw.CHECK2))
        message2 = (rw.MESSAGE2[0], rw.MESSAGE2[1], 891 - rw.MESSAGE2[0], 36)
        wait_for(lambda: rw.ink_extent(s.screen(), o2, message2, 0)[0] > 30,
                 "the second window's message of a failed check")
        judge(s, [(o2, SECOND)], "in the second window, shown after qt6ct's settings were saved")

        # Both windows shown: of the first window's texts, those the second one leaves in sight.
        in_sight = [t for t in FIRST if not overlaps(t, o1, second_frame(s, second))]
        through_reload(s, program, home, [(o1, in_sight[:2]), (o2, GLANCE_SECOND)],
                       "with both windows shown")
        repaint(s, first)
        wait_for(lambda: s.visible_windows(rw.SECOND_TITLE), "the second window to come back")
        # The first window comes back in front, as the pupil restored it; the second is brought
        # in front of it again, where it was before.
        s.xdo("windowactivate", "--sync", second)
        judge(s, [(o1, in_sight), (o2, SECOND)],
              "in both windows after qt6ct's settings were saved again and the windows redrawn")

        # Closed as a panel closes it.
        s.run(["wmctrl", "-i", "-c", hex(first)])
        try:
            code = program.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise rw.Failure("the program is still running after its first window was closed")
        check(code == 0, "closing the first window ends the program (exit code %d)" % code)
        return 0
    except rw.Failure as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("dark_theme")
        return 1
    finally:
        s.stop()


if __name__ == "__main__":
    sys.exit(main())
