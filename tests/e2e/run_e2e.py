#!/usr/bin/python3
"""Real-terminal tests: the built program in tmux at 80x25.

Usage: run_e2e.py PATH-TO-KASSANDO. Exits 0 when every check passes (or when
tmux is missing, with a message), 1 with the reasons otherwise.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tmux_driver  # noqa: E402
from tmux_driver import DriverError, TmuxTerminal  # noqa: E402

STATUS_ROW, STATUS_TEXT = 2, "Arb.-Speicher"
ENLARGE_TEXT = "Bitte das Fenster auf mindestens 80 x 25 Zeichen vergrößern"
KEYS = ["F1", "ALT+1", "UP", "DOWN", "LEFT", "RIGHT", "HOME", "END", "PGUP", "PGDN", "ESC"]


class Failure(Exception):
    pass


def check(condition, reason):
    if not condition:
        raise Failure(reason)


def program_args(program, folder):
    return [program, "--main-dir", folder, "--today", "20.03.95",
            "--key-log", os.path.join(folder, "keys.log")]


def started(program, folder, term_name="tmux-256color"):
    term = TmuxTerminal()
    term.start(program_args(program, folder), env={"TERM": term_name})
    term.wait_for(STATUS_TEXT, row=STATUS_ROW)
    return term


def last_of(data, sequences):
    """The sequence of `sequences` that occurs last in data, or None."""
    found = [(data.rfind(s), s) for s in sequences if s in data]
    return max(found)[1] if found else None


def check_restored(term, how):
    check(term.pane_format("#{alternate_on}") == "0", f"{how}: still on the alternate screen")
    check(term.pane_format("#{keypad_cursor_flag}") == "0", f"{how}: keypad mode left on")
    # tmux hides the cursor of a dead pane, so look at what was sent.
    output = term.output()
    check(last_of(output, [b"\x1b[?25l", b"\x1b[?25h"]) == b"\x1b[?25h",
          f"{how}: the cursor stays hidden")
    check(last_of(output, [b"\x1b[?1036h", b"\x1b[?1036l"]) == b"\x1b[?1036l",
          f"{how}: metaSendsEscape left on")
    check(last_of(output, [b"\x1b[?2004h", b"\x1b[?2004l"]) == b"\x1b[?2004l",
          f"{how}: bracketed paste left on")


def test_keys_arrive(program, folder):
    """Each key reaches the program as the key it is, also when TERM names
    another terminal than tmux (its Home and End are unknown sequences
    there). A screen may end the program on one of the keys (the status box
    alone, or ESC); then it is started again and the rest follow, since the
    log is the point here."""
    log = os.path.join(folder, "keys.log")
    for term_name in ("tmux-256color", "xterm-256color"):
        term = started(program, folder, term_name)
        try:
            for name in KEYS:
                if not term.alive():
                    check_restored(term, "normal end")
                    term.stop()
                    term = started(program, folder, term_name)
                term.send_key(name)
            with open(log) as f:
                logged = f.read().split()
            check(logged == KEYS, f"TERM={term_name}: keys.log lists {logged}, expected {KEYS}")
        finally:
            term.stop()
        os.remove(log)


def test_screen_matches_headless(program, folder):
    """The terminal shows what a headless run records: text, colours, blink
    (a blank shows no foreground)."""
    shots = os.path.join(folder, "screens.jsonl")
    headless_dir = os.path.join(folder, "headless")
    os.mkdir(headless_dir)
    run = subprocess.run([program, "--headless", "--today", "20.03.95", "--main-dir",
                          headless_dir, "--keys", "ENTER", "--screens", shots],
                         capture_output=True, text=True, timeout=60)
    check(run.returncode == 0 and os.path.exists(shots),
          f"headless run failed ({run.returncode}): {run.stderr.strip()}")
    with open(shots) as f:
        first = json.loads(f.readline())
    term = started(program, folder)
    try:
        screen = term.screen()
        for r in range(1, 6):
            check(screen.row(r) == first["text"][r - 1],
                  f"row {r} shows {screen.row(r)!r}, headless {first['text'][r - 1]!r}")
            for c in range(1, 81):
                fg, bg, blink = screen.colors(r, c)
                want = (int(first["fg"][r - 1][c - 1], 16), int(first["bg"][r - 1][c - 1], 16),
                        first["blink"][r - 1][c - 1] == "1")
                if screen.cell(r, c).ch == " ":
                    fg, want = None, (None,) + want[1:]
                check((fg, bg, blink) == want,
                      f"row {r} column {c}: colours {fg, bg, blink}, headless {want}")
    finally:
        term.stop()


def test_restored_on_signals(program, folder):
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGSEGV,
                   signal.SIGBUS):
        name = signal.Signals(number).name
        term = started(program, folder)
        try:
            check(term.pane_format("#{alternate_on}") == "1",
                  "the program does not use the alternate screen")
            term.signal(number)
            term.wait_exit()
            check_restored(term, name)
            status = term.exit_status()
            check(status == 128 + number, f"{name}: ended with status {status}")
        finally:
            term.stop()


def test_small_window(program, folder):
    term = started(program, folder)
    try:
        term.resize(60, 20)
        term.wait_for("mindestens 80 x 25")
        term.send_key("F1")  # unseen screens take no answers
        screen = term.screen()
        check(STATUS_TEXT not in screen.text(), "the status box is drawn into a 60x20 window")
        check(ENLARGE_TEXT[:60] in screen.text(), "the enlarge line is not whole")
        term.resize(80, 25)
        term.wait_for(STATUS_TEXT, row=STATUS_ROW)
        term.resize(100, 30)
        screen = term.wait_for(STATUS_TEXT, row=STATUS_ROW)
        check(all(screen.row(r)[80:].strip() == "" for r in range(1, 31)),
              "a wider window is not blank beyond column 80")
        check(all(screen.row(r).strip() == "" for r in range(26, 31)),
              "a taller window is not blank below row 25")
        log = os.path.join(folder, "keys.log")
        logged = open(log).read().split() if os.path.exists(log) else []
        check(logged == [], f"keys typed into the small window reached the program: {logged}")
    finally:
        term.stop()


def test_key_log_hides_passwords(program, folder):
    """Keys typed into the password field reach the key log as '*'."""
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "CODED.KTO")
    shutil.copy(fixture, os.path.join(folder, "CODED.KTO"))
    term = TmuxTerminal()
    term.start(program_args(program, folder),
               env={"TERM": "tmux-256color", "KASSANDO_CODING_TEXT": "TESTCODINGTXT"})
    try:
        term.wait_for("CODED   .KTO", row=9)
        term.send_key("ENTER")
        term.wait_for("Kennwort  :")
        term.send_text("haus")
        term.send_key("ENTER")
        term.wait_for("H   A   U   P   T   M   E   N   U   E", row=6)
    finally:
        term.stop()
    with open(os.path.join(folder, "keys.log")) as f:
        logged = f.read().split()
    check(logged == ["ENTER", "*", "*", "*", "*", "ENTER"], f"keys.log lists {logged}")


def test_dumb_terminal_refused(program, folder):
    """A terminal that cannot place the cursor is refused with a message."""
    term = TmuxTerminal()
    term.start(program_args(program, folder), env={"TERM": "dumb"})
    try:
        term.wait_exit()
        status = term.exit_status()
        check(status == 1, f"TERM=dumb: ended with status {status}")
        message = "Terminal nicht nutzbar (TERM=dumb)".encode()
        term.wait_output_size(len(message))
        check(message in term.output(), f"TERM=dumb: no message in {term.output()!r}")
    finally:
        term.stop()


TESTS = [test_keys_arrive, test_key_log_hides_passwords, test_dumb_terminal_refused, test_screen_matches_headless, test_restored_on_signals,
         test_small_window]


def main(argv):
    if len(argv) != 2:
        print("usage: run_e2e.py PATH-TO-KASSANDO", file=sys.stderr)
        return 2
    if not tmux_driver.tmux_available():
        print("e2e: skipped, tmux is not installed")
        return 0
    program = os.path.abspath(argv[1])
    failures = 0
    for test in TESTS:
        with tempfile.TemporaryDirectory(prefix="ksd-e2e-") as folder:
            try:
                test(program, folder)
                print(f"ok    {test.__name__}")
            except (Failure, DriverError) as e:
                failures += 1
                print(f"FAIL  {test.__name__}: {e}")
    print("e2e: all passed" if failures == 0 else f"e2e: {failures} failed")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
