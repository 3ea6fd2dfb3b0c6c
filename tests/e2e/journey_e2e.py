#!/usr/bin/python3
"""A user's first journey in a real terminal (tmux, 80x25): start, create the
file HAUS with one named account, leave it through the save dialog, see it
listed after the restart, and end with F10.

Usage: journey_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or when tmux
is missing, with a message), 1 with the reason otherwise.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_driver  # noqa: E402
from tmux_driver import DriverError, TmuxTerminal  # noqa: E402


class Failure(Exception):
    pass


def check(condition, reason):
    if not condition:
        raise Failure(reason)


def journey(program, folder):
    term = TmuxTerminal()
    term.start([program, "--main-dir", folder, "--today", "20.03.95"])
    try:
        screen = term.wait_for("NEUE - DATEI", row=8)
        check(screen.colors(8, 15)[:2] == (11, 0), "entry 0 is not shown selected")
        term.send_key("ENTER")
        term.wait_for("Datei-Namen eingeben", row=10)
        term.send_text("haus")
        term.send_key("ENTER")
        term.wait_for("Wieviele Komma-Stellen", row=20)
        term.send_key("ENTER")
        term.wait_for("K o n t o b e z e i c h n u n g", row=7)
        term.send_key("ENTER")
        term.wait_for("KONTOBEZEICHNUNG  eingeben", row=21)
        term.send_text("Girokonto")
        term.send_key("ENTER")
        term.wait_for("Girokonto", row=9)
        term.send_key("ESC")
        term.wait_for("H   A   U   P   T   M   E   N   U   E", row=6)
        term.send_key("F9")
        term.wait_for("Aktuelle Kontodatei sichern", row=9)
        term.send_key("ENTER")
        # The restart lists the new file, selected.
        screen = term.wait_for("HAUS    .KTO", row=9)
        check(screen.colors(9, 15)[:2] == (11, 0), "the new file is not selected")
        with open(os.path.join(folder, "HAUS.KTO"), "rb") as f:
            saved = f.read()
        check(saved.startswith(b'"20.03.95*",0,0\r\n"********************"\r\n"Girokonto"," 100",0,0'),
              f"HAUS.KTO starts {saved[:80]!r}")
        term.send_key("F10")
        term.wait_exit()
        check(term.exit_status() == 0, f"exit status {term.exit_status()}")
        check(not os.path.exists(os.path.join(folder, "KSD.TMP")), "KSD.TMP was not deleted")
    finally:
        term.stop()


def main(argv):
    if len(argv) != 2:
        print("usage: journey_e2e.py PATH-TO-KASSANDO", file=sys.stderr)
        return 2
    if not tmux_driver.tmux_available():
        print("journey: skipped, tmux is not installed")
        return 0
    with tempfile.TemporaryDirectory(prefix="ksd-journey-") as folder:
        try:
            journey(os.path.abspath(argv[1]), folder)
        except (Failure, DriverError) as e:
            print(f"FAIL  journey: {e}")
            return 1
    print("ok    journey")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
