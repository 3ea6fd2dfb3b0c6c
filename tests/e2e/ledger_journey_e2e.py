#!/usr/bin/python3
"""The ledger in a real terminal (tmux, 80x25): a new file with two
accounts, an income, an expense, a monthly standing order dated two months
back and a transfer into account 2; leave with saving, restart, open the
file again and find every line, both transfer halves and the standing order.
Then page a longer account and count the bytes the terminal receives for one
PgDn and for a key that changes nothing.

Usage: ledger_journey_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import (MAIN_MENU, SAVE_BOX, Journey, run_script, check,  # noqa: E402
                           ledger_row)

ACCOUNT_1 = [
    ledger_row(1, "20.01.95", "Miete", "M12", "-50.00", "-50.00"),
    ledger_row(2, "20.02.95", "Miete", "M12", "-50.00", "-100.00"),
    ledger_row(3, "15.03.95", "Einkauf", "E", "-20.00", "-120.00"),
    ledger_row(4, "20.03.95", "Lohn", "-", "12.50", "-107.50"),
    ledger_row(5, "20.03.95", "Miete", "M12", "-50.00", "-157.50"),
    ledger_row(6, "20.03.95", "# Sparen", "-", "-100.00", "-257.50"),
    ledger_row(None, "20.03.95", "E N D S T A N D    H E U T E", "", "", "-257.50"),
]
ACCOUNT_2 = [
    ledger_row(1, "20.03.95", "# Sparen", "-", "100.00", "100.00"),
    ledger_row(None, "20.03.95", "E N D S T A N D    H E U T E", "", "", "100.00"),
]
STANDING_1 = [
    ledger_row(1, "20.04.95", "Miete", "M12", "-50.00", " 12 / Jahr"),
    ledger_row(None, "", "     --  E n d e  --", "", "", ""),
]
FIRST_LINE_ROW = 4
# Monthly from 20.01.92 to the working date 20.03.95: 39 lines.
INTEREST_LINES = 39
# An unchanged screen needs at most a cursor move; a page of 18 new lines
# must stay well below a full 80x25 screen with its colours.
UNCHANGED_LIMIT = 32
PAGE_LIMIT = 4000


def book_first_account(j):
    with j.step("book an income, an expense, a standing order and a transfer"):
        j.book_lines([
            dict(amount="12,50", text="Lohn"),
            dict(amount="-20", date="15.03.95", key="E", text="Einkauf"),
            dict(amount="-50", date="20.01.95", key="M", repetitions="12", text="Miete"),
            dict(amount="-100", text="Sparen#", target="2"),
        ])
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)


def find_lines(j, when):
    with j.step(f"{when}: the lines of account 1"):
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)
    with j.step(f"{when}: the standing list of account 1 (D)"):
        j.keys("D")
        j.expect("Dauerauftr. + Vorbuch.", row=1)
        j.expect_rows(FIRST_LINE_ROW, STANDING_1)
        j.keys("ESC")
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_1)
    with j.step(f"{when}: the second half of the transfer in account 2"):
        j.keys("RIGHT")
        j.expect("2 Sparbuch", row=1)
        j.expect_rows(FIRST_LINE_ROW, ACCOUNT_2)


def save_and_restart(j):
    with j.step("leave with saving"):
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("ENTER")
        j.expect("HAUS    .KTO", row=9)
        with open(os.path.join(j.folder, "HAUS.KTO"), "rb") as f:
            saved = f.read()
        for text in (b'"Girokonto"', b'"Sparbuch"', b'"Lohn"', b'"# Sparen"', b'"M12"'):
            check(text in saved, f"HAUS.KTO lacks {text!r}")
    with j.step("open the file again"):
        j.keys("ENTER")
        j.expect(MAIN_MENU, row=6)
        j.open_ledger(0, "Girokonto")


def bytes_for(j, key):
    """Bytes the terminal receives for one key, once it has all of them."""
    term = j.term
    before_written, before_seen = term.written_bytes(), term.output_size()
    j.keys(key)
    sent = term.written_bytes() - before_written
    term.wait_output_size(before_seen + sent)
    return sent


def measure_paging(j):
    with j.step("book a monthly standing order three years back in account 2"):
        j.book_lines([dict(amount="5", date="20.01.92", key="Z", repetitions="12",
                           text="Zinsen")])
        # Same date: the new line follows the transfer half.
        j.expect(ledger_row(INTEREST_LINES + 1, "20.03.95", "Zinsen", "Z12", "5.00", "295.00"))
    with j.step("page from the start"):
        j.keys("HOME")
        j.expect_rows(FIRST_LINE_ROW, [ledger_row(1, "20.01.92", "Zinsen", "Z12", "5.00", "5.00")])
        page = bytes_for(j, "PGDN")
        screen = j.expect_rows(FIRST_LINE_ROW,
                               [ledger_row(18, "20.06.93", "Zinsen", "Z12", "5.00", "90.00")])
        check(screen.row(21).startswith(ledger_row(35, "20.11.94", "Zinsen", "Z12", "5.00",
                                                   "175.00")),
              f"row 21 after PgDn shows {screen.row(21)!r}")
        unchanged = bytes_for(j, "Q")
        check(j.screen() == screen, "a key without a command changed the screen")
    print(f"bytes per ledger PgDn: {page}; per redraw of an unchanged screen: {unchanged}")
    with j.step("bytes sent for a page and for an unchanged screen"):
        check(unchanged <= UNCHANGED_LIMIT,
              f"{unchanged} bytes for an unchanged screen (limit {UNCHANGED_LIMIT})")
        check(0 < page <= PAGE_LIMIT, f"{page} bytes for one PgDn (limit {PAGE_LIMIT})")


def journey(program, folder):
    j = Journey(program, folder)
    try:
        with j.step("first start"):
            j.start()
        with j.step("new file HAUS with two accounts"):
            j.create_file("haus", ["Girokonto", "Sparbuch"])
            j.open_ledger(0, "Girokonto")
        book_first_account(j)
        find_lines(j, "before saving")
        save_and_restart(j)
        find_lines(j, "after the restart")
        measure_paging(j)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("ledger journey", journey, sys.argv))
