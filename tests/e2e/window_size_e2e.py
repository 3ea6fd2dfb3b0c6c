#!/usr/bin/python3
"""Window sizes a pseudo terminal can report, up to 65535 x 65535: the
program starts on each, draws into the top left 80x25, follows a resize to
a huge window and back, and ends with the terminal as it was.

Usage: window_size_e2e.py PATH-TO-KASSANDO. Exits 0 when every case passes,
1 with the reasons otherwise.
"""

import fcntl
import os
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

FIRST_SCREEN = "Arb.-Speicher".encode()
F10 = b"\x1b[21~"  # as xterm sends it
TIMEOUT = 20
RESEND_AFTER = 3  # seconds; more than the pause at the end of a run
# Cursor placements: ESC [ row ; col H, and the row or column alone.
PLACEMENTS = re.compile(rb"\x1b\[(\d+);(\d+)H|\x1b\[(\d+)d|\x1b\[(\d+)G")
# What the program switches on and must switch off again at its end.
MODES = [(b"\x1b[?1049h", b"\x1b[?1049l"), (b"\x1b[?1036h", b"\x1b[?1036l"),
         (b"\x1b[?2004h", b"\x1b[?2004l"), (b"\x1b[?25l", b"\x1b[?25h")]


class Failure(Exception):
    pass


def check(condition, reason):
    if not condition:
        raise Failure(reason)


class PtyTerminal:
    """The program on a pseudo terminal of its own, as its controlling
    terminal, so that a size change reaches it as SIGWINCH."""

    def __init__(self, program, folder, rows, cols):
        self.master, self.slave = os.openpty()
        self.resize(rows, cols)
        self.modes_before = termios.tcgetattr(self.slave)
        self.output = b""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
               "LANG": "C.UTF-8"}
        self.process = subprocess.Popen(
            [program, "--main-dir", folder, "--today", "20.03.95"],
            stdin=self.slave, stdout=self.slave, stderr=self.slave, env=env,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))

    def resize(self, rows, cols):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def send(self, data):
        os.write(self.master, data)

    def read_some(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if ready:
            self.output += os.read(self.master, 1 << 16)
        return bool(ready)

    def wait_for(self, text, since, what):
        deadline = time.monotonic() + TIMEOUT
        while text not in self.output[since:]:
            left = deadline - time.monotonic()
            check(left > 0, f"{what}: no {text!r} within {TIMEOUT} s; the end of the output:"
                            f" {self.output[-300:]!r}")
            if not self.read_some(min(left, 0.5)):
                check(self.process.poll() is None,
                      f"{what}: the program ended ({self.process.returncode}); the end of the"
                      f" output: {self.output[-300:]!r}")

    def end_with(self, key, what):
        """Sends the key until the program ends: a key that arrives between
        the drawing of a screen and the dropping of keys typed ahead is
        dropped, which a loaded machine makes likely enough to matter."""
        deadline = time.monotonic() + TIMEOUT
        while self.process.poll() is None:
            check(time.monotonic() < deadline, f"{what}: the program did not end")
            self.send(key)
            resend = time.monotonic() + RESEND_AFTER
            while self.process.poll() is None and time.monotonic() < resend:
                self.read_some(0.2)
        while self.read_some(0):
            pass
        return self.process.returncode

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)


def check_drawn_within_80x25(output, what):
    for m in PLACEMENTS.finditer(output):
        row, col, only_row, only_col = (int(g) if g else None for g in m.groups())
        check((row or only_row or 1) <= 25 and (col or only_col or 1) <= 80,
              f"{what}: the cursor is placed at {m.group(0)!r}, outside the 80x25 screen")


def check_ended_restored(term, what):
    status = term.end_with(F10, what)
    check(status == 0, f"{what}: ended with status {status}; the end of the output:"
                       f" {term.output[-300:]!r}")
    for on, off in MODES:
        check(term.output.rfind(off) > term.output.rfind(on),
              f"{what}: {on!r} is not switched off at the end")
    check(termios.tcgetattr(term.slave) == term.modes_before,
          f"{what}: the terminal modes are not restored")


def run_case(program, sizes):
    """Starts at the first size, resizes to each further one, then ends."""
    what = " -> ".join(f"{rows}x{cols}" for rows, cols in sizes)
    with tempfile.TemporaryDirectory(prefix="ksd-window-") as folder:
        term = PtyTerminal(program, folder, *sizes[0])
        try:
            term.wait_for(FIRST_SCREEN, 0, f"{what}: start")
            for rows, cols in sizes[1:]:
                since = len(term.output)
                term.resize(rows, cols)
                term.wait_for(FIRST_SCREEN, since, f"{what}: resize to {rows}x{cols}")
            check_drawn_within_80x25(term.output, what)
            check_ended_restored(term, what)
        finally:
            term.close()
    return what


CASES = [
    [(25, 80)],
    [(32767, 80)],
    [(32768, 80)],
    [(40000, 80)],
    [(65535, 65535)],
    [(25, 80), (40000, 300), (25, 80)],
    [(40000, 80), (65535, 65535), (30, 100)],
]


def main(argv):
    if len(argv) != 2:
        print("usage: window_size_e2e.py PATH-TO-KASSANDO", file=sys.stderr)
        return 2
    program = os.path.abspath(argv[1])
    failures = 0
    for sizes in CASES:
        try:
            print(f"ok    {run_case(program, sizes)}")
        except Failure as e:
            failures += 1
            print(f"FAIL  {e}")
    print("window sizes: all passed" if failures == 0 else f"window sizes: {failures} failed")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
