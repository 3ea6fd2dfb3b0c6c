#!/usr/bin/python3
"""The painter's bytes decoded in a terminal emulator (pyte): after every
frame the emulator shows the frame's cells, in each kind of terminal the
program paints for (256 colours, tmux, 8 colours with bright foregrounds in
bold, none). A table of colour transitions, a cursor on a blank, and the
pages of a ledger with varied texts, whose PgDn must stay below 2 KB (a
count of bytes, the same on every run).

Usage: painted_frames_test.py PAINT_FRAMES KASSANDO MAKE_FILES. Exits 0 when
every check passes, 77 when pyte is missing, 1 with the reasons otherwise.
"""

import json
import os
import subprocess
import sys
import tempfile

try:
    import pyte
except ImportError:
    print("skipped: pyte is missing (Debian python3-pyte)")
    sys.exit(77)

ROWS, COLS = 25, 80
# Terminal colour number -> PC colour (the same table both ways).
_PC_ORDER = [0, 4, 2, 6, 1, 5, 3, 7]
# name: colours the terminal has (0: none), as its terminfo entry says.
TERMINALS = {"xterm-256color": 256, "tmux-256color": 256, "xterm": 8, "screen": 8,
             "linux": 8, "vt100": 0, "ksd-direct": 8}
# A direct-colour entry (as xterm-direct, which Debian keeps in ncurses-term):
# its setaf and setab take the numbers from 8 on as RGB values.
DIRECT_ENTRY = r"""ksd-direct|direct colours,
	colors#0x1000000, pairs#0x10000, RGB,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	use=xterm-256color,
"""
# Terminals that cannot hide the cursor.
SHOWING_CURSOR = {"vt100"}
PAGE_LIMIT = 2048
terminal_env = dict(os.environ)


def pc_color(color):
    return _PC_ORDER[color & 7] + (color & 8)


class PcScreen(pyte.Screen):
    """pyte with the colours as numbers, bright ones kept as 8..15 and blink
    kept (pyte 0.8 folds the first and drops the second). Blink rides on
    the strikethrough flag, which no painter sends."""

    def select_graphic_rendition(self, *params):
        attrs = self.cursor.attrs
        params = list(params) or [0]
        while params:
            p = params.pop(0)
            if p == 0:
                attrs = self.default_char
            elif p == 1:
                attrs = attrs._replace(bold=True)
            elif p == 22:
                attrs = attrs._replace(bold=False)
            elif p == 5:
                attrs = attrs._replace(strikethrough=True)
            elif p == 25:
                attrs = attrs._replace(strikethrough=False)
            elif 30 <= p <= 37 or 90 <= p <= 97:
                attrs = attrs._replace(fg=p - 30 if p < 90 else p - 90 + 8)
            elif 40 <= p <= 47 or 100 <= p <= 107:
                attrs = attrs._replace(bg=p - 40 if p < 100 else p - 100 + 8)
            elif p == 39:
                attrs = attrs._replace(fg="default")
            elif p == 49:
                attrs = attrs._replace(bg="default")
            elif p in (38, 48) and len(params) >= 2 and params[0] == 5:
                attrs = attrs._replace(**{"fg" if p == 38 else "bg": params[1]})
                del params[:2]
            else:
                raise AssertionError(f"an attribute the painter does not send: {p}")
        self.cursor.attrs = attrs


class Failure(Exception):
    pass


def check(condition, reason):
    if not condition:
        raise Failure(reason)


def blank_frame(fg=7, bg=0):
    return {"text": [" " * COLS] * ROWS, "fg": ["%x" % fg * COLS] * ROWS,
            "bg": ["%x" % bg * COLS] * ROWS, "blink": ["0" * COLS] * ROWS,
            "cursor": [ROWS, COLS + 1]}


def put(frame, row, col, cells):
    """cells: (text, fg, bg, blink) written from row, col (from 1)."""
    frame = {k: list(v) for k, v in frame.items()}
    for text, fg, bg, blink in cells:
        r, c = row - 1, col - 1
        for key, value in (("text", text), ("fg", "%x" % fg * len(text)),
                           ("bg", "%x" % bg * len(text)), ("blink", "01"[blink] * len(text))):
            frame[key][r] = frame[key][r][:c] + value + frame[key][r][c + len(text):]
        col += len(text)
    return frame


def cursor_visible(frame):
    row, col = frame["cursor"]
    return 1 <= row <= ROWS and 1 <= col <= COLS


def frame_input(frame):
    row, col = frame["cursor"]
    lines = ["frame %d %d %d" % (row, col, cursor_visible(frame))]
    for key in ("text", "fg", "bg", "blink"):
        lines += frame[key]
    return "\n".join(lines) + "\n"


def painted(paint_frames, term, frames):
    """The bytes of each frame, painted one after the other."""
    run = subprocess.run([paint_frames, term], input="".join(map(frame_input, frames)).encode(),
                         capture_output=True, timeout=60, env=terminal_env)
    check(run.returncode == 0, f"{term}: paint_frames failed: {run.stderr.decode()}")
    out, chunks = run.stdout, []
    while out:
        size, _, out = out.partition(b"\n")
        chunks.append(out[:int(size)])
        out = out[int(size):]
    check(len(chunks) == len(frames), f"{term}: {len(chunks)} paints for {len(frames)} frames")
    return chunks


def expected(frame, r, c, colors):
    """What cell (r, c) (from 0) must show: character, foreground, bold,
    background, blink; foreground and bold None where they do not show."""
    ch = frame["text"][r][c]
    fg, bg = int(frame["fg"][r][c], 16), int(frame["bg"][r][c], 16)
    bold = False
    if colors == 0:
        fg, bold, bg = "default", fg >= 8, "default"
    elif colors < 16:
        fg, bold, bg = fg & 7, fg >= 8, bg & 7
    shows_fg = ch != " " or (cursor_visible(frame) and [r + 1, c + 1] == frame["cursor"])
    return ch, fg if shows_fg else None, bold if shows_fg else None, bg, frame["blink"][r][c] == "1"


def shown(screen, r, c, shows_fg):
    cell = screen.buffer[r][c]
    fg = pc_color(cell.fg) if isinstance(cell.fg, int) else cell.fg
    bg = pc_color(cell.bg) if isinstance(cell.bg, int) else cell.bg
    return (cell.data, fg if shows_fg else None, cell.bold if shows_fg else None, bg,
            cell.strikethrough)


def check_picture(screen, frame, term, what):
    colors = TERMINALS[term]
    for r in range(ROWS):
        for c in range(COLS):
            want = expected(frame, r, c, colors)
            got = shown(screen, r, c, want[1] is not None)
            check(got == want, f"{what}: row {r + 1} column {c + 1} shows {got}, not {want}")
    if cursor_visible(frame):
        at = (screen.cursor.y + 1, screen.cursor.x + 1)
        check(not screen.cursor.hidden and list(at) == frame["cursor"],
              f"{what}: the cursor is at {at}, hidden {screen.cursor.hidden}, not at "
              f"{frame['cursor']}")
    elif term not in SHOWING_CURSOR:
        check(screen.cursor.hidden, f"{what}: the cursor shows")


def replay(paint_frames, term, frames, names):
    """Paints the frames, decodes them and checks each; the bytes of each."""
    screen = PcScreen(COLS, ROWS)
    stream = pyte.ByteStream(screen)
    chunks = painted(paint_frames, term, frames)
    for frame, chunk, name in zip(frames, chunks, names):
        stream.feed(chunk)
        check_picture(screen, frame, term, f"{term}, {name}")
    return chunks


# Cells written one after the other, on a background of other cells: each
# pair of neighbours is a change of colours or attributes.
TRANSITIONS = [
    ("the foreground alone", [("Ab", 1, 7, 0), ("cd", 4, 7, 0)]),
    ("the background alone", [("Ab", 1, 7, 0), ("cd", 1, 3, 0)]),
    ("both colours", [("Ab", 1, 7, 0), ("cd", 14, 3, 0)]),
    ("bright and dark foregrounds", [("A", 15, 1, 0), ("B", 7, 1, 0), ("C", 14, 1, 0),
                                     ("D", 6, 1, 0), ("E", 9, 1, 0), ("F", 12, 1, 0)]),
    ("a bright background", [("A", 0, 9, 0), ("B", 0, 1, 0), ("C", 15, 14, 0)]),
    ("blink on and off", [("A", 7, 0, 1), ("B", 7, 0, 0), ("C", 12, 0, 1), ("D", 12, 4, 1),
                          ("E", 3, 4, 0)]),
    ("blanks in another foreground", [("Ab", 4, 7, 0), ("   ", 2, 7, 0), ("cd", 2, 7, 0)]),
    ("blanks on another background", [("Ab", 4, 7, 0), ("   ", 2, 1, 0), ("cd", 4, 1, 0)]),
    ("blanks after a bright foreground", [("A", 15, 0, 0), (" ", 7, 0, 0), ("B", 15, 0, 0),
                                          (" ", 14, 0, 0), ("C", 7, 0, 0)]),
    ("blinking blanks", [("A", 7, 0, 0), ("  ", 7, 0, 1), ("B", 7, 0, 0), ("  ", 3, 2, 1),
                         ("C", 11, 2, 1)]),
    ("box and block characters", [("╔═╗", 14, 1, 0), ("▀▄", 12, 4, 0), ("│", 2, 7, 0)]),
]


def transition_frames():
    """A screen of text in one colour, then each transition written over
    its row, with unchanged cells in other colours between the changes."""
    before = blank_frame(fg=6, bg=1)
    for row in range(2, 2 + 2 * len(TRANSITIONS), 2):
        before = put(before, row, 1, [("x" * 20, 6, 1, 0), ("unchanged", 13, 5, 0)])
    after = before
    for i, (_, cells) in enumerate(TRANSITIONS):
        after = put(after, 2 + 2 * i, 3, cells)
        after = put(after, 2 + 2 * i, 40, cells)  # after an unchanged stretch
    return before, after


def cursor_frames(after):
    """The cursor on a blank: its foreground shows in some terminals, so a
    blank written before in another one is written again."""
    row = 2 + 2 * [name for name, _ in TRANSITIONS].index("blanks in another foreground")
    on_blank = dict(after, cursor=[row, 5])
    typed = put(on_blank, row, 5, [("x", 2, 7, 0)])
    typed["cursor"] = [row, 6]
    return [on_blank, typed]


def test_transitions(paint_frames):
    before, after = transition_frames()
    frames = [before, after] + cursor_frames(after) + [before]
    names = ["the first frame", "the transitions", "the cursor on a blank", "a typed letter",
             "the first frame again"]
    for term in TERMINALS:
        replay(paint_frames, term, frames, names)


LEDGER_KEYS = ["ENTER", "ENTER", "PGUP"] + ["PGUP"] * 5 + ["PGDN"] * 5
PGDN_FRAMES = range(len(LEDGER_KEYS) - 4, len(LEDGER_KEYS) + 1)


def ledger_frames(program, make_files, folder):
    """The screens of a headless run paging a ledger with varied texts: the
    start screen and one screen per key."""
    subprocess.run([make_files, folder], check=True, stdout=subprocess.DEVNULL)
    data = os.path.join(folder, "data")
    os.mkdir(data)
    os.rename(os.path.join(folder, "VARIED.KTO"), os.path.join(data, "VARIED.KTO"))
    shots = os.path.join(folder, "screens.jsonl")
    run = subprocess.run([program, "--headless", "--main-dir=" + data, "--accounts=1",
                          "--today=20.03.95", "--keys", " ".join(LEDGER_KEYS), "--screens", shots],
                         capture_output=True, text=True, timeout=120)
    check(run.returncode == 0, f"the headless run failed ({run.returncode}): {run.stderr}")
    with open(shots) as f:
        frames = [json.loads(line) for line in f]
    check(len(frames) == len(LEDGER_KEYS) + 1,
          f"{len(frames)} screens for {len(LEDGER_KEYS)} keys: which one answers a PgDn?")
    return frames


def test_ledger_pages(paint_frames, program, make_files):
    with tempfile.TemporaryDirectory() as folder:
        frames = ledger_frames(program, make_files, folder)
    names = ["the start screen"] + [f"after key {i + 1} ({k})" for i, k in enumerate(LEDGER_KEYS)]
    for term in TERMINALS:
        chunks = replay(paint_frames, term, frames, names)
        if term == "xterm-256color":
            pages = [len(chunks[i]) for i in PGDN_FRAMES]
            print(f"      {term}: bytes per PgDn {pages}")
            check(max(pages) < PAGE_LIMIT,
                  f"a PgDn costs {max(pages)} bytes, the bound is {PAGE_LIMIT}")


def main():
    paint_frames, program, make_files = sys.argv[1:4]
    failed = 0
    with tempfile.TemporaryDirectory() as entries:
        with open(os.path.join(entries, "ksd-direct.src"), "w") as f:
            f.write(DIRECT_ENTRY)
        subprocess.run(["tic", "-x", "-o", entries, os.path.join(entries, "ksd-direct.src")],
                       check=True)
        # The entry's folder first, then the system's (the empty item).
        terminal_env["TERMINFO_DIRS"] = entries + ":"
        for name, test in (("test_transitions", lambda: test_transitions(paint_frames)),
                           ("test_ledger_pages",
                            lambda: test_ledger_pages(paint_frames, program, make_files))):
            try:
                test()
                print(f"ok    {name}")
            except Failure as e:
                failed += 1
                print(f"FAIL  {name}: {e}")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
