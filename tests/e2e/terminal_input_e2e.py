#!/usr/bin/python3
"""Keys and pastes as a terminal sends them (tmux, 80x25): ALT+letter arrives
as ESC and the letter in one burst and must not work as ESC (in the save
dialog that would throw the session away).

Usage: terminal_input_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import (LEDGER_KEYS, MAIN_MENU, SAVE_BOX, Journey, run_script,  # noqa: E402
                           check)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def alt_letter_keeps_the_session(j):
    kto = os.path.join(j.folder, "HAUS.KTO")
    jrn = os.path.join(j.folder, "HAUS.JRN")
    with j.step("a saved file, opened again, with a new booking"):
        j.create_file("haus", ["Girokonto"])
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("ENTER")
        j.expect("HAUS    .KTO", row=9)
        saved = read(kto)
        j.keys("ENTER")
        j.expect(MAIN_MENU, row=6)
        j.open_ledger(0, "Girokonto")
        j.book_lines([dict(amount="7", text="Brot")])
    with j.step("ALT+X in the ledger is no ESC"):
        j.keys("ALT+X")
        j.expect(LEDGER_KEYS, row=24)
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)
    with j.step("ALT+C in the save dialog keeps the session"):
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("ALT+C")
        j.expect(SAVE_BOX, row=9)
        check(read(kto) == saved, "HAUS.KTO was replaced")
        check(os.path.exists(jrn), "the journal HAUS.JRN is gone")
    with j.step("ENTER then saves the booking"):
        j.keys("ENTER")
        j.expect("HAUS    .KTO", row=9)
        check(b'"Brot"' in read(kto), "HAUS.KTO lacks the booking")


def journey(program, folder):
    j = Journey(program, folder)
    try:
        with j.step("first start"):
            j.start()
        alt_letter_keeps_the_session(j)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("terminal input", journey, sys.argv))
