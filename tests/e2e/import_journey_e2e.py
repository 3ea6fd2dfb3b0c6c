#!/usr/bin/python3
"""Two overlapping statements of one month imported in one command, in a real
terminal (tmux, 80x25): the same month as CAMT and as MT940 go into GIRO26 in
one run of `kassando import`, which lists what it finds, asks on the terminal
and is answered "j"; the program then opens the file, and its ledger holds
each line of the month once.

Usage: import_journey_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import MAIN_MENU, Journey, check, ledger_row, run_script  # noqa: E402
from tmux_driver import TmuxTerminal  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "import", "data")
STATEMENTS = ("camt053_v04.xml", "mt940.sta")
END_LINE = "E N D S T A N D    H E U T E"
MONTH = [
    ledger_row(1, "15.02.26", "Bäckerei Müller Brot", "L", "-12.00", "1000.00"),
    ledger_row(2, "01.03.26", "Miete", "M12", "-650.00", "350.00"),
    ledger_row(3, "02.03.26", "Muster Gehalt März", "G", "2500.00", "2850.00"),
    ledger_row(4, "02.03.26", "Bäckerei Müller", "L", "-42.30", "2807.70"),
    ledger_row(5, "03.03.26", "Versand Bestellung 4711", "V", "-19.99", "2787.71"),
    ledger_row(6, "05.03.26", "Versand Storno Bestellung 471", "V", "19.99", "2807.70"),
    ledger_row(None, "20.03.26", END_LINE, "", "", "2807.70"),
]
FIRST_LINE_ROW = 4
SELECTION_ROW = 9


class CommandTerminal(TmuxTerminal):
    """A command that asks on /dev/tty, which it opens on a descriptor of its
    own: waiting for input is a read on any descriptor."""

    input_fd = None


class ImportJourney(Journey):
    """The program on GIRO26 on the statements' working date."""

    def start(self):
        self.term = TmuxTerminal()
        self.term.start([self.program, "--main-dir", self.folder, "--today", "20.03.26"])


def import_both(program, folder):
    term = CommandTerminal()
    try:
        term.start([program, "import", os.path.join(folder, "GIRO26.KTO"), "--account", "1",
                    *(os.path.join(folder, s) for s in STATEMENTS), "--today", "20.03.26",
                    "--rules", os.path.join(folder, "rules")])
        screen = term.wait_for("übernehmen? [j/N]")
        text = screen.text()
        check("schon in Auszug 1" in text, f"the MT940 lines are not matched:\n{text}")
        check(text.count("Kontostand stimmt") == 2, f"a closing balance is off:\n{text}")
        # The terminal hands the line over only at ENTER: both in one go.
        term.tmux("send-keys", "-t", term.target, "j", "Enter")
        term.wait_exit()
        check(term.exit_status() == 0, f"import ended with {term.exit_status()}")
    finally:
        term.stop()


def journey(program, folder):
    for name in ("GIRO26.KTO", "rules", *STATEMENTS):
        shutil.copy(os.path.join(DATA, name), os.path.join(folder, name))
    j = ImportJourney(program, folder)
    with j.step("kassando import of CAMT and MT940 of one month, confirmed with j"):
        import_both(program, folder)
    try:
        with j.step("the ledger holds each line of the month once"):
            j.start()
            j.expect("GIRO26  .KTO", row=SELECTION_ROW)
            j.keys("ENTER")
            j.expect(MAIN_MENU, row=6)
            j.open_ledger(0, "GIRO")
            j.expect_rows(FIRST_LINE_ROW, MONTH)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("import of two overlapping statements", journey, sys.argv))
