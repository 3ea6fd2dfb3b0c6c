#!/usr/bin/python3
"""Two sessions at once, each a real program in its own terminal (tmux,
80x25). Session A books in HAUS.KTO; session B opens the same file, is told
who holds it, looks at it as a preview and leaves: A's journal and lock stay,
and A's save keeps A's booking. Then two sessions on two files of one folder
book in turn: each journal and each saved file holds its own session's
bookings only.

Usage: two_sessions_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import MAIN_MENU, SAVE_BOX, Journey, check, run_script  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "PLAIN.KTO")
ACCOUNT = "GIRO KONTO"
SELECTION_ROW = 9


def read(path):
    with open(path, "rb") as f:
        return f.read()


def open_first_file(j):
    j.expect(".KTO", row=SELECTION_ROW)
    j.keys("ENTER")
    j.expect(MAIN_MENU, row=6)


def save_and_end(j, name, row=SELECTION_ROW):
    j.keys("ESC")
    j.expect(MAIN_MENU, row=6)
    j.keys("F9")
    j.expect(SAVE_BOX, row=9)
    j.keys("ENTER")
    j.expect(f"{name:8}.KTO", row=row)
    j.keys("F10")
    j.term.wait_exit()


def locked_file(program, folder):
    shutil.copy(FIXTURE, os.path.join(folder, "HAUS.KTO"))
    original = read(os.path.join(folder, "HAUS.KTO"))
    a, b = Journey(program, folder), Journey(program, folder)
    try:
        with a.step("session A opens HAUS and books"):
            a.start()
            open_first_file(a)
            a.open_ledger(0, ACCOUNT)
            a.book_lines([dict(amount="7,77", text="Von A")])
            journal = read(os.path.join(folder, "HAUS.JRN"))
            lock = read(os.path.join(folder, "HAUS.LCK")).decode()
            check(lock.startswith(f"{a.term.pid} "), f"HAUS.LCK holds {lock!r}")
        with a.step("session B opens HAUS: the box names session A"):
            b.start()
            b.expect(".KTO", row=SELECTION_ROW)
            b.keys("ENTER")
            b.expect("Datei wird bereits bearbeitet", row=10)
            b.expect(f"von Prozess {a.term.pid} auf", row=12)
        with b.step("session B looks at the preview and leaves it, told it is not saved"):
            b.keys("ENTER")
            b.expect(MAIN_MENU, row=6)
            b.keys("F9")
            b.expect("Änderungen werden nicht gesichert")
            b.keys("ENTER")
            b.expect("HAUS    .KTO", row=SELECTION_ROW)
            b.keys("F10")
            b.term.wait_exit()
            check(read(os.path.join(folder, "HAUS.JRN")) == journal, "B changed A's journal")
            check(read(os.path.join(folder, "HAUS.LCK")).decode() == lock, "B changed A's lock")
            check(read(os.path.join(folder, "HAUS.KTO")) == original, "B wrote HAUS.KTO")
        with a.step("session A saves its booking and lets the file go"):
            save_and_end(a, "HAUS")
            check(b"Von A" in read(os.path.join(folder, "HAUS.KTO")), "A's booking is lost")
            for leftover in ("HAUS.LCK", "HAUS.JRN"):
                check(not os.path.exists(os.path.join(folder, leftover)), f"{leftover} is left")
    finally:
        a.stop()
        b.stop()


def two_files(program, folder):
    sessions = {}
    for name in ("A", "B"):
        sub = os.path.join(folder, name + "-main")
        shutil.copy(FIXTURE, os.path.join(folder, f"{name}.KTO"))
        os.mkdir(sub)
        # Both sessions work in the one data folder.
        sessions[name] = Journey(program, sub, args=["--data-dir", folder])
    try:
        for position, (name, j) in enumerate(sessions.items()):
            with j.step(f"session {name} opens {name}.KTO"):
                j.start()
                j.expect(".KTO", row=SELECTION_ROW)
                j.keys("DOWN " * position + "ENTER")
                j.expect(MAIN_MENU, row=6)
                j.open_ledger(0, ACCOUNT)
                j.keys("ENTER")
        for turn in range(6):
            for name, j in sessions.items():
                with j.step(f"session {name} books line {turn + 1}"):
                    j.book(amount=f"{turn + 1},00", text=f"Von {name} {turn + 1}")
        for name, j in sessions.items():
            other = "B" if name == "A" else "A"
            with j.step(f"{name}.JRN holds {name}'s bookings only"):
                journal = read(os.path.join(folder, f"{name}.JRN"))
                check(f"Von {name} 6".encode() in journal, f"{name}.JRN lacks the last booking")
                check(f"Von {other}".encode() not in journal, f"{name}.JRN holds {other}'s")
        for position, (name, j) in enumerate(sessions.items()):
            with j.step(f"session {name} saves"):
                j.keys("ENTER")
                save_and_end(j, name, SELECTION_ROW + position)
                saved = read(os.path.join(folder, f"{name}.KTO"))
                check(f"Von {name} 6".encode() in saved, f"{name}.KTO lacks its bookings")
        check(not [n for n in os.listdir(folder) if n.endswith(".$$$")], "temporary files left")
    finally:
        for j in sessions.values():
            j.stop()


def journey(program, folder):
    for test in (locked_file, two_files):
        sub = os.path.join(folder, test.__name__)
        os.mkdir(sub)
        test(program, sub)


if __name__ == "__main__":
    sys.exit(run_script("two sessions", journey, sys.argv))
