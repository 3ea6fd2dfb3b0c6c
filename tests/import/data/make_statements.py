#!/usr/bin/env python3
"""Writes the statement fixtures of the import tests, made up from the
published structures of each format (no bank's data). Every statement
tells the same month of one account:

  02.03.26  +2500.00  Muster GmbH             Gehalt März
  02.03.26   -650.00  Hausverwaltung Schäfer  Miete Wohnung 3
  02.03.26    -42.30  Bäckerei Müller         (no purpose)
  03.03.26    -19.99  Versand AG              Bestellung 4711
  05.03.26    +19.99  Versand AG              Storno Bestellung 4711 (the reversal)
  02.04.26     -5.00  (after the working date 20.03.26)
and, where the format has currencies, 05.03.26 -10.00 USD.
Closing balance on 05.03.26: 2807.70 (opening 1000.00).

The overlap statements repeat 05.03.26 and add 09.03.26 -30.00 Stadtwerke.
Run it from any folder; it writes next to itself."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

LINES = [
    ("2026-03-02", "2500.00", "Muster GmbH", "Gehalt März"),
    ("2026-03-02", "-650.00", "Hausverwaltung Schäfer", "Miete Wohnung 3"),
    ("2026-03-02", "-42.30", "Bäckerei Müller", ""),
    ("2026-03-03", "-19.99", "Versand AG", "Bestellung 4711"),
    ("2026-03-05", "19.99", "Versand AG", "Storno Bestellung 4711"),
    ("2026-04-02", "-5.00", "", "Zukunft"),
]
FOREIGN = ("2026-03-05", "-10.00", "Bookshop Inc", "Buch")
OVERLAP = [LINES[4], ("2026-03-09", "-30.00", "Stadtwerke", "Strom März")]


def write(name, data, encoding="utf-8"):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode(encoding))


# --- CAMT -------------------------------------------------------------------

def camt_entry(line, version, ccy="EUR", status="BOOK"):
    date, amount, name, purpose = line
    credit = not amount.startswith("-")
    party = "Dbtr" if credit else "Cdtr"
    named = "<Nm>%s</Nm>" % name
    # From version .001.08 on, a party's name sits inside <Pty>.
    if version >= 8:
        named = "<Pty>%s</Pty>" % named
    parties = "<RltdPties><%s>%s</%s></RltdPties>" % (party, named, party) if name else ""
    remit = "<RmtInf><Ustrd>%s</Ustrd></RmtInf>" % purpose if purpose else ""
    reversal = "<RvslInd>true</RvslInd>" if purpose.startswith("Storno") else ""
    sts = "<Sts><Cd>%s</Cd></Sts>" % status if version >= 8 else "<Sts>%s</Sts>" % status
    return ("      <Ntry>\n"
            "        <Amt Ccy=\"%s\">%s</Amt><CdtDbtInd>%s</CdtDbtInd>%s%s\n"
            "        <BookgDt><Dt>%s</Dt></BookgDt><ValDt><Dt>%s</Dt></ValDt>\n"
            "        <NtryDtls><TxDtls>%s%s</TxDtls></NtryDtls>\n"
            "      </Ntry>\n") % (ccy, amount.lstrip("-"), "CRDT" if credit else "DBIT",
                                   reversal, sts, date, date, parties, remit)


def camt_balance(code, amount, date):
    return ("      <Bal><Tp><CdOrPrtry><Cd>%s</Cd></CdOrPrtry></Tp>"
            "<Amt Ccy=\"EUR\">%s</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
            "<Dt><Dt>%s</Dt></Dt></Bal>\n") % (code, amount, date)


def camt(kind, version, entries, balances, declaration='<?xml version="1.0" encoding="UTF-8"?>'):
    message, block = {"053": ("BkToCstmrStmt", "Stmt"), "052": ("BkToCstmrAcctRpt", "Rpt")}[kind]
    return (declaration + "\n"
            '<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.%s.001.%02d">\n'
            "  <%s>\n"
            "    <GrpHdr><MsgId>MSG-%s-%02d</MsgId><CreDtTm>2026-03-05T18:00:00</CreDtTm></GrpHdr>\n"
            "    <%s>\n"
            "      <Id>2026-03</Id>\n"
            "      <Acct><Id><IBAN>DE02120300000000202051</IBAN></Id><Ccy>EUR</Ccy></Acct>\n"
            "%s%s"
            "    </%s>\n"
            "  </%s>\n"
            "</Document>\n") % (kind, version, message, kind, version, block, balances,
                                "".join(entries), block, message)


def month_camt(version):
    entries = [camt_entry(l, version) for l in LINES[:5]]
    entries.insert(5, camt_entry(FOREIGN, version, "USD"))
    entries.append(camt_entry(LINES[5], version))
    balances = camt_balance("PRCD", "1000.00", "2026-02-28") + camt_balance("CLBD", "2807.70",
                                                                             "2026-03-05")
    return camt("053", version, entries, balances)


for v in (2, 4, 8):
    write("camt053_v%02d.xml" % v, month_camt(v))
# A report of the days after, overlapping by one line, with a booking still
# pending, in ISO-8859-1 as its declaration says.
pending = ("2026-03-10", "-99.00", "Autohaus", "Anzahlung")
write("camt052_overlap.xml",
      camt("052", 8, [camt_entry(l, 8) for l in OVERLAP] + [camt_entry(pending, 8, status="PDNG")],
           camt_balance("CLBD", "2777.70", "2026-03-09"),
           '<?xml version="1.0" encoding="ISO-8859-1"?>'), "iso-8859-1")
write("camt_cut.xml", month_camt(4)[:1400])
write("camt_no_amount.xml", month_camt(4).replace('<Amt Ccy="EUR">650.00</Amt>', "", 1))
write("camt_bad_date.xml", month_camt(4).replace("<Dt>2026-03-03</Dt>", "<Dt>2026-02-30</Dt>", 1))
write("not_a_statement.xml", '<?xml version="1.0"?>\n<Document><Other/></Document>\n')

# --- MT940 ------------------------------------------------------------------

def mt_amount(amount):
    return amount.lstrip("-").replace(".", ",")


def mt940_entry(line):
    date, amount, name, purpose = line
    yymmdd = date[2:4] + date[5:7] + date[8:10]
    reversal = purpose.startswith("Storno")
    # A reversal names the direction it undoes: RD is a credit, RC a debit.
    debit = amount.startswith("-")
    mark = ("RC" if debit else "RD") if reversal else ("D" if debit else "C")
    out = [":61:%s%s%s%sNTRFNONREF" % (yymmdd, yymmdd[2:], mark, mt_amount(amount))]
    # The German :86: structure: business code, ?00 booking text, ?20.. purpose,
    # ?32/?33 name; long fields go on over continuation lines.
    field = "166?00%s" % ("STORNO" if reversal else "UEBERWEISUNG")
    for n, part in enumerate([purpose[i:i + 27] for i in range(0, len(purpose), 27)]):
        field += "?%d%s" % (20 + n, part)
    if name:
        field += "?32%s" % name[:27] + ("?33%s" % name[27:] if len(name) > 27 else "")
    out.append(":86:" + field[:61])
    out += [field[i:i + 65] for i in range(61, len(field), 65)]
    return out


def mt940(lines, opening, closing, closing_date):
    out = [":20:STARTUMSE", ":25:12030000/0000202051", ":28C:00003/001",
           ":60F:C260228EUR%s" % opening]
    for l in lines:
        out += mt940_entry(l)
    out += [":62F:C%sEUR%s" % (closing_date, closing), "-"]
    return "\r\n".join(out) + "\r\n"


month_mt = mt940(LINES[:5] + [LINES[5]], "1000,00", "2807,70", "260305")
write("mt940.sta", month_mt, "iso-8859-1")
write("mt940_overlap.sta", mt940(OVERLAP, "2807,70", "2777,70", "260309"), "iso-8859-1")
write("mt940_bad_amount.sta", month_mt.replace("D42,30", "Dzweiundvierzig", 1), "iso-8859-1")
write("mt940_no_balance_start.sta", month_mt.replace(":60F:", ":60X:", 1), "iso-8859-1")

# --- CSV of German online banking ---------------------------------------------

def de_amount(amount):
    sign = "-" if amount.startswith("-") else ""
    whole, cents = amount.lstrip("-").split(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    return sign + ".".join([whole] + groups) + "," + cents


def de_date(date, short):
    y, m, d = date.split("-")
    return "%s.%s.%s" % (d, m, y[2:] if short else y)


def quoted(fields, sep=";"):
    return sep.join('"%s"' % f for f in fields)


month = LINES[:5] + [LINES[5]]

# Savings banks: "CSV-CAMT", Windows-1252, two-digit years, quoted fields.
spk = [quoted(["Auftragskonto", "Buchungstag", "Valutadatum", "Buchungstext", "Verwendungszweck",
               "Glaeubiger ID", "Mandatsreferenz", "Kundenreferenz (End-to-End)",
               "Sammlerreferenz", "Lastschrift Ursprungsbetrag",
               "Auslagenersatz Ruecklastschrift", "Beguenstigter/Zahlungspflichtiger",
               "Kontonummer/IBAN", "BIC (SWIFT-Code)", "Betrag", "Waehrung", "Info"])]
for date, amount, name, purpose in month + [FOREIGN]:
    ccy = "USD" if (date, amount) == FOREIGN[:2] else "EUR"
    spk.append(quoted(["DE02120300000000202051", de_date(date, True), de_date(date, True),
                       "GUTSCHR. UEBERWEISUNG" if amount[0] != "-" else "FOLGELASTSCHRIFT",
                       purpose, "", "", "", "", "", "", name, "DE44500105175407324931",
                       "INGDDEFFXXX", de_amount(amount), ccy, "Umsatz gebucht"]))
write("sparkasse.csv", "\r\n".join(spk) + "\r\n", "cp1252")

# ING: a preamble before the header, UTF-8 with a byte-order mark, four-digit
# years, unquoted.
ing = ["Umsatzanzeige;Datei erstellt am: 05.03.2026 18:00", "", "IBAN;DE02 1203 0000 0000 2020 51",
       "Kontoname;Girokonto", "Bank;ING", "Kunde;Erika Mustermann", "Zeitraum;01.03.2026 - 05.03.2026",
       "Saldo;2.807,70;EUR", "",
       "Buchung;Valuta;Auftraggeber/Empfänger;Buchungstext;Verwendungszweck;Saldo;Währung;Betrag;Währung"]
for date, amount, name, purpose in month:
    ing.append(";".join([de_date(date, False), de_date(date, False), name, "Lastschrift", purpose,
                         "0,00", "EUR", de_amount(amount), "EUR"]))
write("ing.csv", b"\xef\xbb\xbf" + ("\n".join(ing) + "\n").encode("utf-8"))

# DKB: payer and payee in columns of their own, UTF-8.
dkb = ['"Girokonto";"DE02120300000000202051"', '""', '"Kontostand vom 05.03.2026:";"2.807,70 €"',
       '""', quoted(["Buchungsdatum", "Wertstellung", "Status", "Zahlungspflichtige*r",
                     "Zahlungsempfänger*in", "Verwendungszweck", "Umsatztyp", "IBAN",
                     "Betrag (€)", "Gläubiger-ID", "Mandatsreferenz", "Kundenreferenz"])]
for date, amount, name, purpose in month:
    payer, payee = (name, "Erika Mustermann") if amount[0] != "-" else ("Erika Mustermann", name)
    dkb.append(quoted([de_date(date, True), de_date(date, True), "Gebucht", payer, payee, purpose,
                       "Eingang" if amount[0] != "-" else "Ausgang", "DE44500105175407324931",
                       de_amount(amount), "", "", ""]))
write("dkb.csv", "\n".join(dkb) + "\n")

# Deutsche Bank: debit and credit in columns of their own.
db = ["Umsätze Girokonto;Zeitraum: 01.03.2026 - 05.03.2026", "",
      "Buchungstag;Wert;Umsatzart;Begünstigter / Auftraggeber;Verwendungszweck;IBAN;BIC;"
      "Kundenreferenz;Mandatsreferenz ;Gläubiger ID;Fremde Gebühren;Betrag;Abweichender Empfänger;"
      "Anzahl der Aufträge;Anzahl der Schecks;Soll;Haben;Währung"]
for date, amount, name, purpose in month:
    debit, credit = (de_amount(amount), "") if amount[0] == "-" else ("", de_amount(amount))
    db.append(";".join([de_date(date, False), de_date(date, False), "SEPA", name, purpose, "", "",
                        "", "", "", "", "", "", "", "", debit, credit, "EUR"]))
db.append("Kontostand;05.03.2026;;;2.807,70;EUR")
write("deutsche_bank.csv", "\r\n".join(db) + "\r\n", "cp1252")

# A user's own export, comma-separated, named by a profile file of its own.
own = ["Datum,Empfaenger,Zweck,Betrag"]
for date, amount, name, purpose in month:
    own.append(",".join([de_date(date, False), name, purpose, '"%s"' % de_amount(amount)]))
write("own.csv", "\n".join(own) + "\n")
write("own.profile", "# my bank's export\ndate = Datum\namount = Betrag\n"
      "counterparty = Empfaenger\npurpose = Zweck\n")

spk_overlap = [spk[0]]
for date, amount, name, purpose in OVERLAP:
    spk_overlap.append(quoted(["DE02120300000000202051", de_date(date, True), de_date(date, True),
                               "LASTSCHRIFT", purpose, "", "", "", "", "", "", name, "", "",
                               de_amount(amount), "EUR", "Umsatz gebucht"]))
write("sparkasse_overlap.csv", "\r\n".join(spk_overlap) + "\r\n", "cp1252")

write("csv_bad_date.csv", "\r\n".join(spk[:3] + [spk[3].replace("02.03.26", "32.03.26", 1)] +
                                      spk[4:]) + "\r\n", "cp1252")
write("csv_unknown.csv", "Wann;Wieviel\n01.03.2026;-1,00\n")
write("csv_short_line.csv", "\r\n".join(spk[:2] + ['"DE02";"03.03.26"']) + "\r\n", "cp1252")

# The rules of the tests: a key by the counterparty, one with its own text.
write("rules", "# key rules of the tests\nmuster gmbh = G\n"
      "stadtwerke = E Strom Stadtwerke\nversand = V\n")

# --- the account the statements go into ---------------------------------------

CARRY = "--- Ü B E R T R A G ---"


def account_file(name, decimals):
    scale = 100 if decimals else 1
    keys = [""] * 26
    keys[ord("L") - 65], keys[ord("M") - 65] = "Lebensmittel ", "Miete "
    lines = ['"19.03.26*",1,0', '"********************"',
             '"GIRO"," %d",52,1' % scale,
             '"01.04.26","Miete","M12",%d' % (-650 * scale),
             '"31.01.26","%s","",%d' % (CARRY, 1012 * scale),
             '"15.02.26","Bäckerei Müller Brot","L",%d' % (-12 * scale),
             # The standing order booked on the 1st what the bank books on the 2nd.
             '"01.03.26","Miete","M12",%d' % (-650 * scale),
             '"********************"', '"SPARBUCH"," %d",0,0' % scale]
    lines += ['"%s"' % k for k in keys] + ['""'] * 26
    write(name, ("\r\n".join(lines) + "\r\n").encode("cp437"))


account_file("GIRO26.KTO", True)
account_file("LIRE26.KTO", False)
