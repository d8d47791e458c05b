#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Klaviatura authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""A blind pupil's play: both exercises with the keyboard alone, heard through the real Orca.

Starts Xvfb on a free display and openbox, a private D-Bus session bus and the AT-SPI bus on it,
speech-dispatcher with a configuration of its own whose only output module writes every text it is
given to speak into a file (no sound device is needed), Orca with preferences of its own speaking
Russian, and then the built program with Qt's AT-SPI bridge. xdotool presses keys only: the
pointer is never moved. The test plays the first window from its blank board to the praise, opens
the second with "Далее" and plays it to its praise, then carries one letter of the second window
to a key of the first, lifts one more and closes the second window, and checks at every step what
Orca said. The first window's letters after the first go the quick way (Page Down to the next
empty key, the character typed there), and so do the second window's shapes after the first two
(Page Down to the next key with no shape, the digit of its finger typed there); for those the
test prints the key presses and the seconds of speech per placed letter or shape, and the
seconds a walk along the shapes' list takes, the speech timed by espeak-ng at Orca's default
rate where it is installed. Orca never calls a tile, key or shape a button.

Usage: orca_keyboard.py PROGRAM

With KLAVIATURA_ORCA_KEEP_GOING=1 a text Orca did not say is reported and the play goes on (and
the test still fails), to see every such text at once; KLAVIATURA_ORCA_SPEECH=FILE keeps all
that Orca said in FILE, and KLAVIATURA_ORCA_DEBUG=FILE Orca's own debugging output.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leaves the source tree as it was
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_windows import FIRST_TITLE, SECOND_TITLE, Failure, wait_for  # noqa: E402
from screen_reader import run_with_accessibility  # noqa: E402

# The keys row by row and the palette line by line, as the keyboard walks them.
KEY_ROWS = ["1234567890-+\\", "ЙЦУКЕНГШЩЗХЪ", "ФЫВАПРОЛДЖЭ", "ЯЧСМИТЬБЮ."]
PALETTE = ["АБВГДЕЖЗИЙКЛМНОПРС", "ТУФХЦЧШЩЪЫЬЭЮЯ", "1234567890-.+\\"]
# The signs' names, as Orca says them when their keys are pressed, and their keys as a drop goes
# to them in the second window.
SIGNS = {"-": "тире", "+": "плюс", "\\": "обратная косая черта", ".": "точка"}
SIGN_KEYS = {"-": "с тире", "+": "с плюсом", "\\": "с обратной косой чертой", ".": "с точкой"}
# The shapes in palette order and the keys each one marks; the digit that chooses each, its
# finger's number from left to right over the keyboard; and what each is called in the palette.
ZONES = ["4КВС", "12ЙЦФЯ", "3УЫЧ", "56ЕНАПМИ", "9ЩЛБ", "-+\\ХЪЖЭ.", "0ЗДЮ", "78ГШРОТЬ"]
DIGITS = [3, 1, 2, 4, 6, 8, 7, 5]
SHAPE_NAMES = ["3 — средний палец левой руки", "1 — мизинец левой руки",
               "2 — безымянный палец левой руки", "4 — указательный палец левой руки",
               "6 — средний палец правой руки", "8 — мизинец правой руки",
               "7 — безымянный палец правой руки", "5 — указательный палец правой руки"]

ROWS_SPOKEN = ["первого", "второго", "третьего", "четвёртого"]
PLACES_SPOKEN = ["первую", "вторую", "третью", "четвёртую", "пятую", "шестую", "седьмую", "восьмую",
                 "девятую", "десятую", "одиннадцатую", "двенадцатую", "тринадцатую"]
# The rows of keys and the keys as the focus comes to them.
ROW_NAMES = ["первый ряд", "второй ряд", "третий ряд", "четвёртый ряд"]
KEY_NAMES = ["первая", "вторая", "третья", "четвёртая", "пятая", "шестая", "седьмая", "восьмая",
             "девятая", "десятая", "одиннадцатая", "двенадцатая", "тринадцатая"]

# The keysyms that type each character on a Russian layout.
KEYSYMS = dict(zip("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
                   ("a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse che "
                    "sha shcha hardsign yeru softsign e yu ya").split()))
KEYSYMS = {c: "Cyrillic_" + k for c, k in KEYSYMS.items()}
KEYSYMS.update({"-": "minus", "+": "plus", "\\": "backslash", ".": "period"})
# The buttons, the only elements Orca may call buttons.
BUTTON_WORD = "нажимаемая кнопка"
BUTTONS = ("Проверка", "Далее")

FIRST_INSTRUCTION = ("Нанесите на рисунок клавиатуры русские буквы, цифры, знаки препинания, "
                     "знаки \"+\", \"-\", \"\\\", \".\"")
# How each window's hint begins, said once as it first comes up and again on F1; and what it
# says of the characters, the digits and the check.
FIRST_HINT = "Page Down — к пустой клавише"
FIRST_HINT_SAYS = ("набери на ней букву, цифру или знак", "«Проверка» — Tab после клавиш",
                   "F1 — повторить")
SECOND_HINT = "Page Down — к клавише без фигуры"
SECOND_HINT_SAYS = ("1 — мизинец левой руки, 8 — мизинец правой", "Tab — к фигурам и их цифрам",
                    "«Проверка» — Tab после букв")
EMPTY_KEY_LIFTED = "взята пустая клавиша — это ластик"
CANCELLED = "отменено, ничего не изменилось"
NEXT_OPEN = "Теперь можно нажать «Далее»: Tab и пробел"
# Orca 48 keeps what it read of an element's description for up to two seconds and says that
# again, though it was told of the change: a step that comes back to an element within that time
# waits this long first, in seconds, as a pupil who listens to each sentence does.
ORCA_DESCRIPTION_KEPT = 2.1
SECOND_INSTRUCTION = "Разнесите на клавиатуру фигуры, для зон \"ответственности\" каждого пальца"


def spoken_character(character):
    if character.isalpha():
        return "буква " + character
    if character.isdigit():
        return "цифра " + character
    return SIGNS[character]


def place(lines, character):
    for line, characters in enumerate(lines):
        column = characters.find(character)
        if column >= 0:
            return line, column
    raise KeyError(character)


def key_centre(row, column):
    return (72, 96, 128, 152)[row] + 56 * column + 24


def to_key(character, start="1"):
    """The keys that take the focus from the key of start to the key of character: Up and Down to
    the nearest key of the next row, as the drawn keyboard is staggered, then along the row."""
    row, column = place(KEY_ROWS, start)
    to_row, to_column = place(KEY_ROWS, character)
    keys = []
    while row != to_row:
        step = 1 if to_row > row else -1
        keys.append("Down" if step > 0 else "Up")
        x = key_centre(row, column)
        row += step
        column = min(range(len(KEY_ROWS[row])), key=lambda c: abs(key_centre(row, c) - x))
    keys += ["Right" if to_column > column else "Left"] * abs(to_column - column)
    return keys


def to_tile(character, start="А"):
    """The keys that take the focus from the tile of start to the tile of character."""
    line, column = place(PALETTE, start)
    to_line, to_column = place(PALETTE, character)
    if line == to_line:
        return ["Right" if to_column > column else "Left"] * abs(to_column - column)
    vertical = ["Down" if to_line > line else "Up"] * abs(to_line - line)
    last = len(PALETTE[to_line]) - 1
    if to_column <= last - to_column:
        return vertical + ["Home"] + ["Right"] * to_column
    return vertical + ["End"] + ["Left"] * (last - to_column)


class Speech:
    """What Orca said, as the output module wrote it, one text a line."""

    def __init__(self, path, keep_going=False):
        self.path = path
        self.mark = 0
        # With keep_going a text not said is reported and the play goes on, so that a run shows
        # every check that fails, not only the first.
        self.keep_going = keep_going
        self.failures = []

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def heard(self, *texts, timeout=20.0):
        """Waits until each text has been said, in this order, since the last mark; then marks
        the end of what was said."""
        def said():
            lines = self.lines()[self.mark:]
            at = 0
            for text in texts:
                while at < len(lines) and text not in lines[at]:
                    at += 1
                if at == len(lines):
                    return None
                at += 1
            return self.mark + at
        try:
            self.mark = wait_for(said, "Orca to say %r" % (texts,),
                                 min(timeout, 5.0) if self.keep_going else timeout)
        except Failure:
            failure = "Orca did not say %r; it said %r" % (texts, self.lines()[self.mark:])
            if not self.keep_going:
                raise Failure(failure)
            print("FAIL: " + failure, flush=True)
            self.failures.append(texts)
            return
        print("ok: Orca said %r" % (texts,), flush=True)

    def says(self, texts):
        """The line last heard says each of texts."""
        line = self.lines()[self.mark - 1] if self.mark else ""
        for text in texts:
            if text in line:
                continue
            failure = "Orca's line %r does not say %r" % (line, text)
            if not self.keep_going:
                raise Failure(failure)
            print("FAIL: " + failure, flush=True)
            self.failures.append((text,))
        print("ok: Orca's line says %r" % (texts,), flush=True)

    def heard_with(self, text, timeout=20.0):
        """Waits until text has been said in the line last heard or in the one after it: Orca 43
        says each sentence of an announcement on a line of its own, Orca 48 all on one line."""
        if self.mark and text in self.lines()[self.mark - 1]:
            print("ok: Orca's line says %r" % (text,), flush=True)
            return
        before = self.mark
        self.heard(text, timeout=timeout)
        if self.mark not in (before, before + 1):
            failure = "Orca said %r, not with the line before it, %r" % (
                text, self.lines()[before - 1] if before else "")
            if not self.keep_going:
                raise Failure(failure)
            print("FAIL: " + failure, flush=True)
            self.failures.append((text,))

    def skip(self):
        self.mark = len(self.lines())

    def times(self, count, *texts):
        """Each text has been said count times, though the windows came up again and again."""
        for text in texts:
            times = sum(text in line for line in self.lines())
            if times != count:
                raise Failure("Orca said %r %d times" % (text, times))
        print("ok: Orca said each of %r %d times" % (texts, count), flush=True)

    def no_button_word(self):
        """Orca has called nothing but the windows' buttons a button."""
        for line in self.lines():
            if BUTTON_WORD in line:
                check_line = line.replace(BUTTON_WORD, "").strip(" .")
                if check_line not in BUTTONS:
                    raise Failure("Orca called %r a button" % line)
        print("ok: only the buttons were called buttons", flush=True)


def seconds_of_speech(lines):
    """How long espeak-ng, at its default rate (Orca's), takes to say the lines; None when
    espeak-ng or sox is not installed."""
    if not (shutil.which("espeak-ng") and shutil.which("soxi")):
        return None
    total = 0.0
    with tempfile.TemporaryDirectory() as where:
        wav = os.path.join(where, "line.wav")
        for line in lines:
            if not line.strip():
                continue
            subprocess.run(["espeak-ng", "-v", "ru", "-w", wav, line], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            total += float(subprocess.run(["soxi", "-D", wav], check=True,
                                          stdout=subprocess.PIPE).stdout)
    return total


def configure_speech(s, home, spoken):
    """speech-dispatcher's configuration: one generic output module, which appends each text it
    is to speak to spoken. Its audio is ALSA's null device, which every machine has."""
    config = os.path.join(home, "speechd")
    os.makedirs(os.path.join(config, "modules"))
    with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as f:
        f.write('AddModule "recorder" "sd_generic" "recorder.conf"\n'
                'DefaultModule recorder\n'
                'LanguageDefaultModule "ru" "recorder"\n'
                'LanguageDefaultModule "en" "recorder"\n'
                'AudioOutputMethod "alsa"\n'
                'AudioALSADevice "null"\n')
    with open(os.path.join(config, "modules", "recorder.conf"), "w", encoding="utf-8") as f:
        # The module puts the text, its quotes escaped, in place of $DATA.
        f.write(r'''GenericExecuteSynth "printf \'%%s\\n\' \'$DATA\' >> %s"''' % spoken + "\n")
        # Orca 48 (Debian 13) asks for the language of the locale, "C" in C.UTF-8, and the
        # module recodes the text of a language it has no line for into ISO 8859-1, which has
        # no Russian: question marks.
        f.write('GenericLanguage "ru" "ru" "utf-8"\n'
                'GenericLanguage "en" "en" "utf-8"\n'
                'GenericLanguage "c" "c" "utf-8"\n'
                'AddVoice "ru" "MALE1" "ru"\n'
                'AddVoice "en" "MALE1" "en"\n'
                'GenericMaxChunkLength 10000\n')
    return config


def start_speech(s, home, spoken):
    config = configure_speech(s, home, spoken)
    socket = os.path.join(home, "speechd.sock")
    s.spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", socket,
             "--log-dir", home], start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket")
    s.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket


def start_orca(s, home):
    """Orca as a Russian-speaking pupil has it: its defaults, its texts in Russian."""
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        s.env[name] = os.path.join(home, name.lower())
    s.env["HOME"] = home
    s.env["GSETTINGS_BACKEND"] = "memory"
    s.env["LANGUAGE"] = "ru"
    s.env["LANG"] = "C.UTF-8"
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs)
    log = open(os.path.join(home, "orca.log"), "w", encoding="utf-8")
    debug = ["--debug-file", os.environ["KLAVIATURA_ORCA_DEBUG"]] \
        if os.environ.get("KLAVIATURA_ORCA_DEBUG") else []
    s.spawn([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_orca.py"),
             "--user-prefs", prefs] + debug, start_new_session=True, stdout=log, stderr=log)
    log.close()


def press(s, keys, delay=0.03):
    """Presses the keys one after the other, delay seconds apart. Qt hands each key to the
    screen reader first and waits a moment for its answer; when Orca is slower, Qt goes on with
    all the keys it holds, in their order, so a quick row of keys only costs Orca its echo."""
    names = {"Space": "space", "Backtab": "shift+Tab", "Esc": "Escape"}
    keys = [names.get(k, k) for k in keys]
    for start in range(0, len(keys), 60):
        s.xdo("key", "--delay", int(delay * 1000), *keys[start:start + 60])


def first_window(s, speech):
    """Plays the first window to its praise; returns the character of the key whose focus the keys
    keep."""
    # The window's task and its hint, after what Orca says of the window itself; the task once.
    speech.heard(FIRST_TITLE, FIRST_INSTRUCTION)
    speech.heard_with(FIRST_HINT)
    speech.times(1, FIRST_INSTRUCTION)

    # The first key, Page Down as the hint says: Orca takes the focus it gives in silence, and the
    # program tells where it went. Left at the row's start leaves it there, and says so.
    press(s, ["Next"])
    speech.heard("первый ряд, первая клавиша, пусто")
    press(s, ["Left"])
    speech.heard("начало ряда")
    # The empty key lifted says what it does, and dropped on another empty key, that it is empty.
    press(s, ["Space"])
    speech.heard(EMPTY_KEY_LIFTED)
    press(s, ["Right"])
    speech.heard("вторая клавиша", "пусто, в руках: ластик")
    press(s, ["Space"])
    speech.heard("клавиша и так пуста")
    # F1 says the task and the hint again.
    press(s, ["F1"])
    speech.heard(FIRST_INSTRUCTION)
    speech.heard_with(FIRST_HINT)
    speech.says(FIRST_HINT_SAYS)

    # A tile lifted, carried to a key and dropped, each step said; a tile on the way says it takes
    # nothing.
    press(s, ["Backtab"])
    speech.heard("буква А")
    press(s, ["Right"] * 6)
    speech.heard("буква Ж")
    press(s, ["Space"])
    speech.heard("буква Ж взята")
    press(s, ["Right"])
    speech.heard("буква З", "сюда нельзя")
    # Back to the key the eraser was carried to, as slow as a pupil who listened (see
    # ORCA_DESCRIPTION_KEPT).
    time.sleep(ORCA_DESCRIPTION_KEPT)
    press(s, ["Left", "Tab"])
    speech.heard("первый ряд", "вторая клавиша", "пусто, в руках: Ж")
    # A key of another row: the row is said, then the key, what it holds and what is carried; the
    # row's end is said.
    press(s, ["Down", "Home", "Down", "End", "Right"])
    speech.heard("третий ряд", "одиннадцатая клавиша", "конец ряда")
    press(s, ["Left"])
    speech.heard("десятая клавиша", "пусто, в руках: Ж")
    press(s, ["Space"])
    speech.heard("Ж — на десятую клавишу третьего ряда")

    # The check button comes after the keys; the board is not right yet. Space there checks, and
    # a tile carried to it stays lifted, as is said; Esc puts it down, nothing changed.
    press(s, ["Backtab"])
    speech.heard("буква Ж")
    press(s, ["Space"])
    speech.heard("буква Ж взята")
    press(s, ["Tab", "Tab"])
    speech.heard("Проверка")
    press(s, ["Space"])
    speech.heard("Подумай еще", "в руках: Ж")
    press(s, ["Esc"])
    speech.heard(CANCELLED)
    # The same verdict again is spoken again.
    press(s, ["Space"])
    speech.heard("Подумай еще")

    # Every other character onto its key the quick way: Page Down to the next empty key, and the
    # character typed there puts its tile on it; each step heard before the next. Page Down goes
    # round the keys from the focused one, so the test walks them as it does, from the key of Ж
    # that Shift+Tab comes back to.
    keys = [(row, column, character) for row, characters in enumerate(KEY_ROWS)
            for column, character in enumerate(characters)]
    empty = {character for _, _, character in keys if character != "Ж"}

    def next_empty(after):
        for step in range(1, len(keys) + 1):
            at = (after + step) % len(keys)
            if keys[at][2] in empty:
                return at
        return None

    said_from = len(speech.lines())
    # Back on the key of Ж after its drop, as slow as a pupil who listened.
    time.sleep(ORCA_DESCRIPTION_KEPT)
    press(s, ["Backtab"])
    speech.heard("десятая клавиша", "буква Ж")
    at = [character for _, _, character in keys].index("Ж")
    press(s, ["Next"])
    presses = 2
    placed = 0
    while (to := next_empty(at)) is not None:
        row, column, character = keys[to]
        # A key of another row: Orca says the row first.
        heard = [ROW_NAMES[row]] if row != keys[at][0] else []
        speech.heard(*heard, KEY_NAMES[column] + " клавиша", "пусто")
        at = to
        word = SIGNS.get(character, character)
        press(s, [KEYSYMS.get(character, character)])
        speech.heard("%s — на %s клавишу %s ряда" % (word, PLACES_SPOKEN[column],
                                                    ROWS_SPOKEN[row]))
        empty.discard(character)
        placed += 1
        press(s, ["Next"])
        presses += 2
    speech.heard("пустых клавиш не осталось")
    placed_to = speech.mark
    left_on = keys[at][2]
    press(s, ["Tab", "Space"])
    presses += 2
    # The praise, and how to reach «Далее», which it opens.
    speech.heard("Приступай к следущему заданию", NEXT_OPEN)
    said = speech.lines()[said_from:speech.mark]
    seconds = seconds_of_speech(said)
    print("first window the quick way: %d letters placed with %d key presses, %.2f a letter"
          % (placed, presses, presses / placed), flush=True)
    if seconds is not None:
        print("speech: %d lines, %.1f s, %.2f s a letter (espeak-ng -v ru at its default rate)"
              % (len(said), seconds, seconds / placed), flush=True)
        # Orca's echo of each key (its lines end in a space) and the number of a list's items
        # it says as the focus comes into the list; a pupil can turn either off in Orca.
        echo = seconds_of_speech([line for line in said if line.endswith(" ")])
        counts = seconds_of_speech([line for line in said if line.startswith("Список с ")])
        print("of it Orca's key echo %.2f s a letter (%.0f %%), its counts of a list's items "
              "%.2f s a letter (%.0f %%)" % (echo / placed, 100 * echo / seconds,
                                            counts / placed, 100 * counts / seconds), flush=True)
        # The check at the end, with its praise and the way to «Далее», is said once.
        check = seconds_of_speech(speech.lines()[placed_to:speech.mark])
        print("of it the check, said once: %.1f s (%.2f s a letter)" % (check, check / placed),
              flush=True)
    print("what Orca said for the letter Ю:", flush=True)
    at = next(i for i, line in enumerate(said) if "Ю — на" in line)
    start = max(i for i, line in enumerate(said[:at]) if " — на " in line) + 1
    for line in said[start:at + 1]:
        print("    " + line, flush=True)

    # "Далее" is open now, after the check button, and answers Space.
    press(s, ["Tab"])
    speech.heard("Далее")
    press(s, ["Space"])
    return left_on


def second_window(s, speech):
    # The focus starts on «Проверка»; then the task, once, and the hint.
    speech.heard(SECOND_TITLE, "Проверка", SECOND_INSTRUCTION)
    speech.heard_with(SECOND_HINT)
    speech.times(1, SECOND_INSTRUCTION)
    press(s, ["Return"])
    speech.heard("Попробуй еще раз")

    # The shapes' list walked once, as the hint says: each says its digit and its finger.
    said_from = len(speech.lines())
    press(s, ["Tab"])
    speech.heard("фигуры пальцев", SHAPE_NAMES[0])
    for name in SHAPE_NAMES[1:]:
        press(s, ["Right"])
        speech.heard(name)
    walk = seconds_of_speech(speech.lines()[said_from:speech.mark])
    if walk is not None:
        print("the shapes' list walked once: %.1f s, %.2f s a shape" % (walk, walk / len(ZONES)),
              flush=True)
    press(s, ["F1"])
    speech.heard(SECOND_INSTRUCTION)
    speech.heard_with(SECOND_HINT)
    speech.says(SECOND_HINT_SAYS)

    # One shape by its steps, then copied from its key to the next.
    press(s, ["Home", "Right"])
    speech.heard(SHAPE_NAMES[1])
    press(s, ["Space"])
    speech.heard("фигура мизинца левой руки взята")
    press(s, ["Tab"])
    speech.heard("клавиша 1", "нет фигуры")
    press(s, ["Space"])
    speech.heard("фигура мизинца левой руки — на клавишу 1")
    press(s, ["Space", "Right"])
    speech.heard("клавиша 2")
    press(s, ["Space"])
    speech.heard("фигура мизинца левой руки — на клавишу 2")

    # Every other key the quick way: Page Down to the next key with no shape, and the digit of
    # its finger typed there.
    digit = {c: d for zone, d in zip(ZONES, DIGITS) for c in zone}
    keys = [(row, character) for row, characters in enumerate(KEY_ROWS) for character in characters]
    bare = {character for _, character in keys} - {"1", "2"}
    said_from = len(speech.lines())
    at = [character for _, character in keys].index("2")
    press(s, ["Next"])
    presses = 1
    placed = 0
    while bare:
        to = next((at + step) % len(keys) for step in range(1, len(keys) + 1)
                  if keys[(at + step) % len(keys)][1] in bare)
        row, character = keys[to]
        heard = [ROW_NAMES[row]] if row != keys[at][0] else []
        speech.heard(*heard, "клавиша %s" % SIGNS.get(character, character), "нет фигуры")
        at = to
        press(s, [str(digit[character])])
        speech.heard("— на клавишу %s" % SIGN_KEYS.get(character, character))
        bare.discard(character)
        placed += 1
        press(s, ["Next"])
        presses += 2
    speech.heard("клавиш без фигуры не осталось")
    said = speech.lines()[said_from:speech.mark]
    print("second window the quick way: %d shapes placed with %d key presses, %.2f a shape"
          % (placed, presses, presses / placed), flush=True)
    seconds = seconds_of_speech(said)
    if seconds is not None:
        print("speech: %d lines, %.1f s, %.2f s a shape (espeak-ng -v ru at its default rate)"
              % (len(said), seconds, seconds / placed), flush=True)
    # «Проверка» comes after the letters.
    press(s, ["Tab", "Tab"])
    speech.heard("Проверка")
    press(s, ["Return"])
    speech.heard("Молодец! Ты справился с заданием")


def letter_across(s, speech, last_key):
    """A letter of the second window carried to a key of the first, whose keys have the focus on
    the key of last_key: the letter stays lifted while the pupil goes from one window to the
    other."""
    press(s, ["Backtab"])
    speech.heard("цифра 1")
    press(s, to_key("Ж"))
    speech.heard("буква Ж")
    press(s, ["Space"])
    speech.heard("буква Ж взята")
    # F6 keeps the letter lifted, and the window it comes to says what is carried; so does the
    # letter's own window, coming back with its focus on the lifted letter, which says nothing of
    # it; and so does the window manager's Alt+Tab.
    press(s, ["F6"])
    speech.heard(FIRST_TITLE, "Далее", "в руках: Ж")
    press(s, ["F6"])
    speech.heard(SECOND_TITLE, "в руках: Ж")
    press(s, ["alt+Tab"])
    speech.heard(FIRST_TITLE, "Далее", "в руках: Ж")
    press(s, ["Backtab", "Backtab"])
    press(s, to_key("Ж", last_key))
    speech.heard("третий ряд", "десятая клавиша", "буква Ж")
    press(s, ["Space"])
    speech.heard("Ж — на десятую клавишу третьего ряда")


def closed_while_carried(s, speech):
    """A letter of the second window lifted, and the second window closed: the letter is put down,
    and that is said in the first window."""
    # Back in the second window its letter Ж, carried across before, has the focus again.
    press(s, ["F6"])
    speech.heard(SECOND_TITLE)
    press(s, ["Space"])
    speech.heard("буква Ж взята")
    press(s, ["alt+F4"])
    wait_for(lambda: not s.visible_windows(SECOND_TITLE), "the second window to close")
    speech.heard(CANCELLED)


def play(s):
    started = time.monotonic()
    # The pupil's keyboard has the Russian layout: xdotool finds every character's keysym on it.
    # A keysym the layout lacks it would map onto a spare key just before pressing it, and the
    # program may read the press before it has heard of the new map, then typing nothing.
    s.run(["setxkbmap", "-layout", "ru"])
    home = s.runtime.name
    spoken = os.path.join(home, "spoken")
    speech = Speech(spoken, keep_going=bool(os.environ.get("KLAVIATURA_ORCA_KEEP_GOING")))
    start_speech(s, home, spoken)
    start_orca(s, home)
    try:
        speech.heard("Чтение с экрана включено", timeout=60)
    except Failure:
        with open(os.path.join(home, "orca.log"), encoding="utf-8") as log:
            print(log.read()[-3000:], file=sys.stderr)
        raise

    s.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    s.spawn([s.program])
    try:
        s.window(FIRST_TITLE)
        last_key = first_window(s, speech)
        s.window(SECOND_TITLE)
        second_window(s, speech)
        letter_across(s, speech, last_key)
        closed_while_carried(s, speech)
    finally:
        if os.environ.get("KLAVIATURA_ORCA_SPEECH"):
            shutil.copyfile(spoken, os.environ["KLAVIATURA_ORCA_SPEECH"])
    speech.no_button_word()
    # Each hint as its window first came up and on F1, not as the windows came up again.
    speech.times(2, FIRST_HINT, SECOND_HINT)
    if speech.failures:
        raise Failure("Orca did not say %d of the texts: %r" % (len(speech.failures),
                                                                speech.failures))
    print("both exercises played to their praise in %.0f s" % (time.monotonic() - started),
          flush=True)

if __name__ == "__main__":
    sys.exit(run_with_accessibility(__doc__, play))
