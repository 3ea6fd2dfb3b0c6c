"""Steps of a user's journey through KASSANDO in tmux, shared by the
journey scripts: named steps that fail with the step's name, keys in the
key-script syntax of --keys, and the dialogs a household goes through.

Every step waits for the screen text it expects (bounded by the driver's
timeout), so a wrong or missing text fails the step that shows it.
"""

import contextlib
import os
import re
import sys
import tempfile

import tmux_driver
from tmux_driver import DriverError, TmuxTerminal

MAIN_MENU = "H   A   U   P   T   M   E   N   U   E"
LEDGER_KEYS = "ENTER=Eingabe   L=Löschen   A=Ändern"
AMOUNT_PROMPT = "Betrag   ( Ausgaben = -xx.xx )"
DATE_PROMPT = "Datum   ( tt.mm.jj )"
KEY_PROMPT = "Buchungsschlüssel   ( A B .... Z )"
REPETITIONS_PROMPT = "Wiederholungen / Jahr  ( 0-1-2-3-4-6-12 )"
TEXT_PROMPT = "Buchungstext        :"
TARGET_PROMPT = "Verknüpfung mit Konto  Nr."
CONFIRM_PROMPT = "Alle Eingaben richtig  ?"
SAVE_BOX = "Aktuelle Kontodatei sichern"
FIRST_ACCOUNT_ROW = 8

_KEY_SCRIPT = re.compile(r'"([^"]*)"|(\S+)')


class Failure(Exception):
    pass


def check(condition, reason):
    if not condition:
        raise Failure(reason)


def last_of(data, sequences):
    """The sequence of `sequences` that occurs last in data, or None."""
    found = [(data.rfind(s), s) for s in sequences if s in data]
    return max(found)[1] if found else None


def restore_problems(term):
    """What is left of the program's terminal settings after it ended."""
    problems = []
    if term.pane_format("#{alternate_on}") != "0":
        problems.append("still on the alternate screen")
    if term.pane_format("#{keypad_cursor_flag}") != "0":
        problems.append("keypad mode left on")
    # tmux hides the cursor of a dead pane, so look at what was sent.
    if last_of(term.output(), [b"\x1b[?25l", b"\x1b[?25h"]) != b"\x1b[?25h":
        problems.append("the cursor stays hidden")
    if last_of(term.output(), [b"\x1b[?2004h", b"\x1b[?2004l"]) != b"\x1b[?2004l":
        problems.append("bracketed paste left on")
    return problems


def ledger_row(number, date, text, key, amount, balance):
    """A ledger line as the screen shows it; amount in the Haben column when
    positive, in the Soll column as its magnitude when negative, none for 0."""
    haben = amount if amount and not amount.startswith("-") else ""
    soll = amount[1:] if amount.startswith("-") else ""
    num = f"{number:>4}" if number else "    "
    return f"{num}│{date:8}│{text:29}│{key:3}│{haben:>10}│{soll:>10}│{balance:>10}"


class Journey:
    """One program in tmux and the step that is running."""

    def __init__(self, program, folder, args=(), env=None):
        self.program, self.folder = program, folder
        self.args, self.env = list(args), env
        self.term = None
        self.current = None

    def start(self):
        self.term = TmuxTerminal()
        self.term.start([self.program, "--main-dir", self.folder, "--today", "20.03.95",
                         *self.args], env=self.env)

    def stop(self):
        if self.term:
            self.term.stop()

    @contextlib.contextmanager
    def step(self, name):
        self.current = name
        try:
            yield
        except (Failure, DriverError) as e:
            raise Failure(f"step '{name}': {e}") from None

    # -- keys and screens ------------------------------------------------
    def keys(self, script):
        """Keys in the key-script syntax: names, and quoted texts typed one
        character at a time."""
        for m in _KEY_SCRIPT.finditer(script):
            if m.group(1) is not None:
                self.term.send_text(m.group(1))
            else:
                self.term.send_key(m.group(2))

    def expect(self, text, row=None):
        return self.term.wait_for(text, row=row)

    def screen(self):
        return self.term.screen()

    def expect_rows(self, first_row, rows):
        """The given rows, starting at first_row, show exactly these texts."""
        screen = self.term.wait_for(rows[0], row=first_row)
        for i, want in enumerate(rows):
            got = screen.row(first_row + i)
            check(got.startswith(want),
                  f"row {first_row + i} shows\n  {got!r}\nexpected\n  {want!r}")
        return screen

    # -- dialogs ---------------------------------------------------------
    def create_file(self, name, account_names):
        """From the file selection to the main menu of a new file."""
        self.expect("NEUE - DATEI", row=8)
        self.keys("ENTER")
        self.expect("Datei-Namen eingeben", row=10)
        self.keys(f'"{name}" ENTER')
        self.expect("Wieviele Komma-Stellen", row=20)
        self.keys("ENTER")
        self.expect("K o n t o b e z e i c h n u n g", row=7)
        for i, account in enumerate(account_names):
            self.keys("DOWN " * i + "ENTER")
            self.expect("KONTOBEZEICHNUNG  eingeben", row=21)
            self.keys(f'"{account}" ENTER')
            self.expect(account, row=9 + i)
        self.keys("ESC")
        screen = self.expect(MAIN_MENU, row=6)
        for i, account in enumerate(account_names):
            check(account in screen.row(FIRST_ACCOUNT_ROW + i),
                  f"main menu row {FIRST_ACCOUNT_ROW + i} lacks {account!r}")

    def open_ledger(self, index, name):
        """From the main menu into the ledger of account index (from 0)."""
        self.keys("DOWN " * index + "ENTER")
        self.expect(f"{index + 1} {name}", row=1)
        self.expect(LEDGER_KEYS, row=24)

    def book(self, amount, text, date="", key="", repetitions="", target=None):
        """One line of the entry dialog, from its amount prompt back to it."""
        self.expect(AMOUNT_PROMPT, row=24)
        self.keys(f'"{amount}" ENTER')
        self.expect(DATE_PROMPT, row=24)
        self.keys(f'"{date}" ENTER' if date else "ENTER")
        self.expect(KEY_PROMPT, row=24)
        self.keys(key or "ENTER")
        self.expect(REPETITIONS_PROMPT, row=24)
        self.keys(f'"{repetitions}" ENTER' if repetitions else "ENTER")
        self.expect(TEXT_PROMPT, row=24)
        self.keys(f'"{text}" ENTER')
        if target is not None:
            self.expect(TARGET_PROMPT, row=24)
            self.keys(f'"{target}" ENTER')
        self.expect(CONFIRM_PROMPT, row=25)
        self.keys("ENTER")
        self.expect(AMOUNT_PROMPT, row=24)

    def book_lines(self, lines):
        """ENTER in the ledger, the lines, and the empty amount that ends."""
        self.keys("ENTER")
        for line in lines:
            self.book(**line)
        self.keys("ENTER")
        self.expect(LEDGER_KEYS, row=24)

    def comment(self, text):
        """K in the ledger: a comment with the working date."""
        self.keys("K")
        self.expect(DATE_PROMPT, row=24)
        self.keys("ENTER")
        self.expect(TEXT_PROMPT, row=24)
        self.keys(f'"{text}" ENTER')
        self.expect(CONFIRM_PROMPT, row=25)
        self.keys("ENTER")
        self.expect(LEDGER_KEYS, row=24)


def run_script(title, journey, argv):
    """The command line of a journey script, `SCRIPT PATH-TO-KASSANDO`:
    journey(program, folder) runs in a fresh folder. Exit status 0 when it
    passes (or tmux is missing, with a message), 1 with the failing step."""
    if len(argv) != 2:
        print(f"usage: {os.path.basename(argv[0])} PATH-TO-KASSANDO", file=sys.stderr)
        return 2
    if not tmux_driver.tmux_available():
        print(f"{title}: skipped, tmux is not installed")
        return 0
    with tempfile.TemporaryDirectory(prefix="ksd-e2e-") as folder:
        try:
            journey(os.path.abspath(argv[1]), folder)
        except Failure as e:
            print(f"FAIL  {title}: {e}")
            return 1
    print(f"ok    {title}")
    return 0
