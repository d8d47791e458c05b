#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind pupil hears of the program in the browser: the real Orca reading chromium.

Starts Xvfb on a display of its own with openbox, a private D-Bus session bus and the AT-SPI bus
on it, speech-dispatcher whose only output module writes every text it is given into a file, and
Orca speaking Russian (as orca_keyboard.py does on the desktop); then chromium with the folder
that scripts/web writes, served from localhost. The pointer is never moved: the pupil plays the
first window's first steps by the keyboard alone, and the test checks at every step what Orca
said. In the browser Qt tells the screen reader nothing of the focus or of the program's
announcements; the program tells the page's live region instead (widgets/screenreader_wasm.cpp),
and that is what is heard here: the window's title, task and hint as it comes up, where the
focus goes, what was lifted and dropped, and the check's verdict.

Usage: browser_speech.py SITE
"""

import json
import os
import signal
import sys
import time

sys.dont_write_bytecode = True  # leaves the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import devtools  # noqa: E402
import orca_keyboard as orca  # noqa: E402
import screen_reader  # noqa: E402
from real_windows import FIRST_TITLE, Failure, check  # noqa: E402

# What Qt's page puts in each window for a screen reader to switch its bridge on; the page does
# that itself, so the pupil never hears it.
QT_ENABLE_BUTTON = "Enable Screen Reader"


def start_chromium(s, home):
    """Chromium as a pupil's: no flag for accessibility, which it turns on itself as it finds a
    screen reader on the accessibility bus. Its English interface (Debian's chromium without
    chromium-l10n) would offer to translate the Russian page, in a bubble Orca reads out: that
    offer is switched off in the profile."""
    profile = os.path.join(home, "profile")
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w", encoding="utf-8") as f:
        json.dump({"translate": {"enabled": False}}, f)
    s.start_server()
    s.start_browser(profile)


def first_steps(s, speech):
    # The page loads; the window comes up with its title, then its task and its hint.
    speech.heard(FIRST_TITLE, orca.FIRST_INSTRUCTION)
    speech.heard_with(orca.FIRST_HINT)
    speech.says(orca.FIRST_HINT_SAYS)

    # The first key, Page Down as the hint says; the row's start is said.
    orca.press(s, ["Next"])
    speech.heard("первый ряд, первая клавиша, пусто")
    orca.press(s, ["Left"])
    speech.heard("начало ряда")
    # The empty key lifted says what it does; carried to the next key, the key says what it holds
    # and what is carried; dropped there, that the key is empty already.
    orca.press(s, ["Space"])
    speech.heard(orca.EMPTY_KEY_LIFTED)
    orca.press(s, ["Right"])
    speech.heard("вторая клавиша, пусто, в руках: ластик")
    orca.press(s, ["Space"])
    speech.heard("клавиша и так пуста")
    # F1 says the task and the hint again.
    orca.press(s, ["F1"])
    speech.heard(orca.FIRST_INSTRUCTION)
    speech.heard_with(orca.FIRST_HINT)

    # Into the palette: the list is named as the focus comes into it, then the tile; along it
    # only the tiles. A tile on the way says it takes nothing carried.
    orca.press(s, ["Backtab"])
    speech.heard("буквы и знаки, буква А")
    orca.press(s, ["Right"] * 6)
    speech.heard("буква Ж")
    orca.press(s, ["Space"])
    speech.heard("буква Ж взята")
    orca.press(s, ["Right"])
    speech.heard("буква З, сюда нельзя")
    # Back to the keys with Ж, dropped on the key the eraser was carried to.
    orca.press(s, ["Tab"])
    speech.heard("первый ряд, вторая клавиша, пусто, в руках: Ж")
    orca.press(s, ["Space"])
    speech.heard("Ж — на вторую клавишу первого ряда")
    # The key holds it now; a key further on is said with the key alone.
    orca.press(s, ["Right"])
    speech.heard("третья клавиша, пусто")

    # The check button after the keys; the board is not right yet, and the same verdict twice
    # is said twice.
    orca.press(s, ["Tab"])
    speech.heard("Проверка")
    orca.press(s, ["Space"])
    speech.heard("Подумай еще")
    orca.press(s, ["Space"])
    speech.heard("Подумай еще")


def play(s):
    s.run(["setxkbmap", "-layout", "ru"])
    home = s.runtime.name
    spoken = os.path.join(home, "spoken")
    speech = orca.Speech(spoken)
    orca.start_speech(s, home, spoken)
    orca.start_orca(s, home)
    try:
        speech.heard("Чтение с экрана включено", timeout=60)
    except Failure:
        with open(os.path.join(home, "orca.log"), encoding="utf-8") as log:
            print(log.read()[-3000:], file=sys.stderr)
        raise
    start_chromium(s, home)
    try:
        first_steps(s, speech)
    except Failure:
        print("The page's last lines to a screen reader: %r" % s.js(
            "[...document.getElementById('spoken').children].slice(-6).map(p => p.textContent)"),
            file=sys.stderr)
        raise
    finally:
        print("Orca said:", file=sys.stderr if speech.failures else sys.stdout)
        for line in speech.lines():
            print("    " + line, flush=True)
    check(not any(QT_ENABLE_BUTTON in line for line in speech.lines()),
          "Orca never reads Qt's English button")
    # Each window's title is said as it comes up, once: the page's own title is Orca's to say.
    speech.times(1, FIRST_TITLE)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    s = browser.BrowserSession(os.path.abspath(sys.argv[1]))
    groups = []

    def interrupted(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, interrupted)
    began = time.monotonic()
    try:
        s.start_display()
        screen_reader.start_session_bus(s)
        groups.append(screen_reader.start_accessibility_bus(s))
        play(s)
        print("browser speech test: passed in %.0f s" % (time.monotonic() - began), flush=True)
        return 0
    except (Failure, devtools.DevToolsError) as failure:
        print("FAIL:", failure, file=sys.stderr, flush=True)
        s.screenshot_failure("browser_speech")
        return 1
    finally:
        s.stop()
        for group in groups:
            try:
                os.killpg(group, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__":
    sys.exit(main())
