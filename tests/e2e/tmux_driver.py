"""Drives a terminal program inside a private tmux server, as a user would.

Every action is followed by a settle: the program has taken the input (its
read count grew) and is blocked in read(0) again, waiting for the next key.
There are no fixed sleeps, only bounded polls with a timeout.
"""

import os
import platform
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import uuid

# tmux names of the keys, by the names of the key-script syntax.
TMUX_KEYS = {
    "ENTER": "Enter", "ESC": "Escape", "TAB": "Tab", "BKSP": "BSpace",
    "DEL": "DC", "INS": "IC", "HOME": "Home", "END": "End",
    "PGUP": "PPage", "PGDN": "NPage", "UP": "Up", "DOWN": "Down",
    "LEFT": "Left", "RIGHT": "Right",
}
TMUX_KEYS.update({f"F{n}": f"F{n}" for n in range(1, 11)})
TMUX_KEYS.update({f"ALT+{d}": f"M-{d}" for d in range(10)})
TMUX_KEYS.update({f"ALT+{c}": f"M-{c.lower()}" for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})

# /proc/PID/syscall while blocked in read(0, ...): the read number, then fd 0.
READ_SYSCALL = {"x86_64": "0", "aarch64": "63", "riscv64": "63"}.get(platform.machine(), "0")

# PC colour <-> curses colour (the same table both ways).
_PC_ORDER = [0, 4, 2, 6, 1, 5, 3, 7]


def pc_color(curses_color):
    return _PC_ORDER[curses_color & 7] + (curses_color & 8)


class DriverError(Exception):
    pass


def tmux_available():
    return shutil.which("tmux") is not None


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink", "bold")

    def __init__(self, ch, fg, bg, blink, bold):
        self.ch, self.fg, self.bg, self.blink, self.bold = ch, fg, bg, blink, bold

    def colors(self):
        """PC colours (fg, bg) and blink; default colours are 7 on 0."""
        fg = 7 if self.fg is None else pc_color(self.fg)
        bg = 0 if self.bg is None else pc_color(self.bg)
        return fg, bg, self.blink

    def looks(self):
        """What the cell shows: a blank shows no foreground (nor bold)."""
        if self.ch == " ":
            return self.ch, self.bg, self.blink
        return self.ch, self.fg, self.bg, self.blink, self.bold

    def __repr__(self):
        return f"Cell({self.ch!r}, fg={self.fg}, bg={self.bg}, blink={self.blink})"


class Screen:
    """A captured pane: rows of cells, rows and columns counted from 1."""

    def __init__(self, rows):
        self.rows = rows

    def row(self, r):
        return "".join(c.ch for c in self.rows[r - 1])

    def text(self):
        return "\n".join(self.row(r) for r in range(1, len(self.rows) + 1))

    def cell(self, r, c):
        return self.rows[r - 1][c - 1]

    def colors(self, r, c):
        return self.cell(r, c).colors()

    def __eq__(self, other):
        """The same picture: the painter leaves a blank in the foreground of
        the cells before it."""
        return [c.looks() for row in self.rows for c in row] == [
            c.looks() for row in other.rows for c in row]


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_capture(data, width, height):
    """capture-pane -p -e output as cells. tmux carries the SGR state from one
    line into the next, so the capture is read as one stream."""
    state = {"fg": None, "bg": None, "blink": False, "bold": False}
    rows = []
    for line in data.split("\n")[:height]:
        cells = []
        pos = 0
        for m in _SGR.finditer(line):
            for ch in line[pos:m.start()]:
                cells.append(Cell(ch, state["fg"], state["bg"], state["blink"], state["bold"]))
            _apply_sgr(state, m.group(1))
            pos = m.end()
        for ch in line[pos:]:
            cells.append(Cell(ch, state["fg"], state["bg"], state["blink"], state["bold"]))
        rows.append(_padded(cells, width))
    while len(rows) < height:
        rows.append(_padded([], width))
    return Screen(rows)


def _padded(cells, width):
    # Without -N tmux cuts the trailing blanks of a line, whatever their
    # colours; a short line is padded with blanks in the default colours.
    return (cells + [Cell(" ", None, None, False, False) for _ in range(width - len(cells))])[:width]


def _apply_sgr(state, params):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg=None, bg=None, blink=False, bold=False)
        elif c == 1:
            state["bold"] = True
        elif c == 22:
            state["bold"] = False
        elif c == 5:
            state["blink"] = True
        elif c == 25:
            state["blink"] = False
        elif 30 <= c <= 37:
            state["fg"] = c - 30
        elif 40 <= c <= 47:
            state["bg"] = c - 40
        elif 90 <= c <= 97:
            state["fg"] = c - 90 + 8
        elif 100 <= c <= 107:
            state["bg"] = c - 100 + 8
        elif c == 39:
            state["fg"] = None
        elif c == 49:
            state["bg"] = None
        elif c in (38, 48) and i + 1 < len(codes):
            which = "fg" if c == 38 else "bg"
            if codes[i + 1] == 5 and i + 2 < len(codes):
                state[which] = codes[i + 2]
                i += 2
            elif codes[i + 1] == 2:
                state[which] = ("rgb",) + tuple(codes[i + 2:i + 5])
                i += 4
        i += 1


class TmuxTerminal:
    """One program in one pane of a tmux server of our own."""

    # The descriptor the program reads its keys from; None for a program that
    # opens the terminal on a descriptor of its own (a command asking on
    # /dev/tty), where a read on any descriptor is a wait for input.
    input_fd = 0

    def __init__(self, width=80, height=25, timeout=10.0):
        self.width, self.height, self.timeout = width, height, timeout
        self.socket = f"ksd-e2e-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.target = "e2e"
        self.pid = None
        self.output_path = None
        self.status_path = None

    # -- tmux plumbing -------------------------------------------------
    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise DriverError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def pane_format(self, fmt):
        return self.tmux("display-message", "-p", "-t", self.target, fmt).strip()

    # -- life of the program -------------------------------------------
    def start(self, argv, env=None):
        """Starts argv in a pane of the given size and waits until it reads
        the keyboard."""
        settings = {"TERM": "tmux-256color", "LANG": "C.UTF-8", **(env or {})}
        command = "env -u LINES -u COLUMNS " + " ".join(
            shlex.quote(f"{k}={v}") for k, v in settings.items()) + " " + " ".join(
            shlex.quote(a) for a in argv)
        # The pane's shell waits on a fifo until the copy of the pane's
        # output is in place, then runs the program and keeps its exit status
        # (tmux does not always collect it).
        work = tempfile.mkdtemp(prefix="ksd-tmux-")
        self.output_path = os.path.join(work, "output")
        self.status_path = os.path.join(work, "status")
        go = os.path.join(work, "go")
        os.mkfifo(go)
        script = (f"read _ < {shlex.quote(go)}; {command}; "
                  f"echo $? > {shlex.quote(self.status_path)}.new; "
                  f"mv {shlex.quote(self.status_path)}.new {shlex.quote(self.status_path)}")
        self.tmux("start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
                  "set-option", "-g", "status", "off", ";",
                  "new-session", "-d", "-s", self.target, "-x", str(self.width),
                  "-y", str(self.height), script, ";",
                  "pipe-pane", "-o", "-t", self.target,
                  "exec cat >> " + shlex.quote(self.output_path))
        shell = int(self.pane_format("#{pane_pid}"))
        with open(go, "w") as f:
            f.write("go\n")
        self.pid = None
        # A program that ends at once (a refused terminal) may be gone, with
        # the pane's shell, before its process is ever seen.
        self._wait(lambda: not self.alive() or self._child_of(shell) is not None,
                   "the program to start")
        if not self.alive():
            return
        self.pid = self._child_of(shell)
        self._wait(lambda: not self.alive() or self._blocked_in_read(), "the program to start")

    @staticmethod
    def _child_of(pid):
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                children = f.read().split()
        except OSError:  # the shell has ended
            return None
        return int(children[0]) if children else None

    def alive(self):
        return not os.path.exists(self.status_path)

    def stop(self):
        """Ends our tmux server (and with it the program, if still there)."""
        self.tmux("kill-server", check=False)
        self.pid = None
        if self.output_path:
            shutil.rmtree(os.path.dirname(self.output_path), ignore_errors=True)
            self.output_path = None

    def output(self):
        """Every byte the program has written to the terminal so far."""
        with open(self.output_path, "rb") as f:
            return f.read()

    def output_size(self):
        """How many bytes the terminal has received so far."""
        return os.path.getsize(self.output_path)

    def written_bytes(self):
        """Bytes the program has written by write(2) so far, to any file."""
        return self._io_field("wchar:")

    def wait_output_size(self, size):
        """Waits until the pane's copy of the output holds at least size
        bytes (tmux passes it on asynchronously)."""
        self._wait(lambda: self.output_size() >= size, f"{size} bytes of terminal output",
                   lambda: f"got {self.output_size()}")

    def wait_exit(self):
        """Waits until the program has ended and tmux has read all it wrote."""
        self._wait(lambda: not self.alive() and self.pane_format("#{pane_dead}") == "1",
                   "the program to end")

    def exit_status(self):
        """The exit status of the ended program as a shell reports it
        (128 + n when signal n ended it)."""
        with open(self.status_path) as f:
            return int(f.read())

    # -- input ---------------------------------------------------------
    def send_key(self, name):
        """One key by its key-script name (ENTER, F1, ALT+1, ...), or a
        single character; then settle."""
        if name in TMUX_KEYS:
            self._act(lambda: self.tmux("send-keys", "-t", self.target, TMUX_KEYS[name]))
        elif len(name) == 1:
            self._act(lambda: self.tmux("send-keys", "-t", self.target, "-l", name))
        else:
            raise DriverError(f"unknown key {name!r}")

    def send_text(self, text):
        """Types text one character at a time: the program drops keys typed
        ahead of its prompts."""
        for ch in text:
            self.send_key(ch)

    def burst(self, text):
        """Types text as a slow link delivers it: all of it in one write."""
        self._act(lambda: self.tmux("send-keys", "-t", self.target, "-l", text))

    def paste(self, text):
        """Pastes text as a terminal does: in one piece, framed by the
        bracketed-paste sequences when the program has asked for them."""
        self.tmux("set-buffer", "-b", "e2e", "--", text)
        self._act(lambda: self.tmux("paste-buffer", "-p", "-d", "-b", "e2e", "-t", self.target))

    def resize(self, width, height):
        self.width, self.height = width, height
        self._act(lambda: self.tmux("resize-window", "-t", self.target, "-x", str(width),
                                    "-y", str(height)))

    def signal(self, number):
        os.kill(self.pid, number)

    # -- output --------------------------------------------------------
    def screen(self):
        """The pane, once two captures in a row agree (tmux reads the pty
        asynchronously)."""
        previous = None
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            raw = self.tmux("capture-pane", "-p", "-e", "-N", "-t", self.target)
            if raw == previous:
                return parse_capture(raw, self.width, self.height)
            previous = raw
            time.sleep(0.01)
        raise DriverError("the screen did not come to rest")

    def colors(self, row, col):
        return self.screen().colors(row, col)

    def wait_for(self, text, row=None):
        """Waits until text shows (on the given row, or anywhere); returns
        the screen."""
        found = {}

        def shows():
            s = self.screen()
            found["screen"] = s
            return text in (s.row(row) if row else s.text())

        where = f" on row {row}" if row else ""
        self._wait(shows, f"{text!r}{where}",
                   lambda: "screen was:\n" + found["screen"].text() if "screen" in found else "")
        return found["screen"]

    # -- settling ------------------------------------------------------
    def _read_count(self):
        return self._io_field("syscr:")

    def _io_field(self, name):
        with open(f"/proc/{self.pid}/io") as f:
            for line in f:
                if line.startswith(name):
                    return int(line.split()[1])
        raise DriverError(f"no {name} in /proc/PID/io")

    def _blocked_in_read(self):
        try:
            with open(f"/proc/{self.pid}/syscall") as f:
                fields = f.read().split()
        except FileNotFoundError:
            return False
        except PermissionError:
            raise DriverError("reading /proc/PID/syscall needs root or ptrace rights")
        return (len(fields) >= 2 and fields[0] == READ_SYSCALL and
                (self.input_fd is None or int(fields[1], 16) == self.input_fd))

    def _act(self, action):
        if not self.alive():
            raise DriverError("the program has ended; no input can reach it")
        before = self._read_count()
        action()

        def settled():
            if not self.alive():
                return True
            try:
                return self._read_count() > before and self._blocked_in_read()
            except (FileNotFoundError, ProcessLookupError):
                return True

        self._wait(settled, "the program to take the input")

    def _wait(self, condition, what, detail=lambda: ""):
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.005)
        raise DriverError(f"timed out waiting for {what}. {detail()}")
