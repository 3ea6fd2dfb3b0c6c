#!/usr/bin/python3
"""Budgets and the overview by key in a real terminal (tmux, 80x25).

A new file, two monthly budgets set on the Kategorien screen (F7) and saved
with the file into HAUS.BUD; a bank statement imported by `kassando import`
while the program waits at the file selection; the file opened again, the
overview showing the imported lines against their budgets; the overview
printed as a PDF document.

Usage: budget_journey_e2e.py PATH-TO-KASSANDO. Exits 0 when it passes (or
when tmux is missing, with a message), 1 with the failing step otherwise.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from journey_steps import MAIN_MENU, SAVE_BOX, Journey, check, run_script  # noqa: E402

KEYS_ROW = "ESC=Zurück"
STATEMENT = """<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02">
  <BkToCstmrStmt>
    <GrpHdr><MsgId>JOURNEY-1</MsgId><CreDtTm>1995-03-19T18:00:00</CreDtTm></GrpHdr>
    <Stmt>
      <Id>1995-03</Id>
      <Acct><Id><IBAN>DE02120300000000202051</IBAN></Id><Ccy>EUR</Ccy></Acct>
      <Ntry>
        <Amt Ccy="EUR">1500.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>
        <BookgDt><Dt>1995-03-01</Dt></BookgDt>
        <NtryDtls><TxDtls><RltdPties><Dbtr><Nm>Muster GmbH</Nm></Dbtr></RltdPties><RmtInf><Ustrd>Gehalt</Ustrd></RmtInf></TxDtls></NtryDtls>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">650.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>
        <BookgDt><Dt>1995-03-02</Dt></BookgDt>
        <NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Hausverwaltung</Nm></Cdtr></RltdPties><RmtInf><Ustrd>Miete</Ustrd></RmtInf></TxDtls></NtryDtls>
      </Ntry>
      <Ntry>
        <Amt Ccy="EUR">45.30</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>
        <BookgDt><Dt>1995-03-10</Dt></BookgDt>
        <NtryDtls><TxDtls><RltdPties><Cdtr><Nm>REWE Markt</Nm></Cdtr></RltdPties></TxDtls></NtryDtls>
      </Ntry>
    </Stmt>
  </BkToCstmrStmt>
</Document>
"""
RULES = "rewe = L Lebensmittel\nhausverwaltung = M Miete\nmuster = G Gehalt\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def row_with(screen, start):
    for r in range(4, 22):
        if screen.row(r).startswith(start):
            return screen.row(r)
    return None


def set_budgets(j):
    with j.step("the overview of an empty file (F7)"):
        j.keys("F7")
        j.expect("Kategorien", row=1)
        j.expect("Keine Buchungen in diesem Zeitraum", row=4)
    for letter, amount in (("L", "300"), ("M", "650")):
        with j.step(f"a monthly budget for {letter} (B)"):
            j.keys("B")
            j.expect("Buchungsschlüssel", row=25)
            j.keys(letter)
            j.expect(f"Budget je Monat für  {letter} :", row=25)
            j.keys(f'"{amount}" ENTER')
            screen = j.expect(KEYS_ROW, row=25)
            line = row_with(j.expect(f"{amount}.00", row=None), f"{letter} ")
            check(line is not None and f"{amount}.00" in line,
                  f"no line of {letter} with its budget:\n{screen.text()}")
    with j.step("saved with the file (ESC, F9, ENTER)"):
        j.keys("ESC")
        j.expect(MAIN_MENU, row=6)
        j.keys("F9")
        j.expect(SAVE_BOX, row=9)
        j.keys("ENTER")
        j.expect("HAUS    .KTO", row=9)
        budgets = read(os.path.join(j.folder, "HAUS.BUD"))
        check(budgets == b"L 300.00\r\nM 650.00\r\n", f"HAUS.BUD holds {budgets!r}")


def import_statement(j, program):
    with j.step("kassando import while the program waits at the file selection"):
        statement = os.path.join(j.folder, "umsaetze.xml")
        with open(statement, "w", encoding="utf-8") as f:
            f.write(STATEMENT)
        with open(os.path.join(j.folder, "rules"), "w", encoding="utf-8") as f:
            f.write(RULES)
        run = subprocess.run([program, "--main-dir", j.folder, "import",
                              os.path.join(j.folder, "HAUS.KTO"), "--account", "1", statement,
                              "--yes", "--today", "20.03.95"],
                             capture_output=True, text=True, timeout=60)
        check(run.returncode == 0, f"import ended with {run.returncode}: {run.stderr}")


def overview_after_import(j):
    with j.step("the overview after the import"):
        j.keys("ENTER")
        j.expect(MAIN_MENU, row=6)
        j.keys("F7")
        screen = j.expect("-650.00", row=4)
        rent = row_with(screen, "M ")
        food = row_with(screen, "L ")
        salary = row_with(screen, "G ")
        check(rent and "-650.00" in rent and rent.rstrip().endswith("650.00        0 ████████"),
              f"rent line: {rent!r}\n{screen.text()}")
        check(food and "-45.30" in food and "300.00   254.70" in food, f"food line: {food!r}")
        check(salary and "1500.00" in salary, f"salary line: {salary!r}")
        check(screen.row(4).startswith("M "), "the largest expense is not first")
        check("Monatsende voraussichtlich" in screen.row(24), f"row 24: {screen.row(24)!r}")


def print_pdf(j):
    with j.step("the overview printed as PDF (P)"):
        j.keys("P")
        j.expect("Überschrift / lfd. Nr ( max. 35 Zeichen )", row=25)
        j.keys('"Budget Maerz" ENTER')
        j.expect(KEYS_ROW, row=25)
        pdf = os.path.join(j.folder, "ausdruck-1.pdf")
        check(os.path.exists(pdf), f"no PDF: {sorted(os.listdir(j.folder))}")
        check(read(pdf).startswith(b"%PDF-"), "ausdruck-1.pdf is no PDF")
        if shutil.which("pdftotext"):
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                  text=True, timeout=60).stdout
            for part in ("K A T E G O R I E N", "Budget Maerz", "-45.30", "254.70",
                         "Monatsende voraussichtlich"):
                check(part in text, f"the PDF lacks {part!r}:\n{text}")


def journey(program, folder):
    main_dir = os.path.join(folder, "main")
    os.mkdir(main_dir)
    j = Journey(program, main_dir, args=["--print-format", "pdf"])
    try:
        with j.step("first start"):
            j.start()
            j.expect("Arb.-Speicher", row=2)
        with j.step("new file"):
            j.create_file("haus", ["Girokonto"])
        set_budgets(j)
        import_statement(j, program)
        overview_after_import(j)
        print_pdf(j)
    finally:
        j.stop()


if __name__ == "__main__":
    sys.exit(run_script("budget journey", journey, sys.argv))
