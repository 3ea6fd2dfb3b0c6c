#!/usr/bin/python3
"""Keys and pastes as a terminal sends them (tmux, 80x25): a pasted file name,
amount and booking text arrive whole in their fields, and so do keys typed
together that arrive in one read (a slow link); ALT+letter arrives as
ESC and the letter in one burst and must not work as ESC (in the save dialog
that would throw the session away).

Usage: terminal_input_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import (AMOUNT_PROMPT, CONFIRM_PROMPT, DATE_PROMPT, KEY_PROMPT,  # noqa: E402
                           LEDGER_KEYS, MAIN_MENU, REPETITIONS_PROMPT, SAVE_BOX, TEXT_PROMPT,
                           Journey, run_script, check, ledger_row)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def paste_into_fields(j):
    with j.step("a pasted name for the new file"):
        j.expect("NEUE - DATEI", row=8)
        j.keys("ENTER")
        j.expect("Datei-Namen eingeben", row=10)
        j.term.paste("haus25")
        j.expect("haus25", row=10)
        j.keys("ENTER")
        j.expect("Wieviele Komma-Stellen", row=20)
        j.keys("ENTER")
        j.expect("K o n t o b e z e i c h n u n g", row=7)
        j.keys("ENTER")
        j.expect("KONTOBEZEICHNUNG  eingeben", row=21)
        j.keys('"Girokonto" ENTER')
        j.expect("Girokonto", row=9)
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)
        j.expect("Konto Datei     : HAUS25", row=2)
    with j.step("a pasted amount and booking text"):
        j.open_ledger(0, "Girokonto")
        j.keys("ENTER")
        j.expect(AMOUNT_PROMPT, row=24)
        j.term.paste("12,50")
        j.keys("ENTER")
        j.expect(DATE_PROMPT, row=24)
        j.keys("ENTER")
        j.expect(KEY_PROMPT, row=24)
        j.keys("ENTER")
        j.expect(REPETITIONS_PROMPT, row=24)
        j.keys("ENTER")
        j.expect(TEXT_PROMPT, row=24)
        j.term.paste("Café € 5\n")
        j.keys("ENTER")
        j.expect(CONFIRM_PROMPT, row=25)
        j.keys("ENTER")
        j.expect(AMOUNT_PROMPT, row=24)
        j.keys("ENTER")
        j.expect(ledger_row(1, "20.03.95", "Café EUR 5", "-", "12.50", "12.50"))
    with j.step("an amount typed in one burst"):
        j.keys("ENTER")
        j.expect(AMOUNT_PROMPT, row=24)
        j.term.burst("1523,40")
        j.expect("1523,40", row=24)
        j.keys("ENTER")
        j.expect(DATE_PROMPT, row=24)
        j.keys("ENTER ENTER ENTER")
        j.expect(TEXT_PROMPT, row=24)
        j.term.burst("Gehalt")
        j.keys("ENTER")
        j.expect(CONFIRM_PROMPT, row=25)
        j.keys("ENTER")
        j.expect(AMOUNT_PROMPT, row=24)
        j.keys("ENTER")
        j.expect(ledger_row(2, "20.03.95", "Gehalt", "-", "1523.40", "1535.90"))
    with j.step("a paste where no text field waits is no keys"):
        j.term.paste("L")
        j.expect(LEDGER_KEYS, row=24)
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)


def alt_letter_keeps_the_session(j):
    kto = os.path.join(j.folder, "HAUS25.KTO")
    jrn = os.path.join(j.folder, "HAUS25.JRN")
    with j.step("a saved file, opened again, with a new booking"):
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("ENTER")
        j.expect("HAUS25  .KTO", row=9)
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
        check(read(kto) == saved, "HAUS25.KTO was replaced")
        check(os.path.exists(jrn), "the journal HAUS25.JRN is gone")
    with j.step("ENTER then saves the booking"):
        j.keys("ENTER")
        j.expect("HAUS25  .KTO", row=9)
        check(b'"Brot"' in read(kto), "HAUS25.KTO lacks the booking")


def name_typed_in_one_burst(j):
    with j.step("a new file's name typed in one burst"):
        j.expect("NEUE - DATEI", row=8)
        j.keys("UP ENTER")
        j.expect("Datei-Namen eingeben", row=10)
        j.term.burst("neu7")
        j.expect("neu7", row=10)
        j.keys("ENTER")
        j.expect("NEU7.KTO", row=17)


def journey(program, folder):
    j = Journey(program, folder)
    try:
        with j.step("first start"):
            j.start()
        paste_into_fields(j)
        alt_letter_keeps_the_session(j)
        name_typed_in_one_burst(j)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("terminal input", journey, sys.argv))
