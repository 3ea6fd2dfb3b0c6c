#!/usr/bin/python3
"""The balance chart of all accounts in a real terminal (tmux, 80x25, no
sixel): opened with G from the overview of the main menu, it is drawn in
cell graphics with its title and key line, switches to 36 months with 3,
and a key that is no chart command (Right, which steps accounts only in the
chart of one account) returns to the overview exactly as it was. Then the
month sum chart of account 1 (ledger, S, M, G): its difference outlines
over the income bars stay visible in white.

The file is prepared by a headless run, so only the chart is driven in tmux.

Usage: chart_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or when tmux
is missing, with a message), 1 with the failing step otherwise.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import MAIN_MENU, Journey, check, run_script  # noqa: E402

# Two accounts: a monthly income from 01.04.93 and a transfer of 30.00 into
# account 2, saved with F9 ENTER.
PREPARE_KEYS = (
    'ENTER "haus" ENTER ENTER ENTER "Girokonto" ENTER DOWN ENTER "Sparbuch" ENTER ESC '
    'ENTER ENTER "100" ENTER "01.04.93" ENTER L "12" ENTER "Gehalt" ENTER ENTER '
    '"-30" ENTER "10.03.95" ENTER ENTER ENTER "Sparen#" ENTER "2" ENTER ENTER ENTER '
    'ESC F9 ENTER')
OVERVIEW_KEYS = "ESC = Hauptmenue    G = Grafik    P = Ausdrucken"
TITLE = "GESAMTÜBERSICHT   Konto  1 bis 2"
KEY_LINE = "1 = 12 Monate    2 = 24 Monate    3 = 36 Monate"
BALANCE_LINE_COLOR = 13
SIXEL_START = b"\x1bP"
SUM_CHART_TITLE = "S u m m e n g r a f i k"
SUM_KEYS = "M = Monatssummen"
DIFFERENCE_COLOR = 15


def is_graphics_cell(ch):
    return 0x2800 <= ord(ch) <= 0x28FF or 0x2580 <= ord(ch) <= 0x259F


def check_chart(screen, months):
    check(screen.row(1).startswith(TITLE), f"title row: {screen.row(1)!r}")
    check(f"Endstände der letzten  {months} Monate" in screen.row(1),
          f"title row: {screen.row(1)!r}")
    check(KEY_LINE in screen.row(25), f"key row: {screen.row(25)!r}")
    check("←" not in screen.row(25), "the chart of all accounts shows the account arrows")
    plot = [screen.cell(r, c) for r in range(2, 24) for c in range(8, 81)]
    drawn = [cell for cell in plot if is_graphics_cell(cell.ch)]
    check(len(drawn) > len(plot) // 2,
          f"only {len(drawn)} of {len(plot)} plot cells are cell graphics:\n" + screen.text())
    check(any(cell.colors()[0] == BALANCE_LINE_COLOR for cell in drawn),
          "no plot cell in the colour of the balance line")


def prepare(program, folder):
    run = subprocess.run([program, "--headless", "--today", "20.03.95", "--main-dir", folder,
                          "--keys", PREPARE_KEYS], capture_output=True, text=True, timeout=60)
    check(run.returncode == 0 and os.path.exists(os.path.join(folder, "HAUS.KTO")),
          f"the headless run did not save HAUS.KTO ({run.returncode}): {run.stderr.strip()}")


def chart(program, folder):
    j = Journey(program, folder)
    try:
        with j.step("open the overview of all accounts"):
            j.start()
            j.expect("HAUS    .KTO", row=9)
            j.keys("ENTER")
            j.expect(MAIN_MENU, row=6)
            j.keys("F5")
            before = j.expect(OVERVIEW_KEYS, row=25)
        with j.step("the chart in cell graphics (G)"):
            sent_before = j.term.output_size()
            j.keys("G")
            check_chart(j.expect(TITLE, row=1), 24)
            check(SIXEL_START not in j.term.output()[sent_before:],
                  "a sixel image was sent to tmux, which cannot show it")
        with j.step("36 months (3)"):
            j.keys("3")
            check_chart(j.expect("letzten  36 Monate", row=1), 36)
        with j.step("Right returns to the unchanged overview"):
            j.keys("RIGHT")
            after = j.expect(OVERVIEW_KEYS, row=25)
            check(after == before, "the overview after the chart differs:\n" + after.text())
        with j.step("the month sum chart of account 1 (ledger, S, M, G)"):
            j.keys("ESC")
            j.expect(MAIN_MENU, row=6)
            j.open_ledger(0, "Girokonto")
            j.keys("S")
            j.expect(SUM_KEYS, row=25)
            j.keys("M")
            j.expect("Monats-Summen", row=1)
            j.keys("G")
            screen = j.expect(SUM_CHART_TITLE, row=1)
            outline = [(r, c) for r in range(2, 24) for c in range(8, 81)
                       if is_graphics_cell(screen.cell(r, c).ch)
                       and screen.cell(r, c).colors()[0] == DIFFERENCE_COLOR]
            check(len(outline) >= 12,
                  f"{len(outline)} plot cells show the difference outline:\n" + screen.text())
    finally:
        j.stop()


def journey(program, folder):
    with Journey(program, folder).step("prepare the file headless"):
        prepare(program, folder)
    chart(program, folder)


if __name__ == "__main__":
    sys.exit(run_script("chart", journey, sys.argv))
