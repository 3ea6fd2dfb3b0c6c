"""The measurements of bench/run. Each figure is the median of several runs
in this process, so that ratios compare like with like on this machine; the
targets are checked on the figures of this run and listed with met / not
met."""
import os
import pty
import resource
import select
import shutil
import statistics
import subprocess
import sys
import time

program, minimal_rw, work = sys.argv[1:4]
TODAY = "--today=20.03.95"
rows = []
targets = []


def timed(args, repeat=15, setup=None, **kw):
    times = []
    for _ in range(repeat):
        if setup:
            setup()
        start = time.perf_counter()
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000


def peak_kib(args, setup=None):
    if setup:
        setup()
    out = subprocess.run(["/usr/bin/time", "-v"] + args, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=True).stderr
    for line in out.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split()[-1])
    return 0


def row(what, value, unit, compare=None):
    rows.append((what, value, unit, compare or ""))


def target(what, figure, goal, met):
    targets.append((what, figure, goal, "met" if met else "NOT MET"))


def slowest_tenth(times):
    """The time the slowest tenth of the runs take at least."""
    return sorted(times)[int(len(times) * 0.9)]


def all_times(args, repeat, setup=None):
    times = []
    for _ in range(repeat):
        if setup:
            setup()
        start = time.perf_counter()
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return times


# The settings files a first start writes (KSD.TMP, KSD-PRT.INI), made once:
# a household's main directory has them, so the runs below do not pay for
# writing them.
settings = os.path.join(work, "settings")
os.makedirs(settings)
subprocess.run([program, "--headless", "--main-dir=" + settings, TODAY, "--keys", "F10"],
               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def fresh_folder(name, file):
    folder = os.path.join(work, name)

    def setup():
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(settings, folder)
        shutil.copy(os.path.join(work, file), folder)
    return folder, setup


# Load, book the due entries, save: the whole program run on one file.
load_due_save = {}
for file, accounts in (("BIG5000.KTO", 1), ("TEN1000.KTO", 10), ("MIXED.KTO", 10)):
    folder, setup = fresh_folder("save-" + file, file)
    run = [program, "--headless", "--main-dir=" + folder, "--accounts=%d" % accounts, TODAY,
           "--keys", "ENTER F9 ENTER"]
    ours = timed(run, setup=setup)
    floor = timed([minimal_rw, os.path.join(folder, file)], setup=setup)
    cat = timed(["cat", os.path.join(work, file)])
    load_due_save[file] = ours
    row("load + due + save " + file, ours, "ms",
        "%.2fx minimal r/w (%.1f ms), %.1fx cat (%.1f ms)" % (ours / floor, floor, ours / cat, cat))
    target("load + due + save %s within 2x of the minimal reader/writer" % file,
           "%.2fx" % (ours / floor), "<= 2x", ours / floor <= 2)
    mem = peak_kib(run, setup)
    row("peak memory, that run", mem / 1024, "MB",
        "minimal r/w %.1f MB" % (peak_kib([minimal_rw, os.path.join(folder, file)], setup) / 1024))
    target("peak memory, load + due + save %s" % file, "%.1f MB" % (mem / 1024), "< 8 MB",
           mem / 1024 < 8)

# Reading the same bookings: our check against the peers' balance report.
for file in ("TEN1000.KTO", "MIXED.KTO"):
    path_of_file = os.path.join(work, file)
    journal = os.path.join(work, file + ".journal")
    with open(journal, "w") as out:
        subprocess.run([program, "export", path_of_file, "--format", "journal"], stdout=out,
                       check=True)
    check_times = all_times([program, "check", path_of_file], 100)
    check = statistics.median(check_times)
    row("kassando check " + file, check, "ms",
        "slowest tenth from %.1f ms" % slowest_tenth(check_times))
    target("check %s: slowest tenth of 100 runs within 2x of the median" % file,
           "%.2fx" % (slowest_tenth(check_times) / check), "<= 2x",
           slowest_tenth(check_times) <= 2 * check)
    row("kassando export --format journal " + file,
        timed([program, "export", path_of_file, "--format", "journal"]), "ms")
    for peer, factor in (("ledger", 25), ("hledger", 150)):
        path = shutil.which(peer)
        if not path:
            row(peer + " balance", float("nan"), "ms", "not installed: left out")
            target("check %s against %s" % (file, peer), "not measured", ">= %dx" % factor, False)
            continue
        t = timed([path, "-f", journal, "balance"], repeat=5)
        row(peer + " -f journal balance", t, "ms", "check is %.0fx faster" % (t / check))
        row(peer + " peak memory", peak_kib([path, "-f", journal, "balance"]) / 1024, "MB")
        target("check %s faster than %s balance" % (file, peer), "%.0fx" % (t / check),
               ">= %dx" % factor, t / check >= factor)

# Start-up to the first screen: a headless run that ends at its first key.
empty, setup = fresh_folder("start", "BIG5000.KTO")
setup()
start = [program, "--headless", "--main-dir=" + empty, TODAY, "--keys", "F10"]
start_times = all_times(start, 100)
start_median = statistics.median(start_times)
row("start-up to the first screen (whole run)", start_median, "ms",
    "slowest tenth from %.1f ms" % slowest_tenth(start_times))
target("start-up to the first screen", "%.1f ms" % start_median, "< 10 ms", start_median < 10)
target("start-up: slowest tenth of 100 runs within 2x of the median",
       "%.2fx" % (slowest_tenth(start_times) / start_median), "<= 2x",
       slowest_tenth(start_times) <= 2 * start_median)
start_peak = peak_kib(start) / 1024
row("peak memory, start-up", start_peak, "MB")
target("peak memory, start-up", "%.1f MB" % start_peak, "< 8 MB", start_peak < 8)


# Work per key: the difference between a session with many keys and the
# same session without them, per key, on a small and on the largest file.
def per_key(file, accounts, opening, keys, count, repeat=7):
    folder, setup = fresh_folder("keys-" + file, file)
    keys_file = os.path.join(work, "keys.txt")

    def run(n):
        with open(keys_file, "w") as f:
            f.write(opening + " " + " ".join([keys] * n))
        return timed([program, "--headless", "--main-dir=" + folder, "--accounts=%d" % accounts,
                      TODAY, "--keys-file=" + keys_file], repeat=repeat, setup=setup)
    base = run(0)
    return (run(count) - base) / count


# In the ledger of account 1: End at the end changes nothing.
UNCHANGED = "END"
# One booking in the entry dialog: amount, date, key, repetitions, text, confirm.
BOOKING = '"12" ENTER ENTER ENTER ENTER "Test" ENTER ENTER'
key_small = per_key("SMALL100.KTO", 10, "ENTER ENTER", UNCHANGED, 2000)
key_large = per_key("TEN1000.KTO", 10, "ENTER ENTER", UNCHANGED, 2000)
row("a key that changes nothing, SMALL100.KTO", key_small * 1000, "us")
row("a key that changes nothing, TEN1000.KTO", key_large * 1000, "us",
    "%.2fx the small file" % (key_large / key_small))
target("a key that changes nothing: TEN1000.KTO against SMALL100.KTO",
       "%.2fx" % (key_large / key_small), "<= 1.5x", key_large <= 1.5 * key_small)
# 200 bookings: the first change of an opening writes the journal whole, once;
# with 50 that one write still made up a fifth of the large file's figure.
booking_small = per_key("SMALL100.KTO", 10, "ENTER ENTER ENTER", BOOKING, 200, repeat=5)
booking_large = per_key("TEN1000.KTO", 10, "ENTER ENTER ENTER", BOOKING, 200, repeat=5)
row("one booking, SMALL100.KTO", booking_small, "ms")
row("one booking, TEN1000.KTO", booking_large, "ms",
    "%.2fx the small file" % (booking_large / booking_small))
target("one booking: TEN1000.KTO against SMALL100.KTO", "%.2fx" % (booking_large / booking_small),
       "<= 2x", booking_large <= 2 * booking_small)

folder, setup = fresh_folder("many-bookings", "TEN1000.KTO")
keys_file = os.path.join(work, "bookings.txt")
with open(keys_file, "w") as f:
    f.write("ENTER ENTER ENTER " + " ".join([BOOKING] * 500))
many = timed([program, "--headless", "--main-dir=" + folder, "--accounts=10", TODAY,
              "--keys-file=" + keys_file], repeat=3, setup=setup)
row("500 bookings typed into TEN1000.KTO (one session)", many, "ms",
    "%.1fx load + due + save" % (many / load_due_save["TEN1000.KTO"]))
target("500 bookings into TEN1000.KTO against one load + due + save of it",
       "%.1fx" % (many / load_due_save["TEN1000.KTO"]), "< 20x",
       many < 20 * load_due_save["TEN1000.KTO"])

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
    target = os.path.join(folder, "out." + form)
    run = [program, "--headless", "--main-dir=" + folder, "--accounts=1", TODAY,
           "--print-format=" + form, "--printer=file:" + target,
           "--keys", 'ENTER ENTER P "1" ENTER ENTER "Kontoauszug" ENTER']
    return run, setup, target


pdf_run, pdf_setup, pdf_file = ledger_printout("pdf")
raw_run, raw_setup, _ = ledger_printout("raw")
pdf_ms = timed(pdf_run, repeat=7, setup=pdf_setup)
raw_ms = timed(raw_run, repeat=7, setup=raw_setup)
row("ledger printout of FULL4998.KTO as PDF (whole run)", pdf_ms, "ms",
    "raw form %.1f ms" % raw_ms)
row("peak memory, that run", peak_kib(pdf_run, pdf_setup) / 1024, "MB",
    "raw form %.1f MB" % (peak_kib(raw_run, raw_setup) / 1024))
row("size of that PDF (125 pages)", os.path.getsize(pdf_file) / 1024, "KB")


# Bytes to a real terminal: the program on a pty of 80x25 as xterm-256color.
def terminal_bytes():
    folder, setup = fresh_folder("pty", "BIG5000.KTO")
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

    def key(seq):
        os.write(fd, seq)
        return settle()

    settle(limit=10)
    key(b"\r")            # open the file
    key(b"\r")            # the ledger of account 1
    key(b"\x1b[5~")       # one page up, so that PgDn has somewhere to go
    pgdn = [key(b"\x1b[6~") for _ in range(1)]
    key(b"\x1b[5~")
    key(b"\x1b[F")              # End: back to the last page
    unchanged = key(b"\x1b[F")  # End again: nothing on the screen changes
    entry = key(b"\r")     # ENTER = Eingabe: the entry dialog
    digit = key(b"1")      # the first digit of the amount
    typed = digit
    for seq in (b"2", b"\r", b"\r", b"\r", b"\r", b"T", b"e", b"s", b"t", b"\r", b"\r"):
        typed += key(seq)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return pgdn[0], unchanged, entry, typed, digit


try:
    pgdn, unchanged, entry, typed, digit = terminal_bytes()
    row("bytes to the terminal per ledger PgDn", pgdn, "B", "80x25 = 2000 cells")
    row("bytes for a key that changes nothing (End at the end)", unchanged, "B")
    row("bytes for a typed digit", digit, "B")
    row("bytes for one booking (dialog, 12 keys)", entry + typed, "B")
    target("bytes to a pty for a ledger PgDn", "%d B" % pgdn, "< 2 KB", pgdn < 2048)
    target("bytes to a pty for a typed digit", "%d B" % digit, "< 40 B", digit < 40)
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
    return "%s, %d cores, %.0f GB RAM, kernel %s, load average %.1f at the end" % (
        model, os.cpu_count(), memory, os.uname().release, os.getloadavg()[0])


print("Machine: " + machine())
print()
print("| measurement | value | unit | side by side |")
print("|---|---:|---|---|")
for what, value, unit, compare in rows:
    shown = "n/a" if value != value else ("%.1f" % value if isinstance(value, float) else str(value))
    print("| %s | %s | %s | %s |" % (what, shown, unit, compare))
print()
print("| target | figure | goal | |")
print("|---|---:|---|---|")
for what, figure, goal, met in targets:
    print("| %s | %s | %s | %s |" % (what, figure, goal, met))
print()
print("%d of %d targets met" % (sum(t[3] == "met" for t in targets), len(targets)))
