#!/usr/bin/python3
"""A household's first weeks in a real terminal (tmux, 80x25).

First start in an empty main directory, a new file with two accounts,
bookings, a comment, a monthly standing order dated two months back and a
transfer into account 2; a text search, its list exported and printed into a
file: printer; the balance chart in cell graphics and back to the unchanged
ledger; save coded, restart, a wrong password once and then the right one,
and every line is still there. Last, SIGTERM in the ledger with an unsaved
booking restores the terminal and leaves the saved file as it was.

Usage: household_journey_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import (LEDGER_KEYS, MAIN_MENU, SAVE_BOX, Journey, run_script,  # noqa: E402
                           check, ledger_row, restore_problems)

END_LINE = "E N D S T A N D    H E U T E"
ACCOUNT_1 = [
    ledger_row(1, "20.01.95", "Miete", "M12", "-50.00", "-50.00"),
    ledger_row(2, "20.02.95", "Miete", "M12", "-50.00", "-100.00"),
    ledger_row(3, "15.03.95", "Einkauf", "E", "-20.00", "-120.00"),
    ledger_row(4, "20.03.95", "Lohn", "-", "12.50", "-107.50"),
    ledger_row(5, "20.03.95", "Miete", "M12", "-50.00", "-157.50"),
    ledger_row(6, "20.03.95", "# Sparen", "-", "-100.00", "-257.50"),
    ledger_row(7, "20.03.95", "Notiz", "", "", ""),
    ledger_row(None, "20.03.95", END_LINE, "", "", "-257.50"),
]
ACCOUNT_2 = [
    ledger_row(1, "20.03.95", "# Sparen", "-", "100.00", "100.00"),
    ledger_row(None, "20.03.95", END_LINE, "", "", "100.00"),
]
STANDING_1 = [ledger_row(1, "20.04.95", "Miete", "M12", "-50.00", " 12 / Jahr")]
SEARCH_HITS = [
    ledger_row(1, "20.01.95", "Miete", "M12", "-50.00", ""),
    ledger_row(2, "20.02.95", "Miete", "M12", "-50.00", ""),
    ledger_row(5, "20.03.95", "Miete", "M12", "-50.00", ""),
]
SEARCH_KEYS = "ESC=Zurück  T=Text B=Betr."
EXPORTED = [
    b"Girokonto\r\n",
    b"Zeitraum : 01.95 bis 03.95 :  Suchliste   T e x t  MIETE\r\n",
    b"   2 | 20.02.95 | Miete                           | M12 |                -50.00\r\n",
    b" 3  Buchungen mit  : MIETE\r\n",
    b"Differenz               -150.00\r\n",
]
PRINTED = [b"Mieten", b"S u c h l i s t e      T e x t   MIETE", b"\xb320.02.95\xb3Miete",
           b"   3  Buch.    mit   MIETE"]
PASSWORD, WRONG_PASSWORD = "geheim", "falsch"
FIRST_LINE_ROW = 4
BRAILLE = range(0x2800, 0x2900)
BLOCKS = range(0x2580, 0x25A0)
BALANCE_LINE_COLOR = 13


def read(path):
    with open(path, "rb") as f:
        return f.read()


def book_household(j):
    with j.step("bookings, a standing order two months back and a transfer"):
        j.book_lines([
            dict(amount="12,50", text="Lohn"),
            dict(amount="-20", date="15.03.95", key="E", text="Einkauf"),
            dict(amount="-50", date="20.01.95", key="M", repetitions="12", text="Miete"),
            dict(amount="-100", text="Sparen#", target="2"),
        ])
    with j.step("a comment"):
        j.comment("Notiz")
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)


def search_export_print(j, printer_file):
    with j.step("search for a text (X, T)"):
        j.keys("X")
        j.expect("Suchkriterium oder neuen Zeitraum angeben", row=24)
        j.keys("T")
        j.expect("Bitte Suchtext eingeben", row=25)
        j.keys('"miete" ENTER')
        screen = j.expect_rows(FIRST_LINE_ROW, SEARCH_HITS)
        check(screen.row(24).startswith("    3  Buchungen"), f"row 24 shows {screen.row(24)!r}")
        check(screen.row(24).rstrip().endswith("-150.00    -150.00"),
              f"search totals on row 24: {screen.row(24)!r}")
    with j.step("export the search list (A)"):
        j.keys("A")
        j.expect("Bitte DATEI-Name  angeben  ( max. 8 Buchstaben )", row=25)
        j.keys('"miete" ENTER')
        j.expect(SEARCH_KEYS, row=25)
        check(b"gesichert" in j.term.output(), "no \"gesichert\" was shown after the export")
        exported = read(os.path.join(j.folder, "MIETE.DAT"))
        for line in EXPORTED:
            check(line in exported, f"MIETE.DAT lacks {line!r}; it holds {exported!r}")
    with j.step("print the search list into the file printer (P)"):
        j.keys("P")
        j.expect("Überschrift / lfd. Nr ( max. 35 Zeichen )", row=25)
        j.keys('"Mieten" ENTER')
        j.expect(SEARCH_KEYS, row=25)
        printed = read(printer_file)
        for part in PRINTED:
            check(part in printed, f"the printout lacks {part!r}; it holds {printed[:400]!r}")
        j.keys("ESC")
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)


def is_graphics_cell(ch):
    return ord(ch) in BRAILLE or ord(ch) in BLOCKS


def check_chart(screen, months):
    check(screen.row(1).startswith(" 1 Girokonto"), f"chart title row: {screen.row(1)!r}")
    check(f"Endstände der letzten  {months} Monate" in screen.row(1),
          f"chart title row: {screen.row(1)!r}")
    check("1 = 12 Monate    2 = 24 Monate    3 = 36 Monate" in screen.row(25),
          f"chart key row: {screen.row(25)!r}")
    plot = [screen.cell(r, c) for r in range(2, 24) for c in range(8, 81)]
    drawn = sum(1 for cell in plot if is_graphics_cell(cell.ch))
    check(drawn > len(plot) // 2, f"only {drawn} of {len(plot)} plot cells are cell graphics")
    check(any(cell.colors()[0] == BALANCE_LINE_COLOR for cell in plot if is_graphics_cell(cell.ch)),
          "no plot cell in the colour of the balance line")


def balance_chart(j):
    with j.step("balance chart in cell graphics (G)"):
        before = j.screen()
        j.keys("G")
        screen = j.expect("Endstände der letzten", row=1)
        check_chart(screen, 24)
        check("Mä" in screen.row(24), f"month row: {screen.row(24)!r}")
    with j.step("the chart over 12 months (1)"):
        j.keys("1")
        check_chart(j.expect("letzten  12 Monate", row=1), 12)
    with j.step("a key returns to the unchanged ledger"):
        j.keys("ESC")
        after = j.expect(LEDGER_KEYS, row=24)
        check(after == before, "the ledger after the chart differs:\n" + after.text())


def save_coded(j):
    with j.step("save coded (F9, C, password)"):
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("C")
        j.expect("K E N N W O R T    eingeben", row=13)
        j.keys(f'"{PASSWORD}" ENTER')
        j.expect("HAUS    .KTO", row=9)
        saved = read(os.path.join(j.folder, "HAUS.KTO"))
        check(saved.startswith(b'"20.03.95*",1,'), f"HAUS.KTO is not marked coded: {saved[:40]!r}")
        check(b"Miete" not in saved and b"Girokonto" not in saved, "HAUS.KTO holds plain texts")


def reopen_coded(j):
    with j.step("open the coded file: a wrong password"):
        j.keys("ENTER")
        j.expect("Bitte KENNWORT eingeben", row=15)
        j.keys(f'"{WRONG_PASSWORD}" ENTER')
        j.expect("falsches   K E N N W O R T", row=15)
    with j.step("open the coded file: the right password"):
        j.keys(f'"{PASSWORD}" ENTER')
        j.expect(MAIN_MENU, row=6)
        j.open_ledger(0, "Girokonto")


def everything_there(j):
    with j.step("after the restart: account 1"):
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)
    with j.step("after the restart: the standing order (D)"):
        j.keys("D")
        j.expect_rows(FIRST_LINE_ROW, STANDING_1)
        j.keys("ESC")
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)
    with j.step("after the restart: the transfer in account 2"):
        j.keys("RIGHT")
        j.expect("2 Sparbuch", row=1)
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_2)


def folder_files(folder):
    return {name: read(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
            if os.path.isfile(os.path.join(folder, name))}


def sigterm_in_ledger(j):
    with j.step("SIGTERM in the ledger with an unsaved booking"):
        saved = folder_files(j.folder)
        j.book_lines([dict(amount="7", text="Ungesichert")])
        j.expect(ledger_row(2, "20.03.95", "Ungesichert", "-", "7.00", "107.00"))
        j.term.signal(signal.SIGTERM)
        j.term.wait_exit()
        problems = restore_problems(j.term)
        check(not problems, "terminal not restored: " + ", ".join(problems))
        status = j.term.exit_status()
        check(status == 128 + signal.SIGTERM, f"ended with status {status}")
        now = folder_files(j.folder)
        check(now.get("HAUS.KTO") == saved["HAUS.KTO"], "HAUS.KTO changed")
        # The session journal may keep the unsaved booking; the lock goes with
        # the session; nothing else changes.
        check("HAUS.LCK" not in now, "HAUS.LCK is left behind")
        now.pop("HAUS.JRN", None)
        saved.pop("HAUS.JRN", None)
        saved.pop("HAUS.LCK", None)
        check(now == saved, f"files changed: before {sorted(saved)}, after {sorted(now)}")


def journey(program, folder):
    printer_file = os.path.join(folder, "printer.out")
    main_dir = os.path.join(folder, "main")
    os.mkdir(main_dir)
    j = Journey(program, main_dir, args=["--printer", "file:" + printer_file])
    try:
        with j.step("first start in an empty main directory"):
            j.start()
            j.expect("Arb.-Speicher", row=2)
        with j.step("new file with two accounts"):
            j.create_file("haus", ["Girokonto", "Sparbuch"])
            j.open_ledger(0, "Girokonto")
        book_household(j)
        search_export_print(j, printer_file)
        balance_chart(j)
        save_coded(j)
        reopen_coded(j)
        everything_there(j)
        sigterm_in_ledger(j)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("household journey", journey, sys.argv))
