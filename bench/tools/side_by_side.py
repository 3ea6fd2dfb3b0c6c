"""The measurements of bench/run. Each figure is the median of several runs
in this process, so that ratios compare like with like on this machine."""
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
for file, accounts in (("BIG5000.KTO", 1), ("TEN1000.KTO", 10)):
    folder, setup = fresh_folder("save-" + file, file)
    run = [program, "--headless", "--main-dir=" + folder, "--accounts=%d" % accounts, TODAY,
           "--keys", "ENTER F9 ENTER"]
    ours = timed(run, setup=setup)
    floor = timed([minimal_rw, os.path.join(folder, file)], setup=setup)
    cat = timed(["cat", os.path.join(work, file)])
    row("load + due + save " + file, ours, "ms",
        "%.2fx minimal r/w (%.1f ms), %.1fx cat (%.1f ms)" % (ours / floor, floor, ours / cat, cat))
    mem = peak_kib(run, setup)
    row("peak memory, that run", mem / 1024, "MB",
        "minimal r/w %.1f MB" % (peak_kib([minimal_rw, os.path.join(folder, file)], setup) / 1024))

# Reading the same bookings: our check against the peers' balance report.
ten = os.path.join(work, "TEN1000.KTO")
journal = os.path.join(work, "ten.journal")
with open(journal, "w") as out:
    subprocess.run([program, "export", ten, "--format", "journal"], stdout=out, check=True)
check = timed([program, "check", ten])
row("kassando check TEN1000.KTO", check, "ms")
row("kassando export --format journal", timed([program, "export", ten, "--format", "journal"]), "ms")
for peer in ("ledger", "hledger"):
    path = shutil.which(peer)
    if not path:
        row(peer + " balance", float("nan"), "ms", "not installed: left out")
        continue
    t = timed([path, "-f", journal, "balance"], repeat=5)
    row(peer + " -f journal balance", t, "ms", "check is %.0fx faster" % (t / check))
    row(peer + " peak memory", peak_kib([path, "-f", journal, "balance"]) / 1024, "MB")

# Start-up to the first screen: a headless run that ends at its first key.
empty, setup = fresh_folder("start", "BIG5000.KTO")
setup()
start = [program, "--headless", "--main-dir=" + empty, TODAY, "--keys", "F10"]
row("start-up to the first screen (whole run)", timed(start, repeat=30), "ms")
row("peak memory, start-up", peak_kib(start) / 1024, "MB")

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
    typed = 0
    for seq in (b"1", b"2", b"\r", b"\r", b"\r", b"\r", b"T", b"e", b"s", b"t", b"\r", b"\r"):
        typed += key(seq)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return pgdn[0], unchanged, entry, typed


try:
    pgdn, unchanged, entry, typed = terminal_bytes()
    row("bytes to the terminal per ledger PgDn", pgdn, "B", "80x25 = 2000 cells")
    row("bytes for a key that changes nothing (End at the end)", unchanged, "B")
    row("bytes for one booking (dialog, 12 keys)", entry + typed, "B")
except Exception as e:  # a missing terminal description, ...
    row("bytes to the terminal", float("nan"), "B", "not measured: %s" % e)

print("| measurement | value | unit | side by side |")
print("|---|---:|---|---|")
for what, value, unit, compare in rows:
    shown = "n/a" if value != value else ("%.1f" % value if isinstance(value, float) else str(value))
    print("| %s | %s | %s | %s |" % (what, shown, unit, compare))
