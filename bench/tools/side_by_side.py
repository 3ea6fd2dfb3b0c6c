"""The measurements of bench/run. Figures that are compared are measured in
turns (ours, then the floor, then ours again ...), so that a busy machine
weighs on both alike; each is the median of its runs. The work of one key is
counted in instructions where valgrind is there (a count that another
session's load does not change), else timed. Every target is listed with its
figure and met / not met."""
import json
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import time

program, floor_rw, former_rw, work = sys.argv[1:5]
do_nothing = os.path.join(work, "do_nothing")
ksd_bench = sys.argv[5] if len(sys.argv) > 5 else ""
TODAY = "--today=20.03.95"
VALGRIND = shutil.which("valgrind")
rows = []
targets = []
load_at_start = os.getloadavg()


def row(what, value, unit, compare=None):
    rows.append((what, value, unit, compare or ""))


def target(what, figure, goal, met):
    targets.append((what, figure, goal, "met" if met else "NOT MET"))


def quiet_run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def in_turns(commands, repeat=15):
    """Times each (args, setup) once per round; the lists of times in ms."""
    times = [[] for _ in commands]
    for _ in range(repeat):
        for i, (args, setup) in enumerate(commands):
            if setup:
                setup()
            start = time.perf_counter()
            quiet_run(args)
            times[i].append((time.perf_counter() - start) * 1000)
    return times


def median(times):
    return statistics.median(times)


def slowest_tenth(times):
    """The time the slowest tenth of the runs take at least."""
    return sorted(times)[int(len(times) * 0.9)]


def tenth_target(what, times):
    m, slow = median(times), slowest_tenth(times)
    target(what + ": slowest tenth within 2x of the median", "%.2fx" % (slow / m), "<= 2x",
           slow <= 2 * m)


def peak_kib(args, setup=None):
    if setup:
        setup()
    out = subprocess.run(["/usr/bin/time", "-v"] + args, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    for line in out.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split()[-1])
    return 0


# The settings files a first start writes (KSD.TMP, KSD-PRT.INI), made once:
# a household's main directory has them, so the runs below do not pay for
# writing them.
settings = os.path.join(work, "settings")
os.makedirs(settings)
quiet_run([program, "--headless", "--main-dir=" + settings, TODAY, "--keys", "F10"])


def fresh_folder(name, file):
    folder = os.path.join(work, name)

    def setup():
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(settings, folder)
        shutil.copy(os.path.join(work, file), folder)
    return folder, setup


# Load, book the due entries, save: the whole program run on one file,
# against the floor program doing the same reading and the same durable
# writing (static like ours), and against the floor of earlier runs (built
# dynamically, the file's sync only).
load_due_save = {}
for file, accounts in (("BIG5000.KTO", 1), ("TEN1000.KTO", 10), ("MIXED.KTO", 10)):
    folder, setup = fresh_folder("save-" + file, file)
    path = os.path.join(folder, file)
    run = [program, "--headless", "--main-dir=" + folder, "--accounts=%d" % accounts, TODAY,
           "--keys", "ENTER F9 ENTER"]
    ours, floor, former = in_turns([(run, setup), ([floor_rw, path], setup),
                                    ([former_rw, "--file-sync", path], setup)], repeat=21)
    ours_m, floor_m, former_m = median(ours), median(floor), median(former)
    load_due_save[file] = ours_m
    row("load + due + save " + file, ours_m, "ms",
        "%.2fx the floor with our syncs (%.1f ms), %.2fx the former floor (%.1f ms)" %
        (ours_m / floor_m, floor_m, ours_m / former_m, former_m))
    target("load + due + save %s within 1.5x of the static floor with the same syncs" % file,
           "%.2fx" % (ours_m / floor_m), "<= 1.5x", ours_m <= 1.5 * floor_m)
    tenth_target("load + due + save " + file, ours)
    mem = peak_kib(run, setup)
    row("peak memory, that run", mem / 1024, "MB",
        "floor %.1f MB" % (peak_kib([floor_rw, path], setup) / 1024))
    target("peak memory, load + due + save %s" % file, "%.1f MB" % (mem / 1024), "< 8 MB",
           mem / 1024 < 8)

# Reading the same bookings: our check against the static read floor and
# the peers' balance report.
for file in ("BIG5000.KTO", "TEN1000.KTO", "MIXED.KTO"):
    path_of_file = os.path.join(work, file)
    journal = os.path.join(work, file + ".journal")
    with open(journal, "w") as out:
        subprocess.run([program, "export", path_of_file, "--format", "journal"], stdout=out,
                       check=True)
    check_times, read_times = in_turns([([program, "check", path_of_file], None),
                                        ([floor_rw, "--read", path_of_file], None)], repeat=60)
    check, read = median(check_times), median(read_times)
    row("kassando check " + file, check, "ms",
        "%.2fx the static read floor (%.1f ms); slowest tenth from %.1f ms" %
        (check / read, read, slowest_tenth(check_times)))
    target("check %s within 1.5x of the static read floor" % file, "%.2fx" % (check / read),
           "<= 1.5x", check <= 1.5 * read)
    tenth_target("check " + file, check_times)
    for peer, factor in (("ledger", 25), ("hledger", 150)):
        path = shutil.which(peer)
        if not path:
            row(peer + " balance", float("nan"), "ms", "not installed: left out")
            target("check %s against %s" % (file, peer), "not measured", ">= %dx" % factor, False)
            continue
        # A program that does nothing, run after the peer as ours is: what
        # starting any static program costs there, the bound of the ratio.
        peer_run = ([path, "-f", journal, "balance"], None)
        peer_times, ours_times, _, nothing_times = in_turns(
            [peer_run, ([program, "check", path_of_file], None), peer_run, ([do_nothing], None)],
            repeat=5)
        t, ours_t, nothing_t = median(peer_times), median(ours_times), median(nothing_times)
        row(peer + " -f journal balance", t, "ms",
            "check is %.0fx faster; a static program that does nothing, run after it, takes "
            "%.2f ms (%.0fx)" % (t / ours_t, nothing_t, t / nothing_t))
        target("check %s faster than %s balance" % (file, peer), "%.0fx" % (t / ours_t),
               ">= %dx" % factor, t >= factor * ours_t)

# Start-up to the first screen: a headless run that ends at its first key.
empty, setup = fresh_folder("start", "BIG5000.KTO")
setup()
start = [program, "--headless", "--main-dir=" + empty, TODAY, "--keys", "F10"]
start_times = in_turns([(start, None)], repeat=60)[0]
start_median = median(start_times)
row("start-up to the first screen (whole run)", start_median, "ms",
    "slowest tenth from %.1f ms" % slowest_tenth(start_times))
target("start-up to the first screen", "%.1f ms" % start_median, "< 10 ms", start_median < 10)
tenth_target("start-up", start_times)
start_peak = peak_kib(start) / 1024
row("peak memory, start-up", start_peak, "MB")
target("peak memory, start-up", "%.1f MB" % start_peak, "< 8 MB", start_peak < 8)

# The work of one key: a session with more keys against the same session
# with fewer, per key, on a 100-line and on a 4,998-line account. The fewer
# keys already include what a session does once (the journal's first whole
# write, the text index's first build), so the difference is the key's own.
keys_file = os.path.join(work, "keys.txt")


def session_cost(folder, setup, accounts, keys):
    with open(keys_file, "w") as f:
        f.write(keys)
    args = [program, "--headless", "--main-dir=" + folder, "--accounts=%d" % accounts, TODAY,
            "--keys-file=" + keys_file]
    setup()
    if VALGRIND:
        out = subprocess.run([VALGRIND, "--tool=callgrind", "--callgrind-out-file=/dev/null"] +
                             args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True).stderr
        for line in out.splitlines():
            if "Collected :" in line:
                return int(line.split()[-1])
        raise RuntimeError("no instruction count")
    return median(in_turns([(args, setup)], repeat=7)[0])


def per_key(file, accounts, opening, key, fewer, more):
    folder, setup = fresh_folder("keys-" + file, file)
    base = session_cost(folder, setup, accounts, opening + " " + " ".join([key] * fewer))
    return (session_cost(folder, setup, accounts, opening + " " + " ".join([key] * more)) -
            base) / (more - fewer)


UNIT = "instructions" if VALGRIND else "ms"
SMALL, LARGE = "SMALL100.KTO", "FULL4998.KTO"
LEDGER = "ENTER ENTER"  # the file, the ledger of account 1
# One booking in the entry dialog: amount, date, key, repetitions, text, confirm.
BOOKING = '"12" ENTER ENTER ENTER ENTER "Test" ENTER ENTER'
# A change of line 5: number, date, text, key kept, a new amount.
CHANGES = ['"5" ENTER ENTER ENTER ENTER "-7" ENTER', '"5" ENTER ENTER ENTER ENTER "-8" ENTER']
per_op = {}
for what, opening, key, fewer, more in (
        ("a key that changes nothing (End at the end)", LEDGER, "END", 200, 2200),
        ("one booking", LEDGER + " ENTER", BOOKING, 20, 120),
        ("one change of a line", LEDGER + " A", " ".join(CHANGES), 10, 60),
        ("one undo step", LEDGER + " ENTER " + " ".join([BOOKING] * 60) + " ENTER", "U", 5, 55)):
    scale = 2 if what.startswith("one change") else 1  # two changes per repetition
    small = per_key(SMALL, 1, opening, key, fewer, more) / scale
    large = per_key(LARGE, 1, opening, key, fewer, more) / scale
    per_op[what] = (small, large)
    row(what + ", " + SMALL, small, UNIT)
    row(what + ", " + LARGE, large, UNIT, "%.2fx the 100-line account" % (large / small))
    goal = 1.2 if what.startswith("a key") else 1.5
    target("%s: the 4,998-line account against the 100-line one" % what,
           "%.2fx" % (large / small), "<= %.1fx" % goal, large <= goal * small)


# The journal's growth per booking: the journal a session leaves after 20
# and after 120 bookings on the 4,998-line account.
def journal_after(bookings):
    folder, setup = fresh_folder("journal", LARGE)
    setup()
    with open(keys_file, "w") as f:
        f.write(LEDGER + " ENTER " + " ".join([BOOKING] * bookings))
    quiet_run([program, "--headless", "--main-dir=" + folder, "--accounts=1", TODAY,
               "--keys-file=" + keys_file])
    return os.path.getsize(os.path.join(folder, "FULL4998.JRN"))


growth = (journal_after(120) - journal_after(20)) / 100
row("growth of NAME.JRN per booking, " + LARGE, growth, "B")
target("NAME.JRN grows per booking on the 4,998-line account", "%.0f B" % growth, "< 1 KB",
       growth < 1024)

folder, setup = fresh_folder("many-bookings", "TEN1000.KTO")
with open(keys_file, "w") as f:
    f.write("ENTER ENTER ENTER " + " ".join([BOOKING] * 500))
many_run = [program, "--headless", "--main-dir=" + folder, "--accounts=10", TODAY,
            "--keys-file=" + keys_file]
many = median(in_turns([(many_run, setup)], repeat=3)[0])
row("500 bookings typed into TEN1000.KTO (one session)", many, "ms",
    "%.1fx load + due + save" % (many / load_due_save["TEN1000.KTO"]))
target("500 bookings into TEN1000.KTO against one load + due + save of it",
       "%.1fx" % (many / load_due_save["TEN1000.KTO"]), "< 20x",
       many < 20 * load_due_save["TEN1000.KTO"])

# Undo's memory: 1,000 bookings kept as steps on the 4,998-line account,
# against the same session without undo steps to keep (its peak memory
# otherwise).
folder, setup = fresh_folder("undo-memory", LARGE)
with open(keys_file, "w") as f:
    f.write(LEDGER + " ENTER " + " ".join([BOOKING] * 1000))
undo_peak = peak_kib([program, "--headless", "--main-dir=" + folder, "--accounts=1", TODAY,
                      "--keys-file=" + keys_file], setup) / 1024
with open(keys_file, "w") as f:
    f.write(LEDGER + " ENTER")
opened_peak = peak_kib([program, "--headless", "--main-dir=" + folder, "--accounts=1", TODAY,
                        "--keys-file=" + keys_file], setup) / 1024
row("peak memory, 1,000 bookings kept for undo, " + LARGE, undo_peak, "MB",
    "%.1f MB more than the session without them" % (undo_peak - opened_peak))
target("1,000 kept undo steps on the 4,998-line account (whole process)", "%.1f MB" % undo_peak,
       "< 10 MB", undo_peak < 10)

# A long scripted session that records its screens: memory stays flat.
folder, setup = fresh_folder("long-session", "TEN1000.KTO")
with open(keys_file, "w") as f:
    f.write("ENTER ENTER " + " ".join(["DOWN UP"] * 3749))
screens = os.path.join(work, "screens.json")
long_peak = peak_kib([program, "--headless", "--main-dir=" + folder, "--accounts=10", TODAY,
                      "--keys-file=" + keys_file, "--screens=" + screens], setup) / 1024
row("peak memory, 7,500 keys with --screens", long_peak, "MB")
target("peak memory of a 7,500-key session with --screens", "%.1f MB" % long_peak, "< 10 MB",
       long_peak < 10)


# The longest printout, the ledger of a full account (4998 bookings, 125
# pages), as a PDF document and in the raw form: the whole run, load
# included.
def ledger_printout(form):
    folder, setup = fresh_folder("print-" + form, "FULL4998.KTO")
    out = os.path.join(folder, "out." + form)
    run = [program, "--headless", "--main-dir=" + folder, "--accounts=1", TODAY,
           "--print-format=" + form, "--printer=file:" + out,
           "--keys", 'ENTER ENTER P "1" ENTER ENTER "Kontoauszug" ENTER']
    return run, setup, out


pdf_run, pdf_setup, pdf_file = ledger_printout("pdf")
raw_run, raw_setup, _ = ledger_printout("raw")
pdf_times, raw_times = in_turns([(pdf_run, pdf_setup), (raw_run, raw_setup)], repeat=7)
row("ledger printout of FULL4998.KTO as PDF (whole run)", median(pdf_times), "ms",
    "raw form %.1f ms" % median(raw_times))
row("peak memory, that run", peak_kib(pdf_run, pdf_setup) / 1024, "MB",
    "raw form %.1f MB" % (peak_kib(raw_run, raw_setup) / 1024))
row("size of that PDF (125 pages)", os.path.getsize(pdf_file) / 1024, "KB")

# The statement import's reading, 100 to 100,000 entries of each format
# (ksd_bench, processor time), with the growth of each tenfold step.
if ksd_bench:
    out = subprocess.run([ksd_bench, "--benchmark_filter=BM_Read(Csv|Mt940|Camt)/",
                          "--benchmark_format=json"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, check=True).stdout
    for b in json.loads(out)["benchmarks"]:
        name, entries = b["name"].split("/")[:2]
        fmt = name[len("BM_Read"):].upper()
        ms = b["cpu_time"] if b["time_unit"] == "ms" else b["cpu_time"] / 1e6
        tenfold = b.get("per_tenfold")
        row("reading a %s statement of %s entries" % (fmt, entries), ms, "ms",
            "%.1fx the tenth as many" % tenfold if tenfold else "")
        if tenfold:
            target("%s reading, %s entries against %d" % (fmt, entries, int(entries) // 10),
                   "%.1fx" % tenfold, "<= 12x", tenfold <= 12)
        if entries == "100000":
            target("%s reading of 100,000 entries" % fmt, "%.0f ms" % ms, "< 1 s", ms < 1000)
else:
    target("statement reading, 100 to 100,000 entries", "not measured (no ksd_bench)", "", False)

# The import of a statement of 100 MB of each format (bench/make_statements)
# into the one-account file, as a dry run and for real: its peak memory
# against the statement's size.
for name, fmt in (("STMT.CSV", "CSV (DKB)"), ("STMT.STA", "MT940"), ("STMT.XML", "CAMT")):
    statement = os.path.join(work, name)
    megabytes = os.path.getsize(statement) / 2**20  # as the peak is measured
    label = "%.0f MB %s statement" % (os.path.getsize(statement) / 1e6, fmt)
    folder, setup = fresh_folder("import-" + name, "SMALL100.KTO")
    for mode in ("--dry-run", "--yes"):
        mem = peak_kib([program, "import", os.path.join(folder, "SMALL100.KTO"), "--account", "1",
                        "--today=01.01.26", mode, statement], setup) / 1024
        row("peak memory, import %s of a %s" % (mode, label), mem, "MB",
            "%.2fx the statement" % (mem / megabytes))
        target("import %s of a %s: peak memory" % (mode, label),
               "%.2fx the file" % (mem / megabytes), "<= 3x", mem <= 3 * megabytes)


# Bytes to a real terminal: the program on a pty of 80x25 as xterm-256color,
# on an account whose lines differ in every column.
def terminal_session():
    folder, setup = fresh_folder("pty", "VARIED.KTO")
    setup()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LINES="25", COLUMNS="80")
        os.execv(program, [program, "--main-dir=" + folder, "--accounts=1", TODAY, "--sound=off"])
    import fcntl
    import struct
    import termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def settle(quiet=0.25, limit=5.0):
        got, until = 0, time.time() + limit
        while time.time() < until:
            ready, _, _ = select.select([fd], [], [], quiet)
            if not ready:
                break
            try:
                got += len(os.read(fd, 65536))
            except OSError:
                break
        return got

    def key(seq, quiet=0.25):
        os.write(fd, seq)
        return settle(quiet)

    def answered(seq):
        """The time from a key to the first byte of the screen's answer."""
        start = time.perf_counter()
        os.write(fd, seq)
        select.select([fd], [], [], 5.0)
        took = (time.perf_counter() - start) * 1000
        settle(0.05)
        return took

    settle(limit=10)
    key(b"\r")            # open the file
    key(b"\r")            # the ledger of account 1
    key(b"\x1b[5~")       # one page up, so that PgDn has somewhere to go
    pages = []
    for _ in range(5):    # up five more pages, then down them one by one
        key(b"\x1b[5~")
    for _ in range(5):
        pages.append(key(b"\x1b[6~"))
    key(b"\x1b[F")              # End: back to the last page
    unchanged = key(b"\x1b[F")  # End again: nothing on the screen changes
    entry = key(b"\r")     # ENTER = Eingabe: the entry dialog
    digit = key(b"1")      # the first digit of the amount
    typed = digit
    for seq in (b"2", b"\r", b"\r", b"\r", b"\r", b"T", b"e", b"s", b"t", b"\r", b"\r"):
        typed += key(seq)
    # More bookings, each timed at its confirming ENTER (the booking, the
    # journal's step and its sync, the redraw).
    confirms = []
    for _ in range(40):
        for seq in (b"9", b"\r", b"\r", b"\r", b"\r", b"X", b"\r"):
            os.write(fd, seq)
            settle(0.02)
        confirms.append(answered(b"\r"))
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return max(pages), unchanged, entry, typed, digit, confirms


try:
    pgdn, unchanged, entry, typed, digit, confirms = terminal_session()
    row("bytes to the terminal per ledger PgDn, VARIED.KTO (most of 5 pages)", pgdn, "B",
        "80x25 = 2000 cells")
    row("bytes for a key that changes nothing (End at the end)", unchanged, "B")
    row("bytes for a typed digit", digit, "B")
    row("bytes for one booking (dialog, 12 keys)", entry + typed, "B")
    row("confirming ENTER of a booking at the pty, to the first byte", median(confirms), "ms",
        "slowest tenth from %.1f ms (40 bookings)" % slowest_tenth(confirms))
    target("bytes to a pty for a ledger PgDn, texts that differ", "%d B" % pgdn, "< 2 KB",
           pgdn < 2048)
    target("bytes to a pty for a typed digit", "%d B" % digit, "< 40 B", digit < 40)
    tenth_target("confirming ENTER at the pty", confirms)
except Exception as e:  # a missing terminal description, ...
    row("bytes to the terminal", float("nan"), "B", "not measured: %s" % e)
    target("bytes to a pty", "not measured", "", False)


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        memory = int(f.readline().split()[1]) / 1024 / 1024
    return ("%s, %d cores, %.0f GB RAM, kernel %s; load average %.1f at the start, %.1f at the "
            "end; key work counted in %s" % (model, os.cpu_count(), memory, os.uname().release,
                                             load_at_start[0], os.getloadavg()[0], UNIT))


print("Machine: " + machine())
print()
print("| measurement | value | unit | side by side |")
print("|---|---:|---|---|")
for what, value, unit, compare in rows:
    if value != value:
        shown = "n/a"
    elif unit == "instructions":
        shown = "%.0f k" % (value / 1000)
    else:
        shown = "%.1f" % value if isinstance(value, float) else str(value)
    print("| %s | %s | %s | %s |" % (what, shown, unit, compare))
print()
print("| target | figure | goal | |")
print("|---|---:|---|---|")
for what, figure, goal, met in targets:
    print("| %s | %s | %s | %s |" % (what, figure, goal, met))
print()
print("%d of %d targets met" % (sum(t[3] == "met" for t in targets), len(targets)))
