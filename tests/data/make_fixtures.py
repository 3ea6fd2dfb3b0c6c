#!/usr/bin/env python3
"""Writes the account-file fixtures of the store tests.

The plain files are spelled out line by line from the file layout; the coded
file is produced here by an implementation of the coding that is independent
of the C++ one. Run it from any folder; it writes next to itself.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = b"\r\n"
CARRY = '--- Ü B E R T R A G ---'


def enc(text):
    return text.encode("cp437")


def write(name, lines):
    with open(os.path.join(HERE, name), "wb") as f:
        for line in lines:
            f.write(enc(line) + CRLF)


GIRO_KEYS = ["Arbeit ", "Bank ", "", "Dauerauftrag ", "", "", "Gehalt ", "", "", "", "",
             "Lebensmittel ", "Miete ", "", "", "", "", "", "", "", "", "Versicherung ",
             "", "", "", "Zinsen "]
assert len(GIRO_KEYS) == 26

# Two accounts, two decimals; the second one has never had an entry.
PLAIN = [
    '"20.03.95*",1,0',
    '"********************"',
    '"GIRO KONTO"," 100",53,2',
    '"01.04.95","Miete","M12",-65000',
    '"15.05.95","Versicherung","V 1",-12050',
    '"31.12.94","' + CARRY + '","",150000',
    '"02.01.95","Gehalt, Januar","G",320000',
    '"05.01.95","Notiz ohne Betrag","",0',
    '"10.01.95","Gebühren","B",-450',
    '"********************"',
    '"SPARBUCH"," 100",0,0',
] + ['"%s"' % t for t in GIRO_KEYS] + ['""'] * 26
write("PLAIN.KTO", PLAIN)

# Layout mark "+": the carry-forward stood at slot 40; keys with a blank.
OLD40 = [
    '"01.02.94+",0,0',
    '"********************"',
    '"ALT"," 100",42,1',
    '"01.03.94","Miete","D 12",-50000',
    '"31.12.93","' + CARRY + '","",1000',
    '"05.01.94","Strom","D 1",-3000',
    '"06.01.94","Wasser","A 6#",-2000',
] + ['""'] * 26
write("OLD40.KTO", OLD40)

# No layout mark at all (the oldest layout, carry-forward at slot 20), an
# empty account that must stay empty, and no key-text block.
OLD20 = [
    '"01.02.93",1,0',
    '"********************"',
    '"ERSTES"," 100",21,0',
    '"31.12.92","' + CARRY + '","",500',
    '"02.01.93","Einkauf","L",-100',
    '"********************"',
    '"ZWEITES"," 100",0,0',
]
write("OLD20.KTO", OLD20)

# No decimals in the first account, although the second says " 100"; key
# texts ending in " 1" and " 0" written by an earlier version.
NODEC = [
    '"20.03.95*",1,0',
    '"********************"',
    '"LIRE"," 1",51,0',
    '"31.12.94","' + CARRY + '","",0',
    '"02.01.95","Caffe","K",-2500',
    '"********************"',
    '"ZWEI"," 100",0,0',
    '"Arbeit 1"', '"Bank 0"', '"Club 10"', '"D 1 "',
] + ['""'] * 48
write("NODEC.KTO", NODEC)


# Every kind of entry the journal export meets, in three accounts: standing
# orders of every step on days 1, 15, 29, 30 and 31, a pre-booking, the
# carry-forward of a fold, a line past a month's end as the due-entry rule
# books it, texts with ';', '#', umlauts and leading marks, linked transfers
# (both halves, the half without its counterpart, the -n form), a comment.
ALL_KEYS = ["Arbeit: Lohn ", "Bank ", "", "", "", "", "Gehalt ", "", "", "", "",
            "Lebensmittel ", "Miete ", "", "", "", "", "", "", "", "", "Versicherung ",
            "", "", "", ""]
ALLES = [
    '"20.03.95*",2,0',
    '"********************"',
    '"GIRO; KONTO"," 100",61,11',
    '"01.04.95","Miete","M12",-65000',
    '"15.04.95","Strom","S12",-4500',
    '"01.05.95","Versicherung","V 1",-12050',
    '"29.04.95","Garten","G 2",-1999',
    '"01.06.95","Zeitung","Z 4",-3000',
    '"30.04.95","Rundfunk","R 4",-5508',
    '"01.07.95","Verein","A 3",-1200',
    '"31.05.95","Sparplan","B 6",-2500',
    '"01.08.95","Zinsen","B 2",1234',
    '"31.03.95","# Sparen","A12",-10000',
    '"10.06.95","Einmalig","L",-77700',
    '"15.01.95","' + CARRY + '","",123456',
    '"31.01.95","Miete","M12",-65000',
    '"02.02.95","Bäckerei; Müller #3","L",-1234',
    '"03.02.95","# Sparen","A",-10000',
    '"03.02.95","Umbuchung","U",-5000',
    '"04.02.95","Notiz","",0',
    '"05.02.95","(Kasse","K",-100',
    '"06.02.95","*Bonus*","G",50000',
    '"07.02.95","# Bargeld","A",-2000',
    '"28.02.95","Gehalt","G",300000',
    '"31.02.95","Miete","M12",-65000',
    '"15.03.95","Strom","S12",-4500',
    '"********************"',
    '"SPARBUCH"," 100",52,0',
    '"31.12.94","' + CARRY + '","",500000',
    '"03.02.95","# Sparen","A",10000',
    '"31.03.95","Zinsen","Z",1250',
    '"********************"',
    '"GIRO; KONTO"," 100",51,0',
    '"31.12.94","' + CARRY + '","",0',
    '"03.02.95","Umbuchung","U",-5000',
] + ['"%s"' % t for t in ALL_KEYS] + ['""'] * 52
write("ALLES.KTO", ALLES)


# --- the coded fixture -----------------------------------------------------

CODING_TEXT = "TESTCODINGTXT"  # the test kit's setting
PASSWORD = "HAUS"
DATE = "20.03.95"


def coding_key(password, coding_text, date):
    key = []
    for i in range(13, 0, -1):
        key.append(ord(coding_text[i - 1]))
        key.append(ord(password[i % len(password)]))
    key += [ord(c) for c in date]
    assert len(key) == 34
    return key


def check_number(key):
    return sum(code * (p + 1) for p, code in enumerate(key))


class Coder:
    def __init__(self, key):
        self.key, self.pos = key, 0

    def code(self, data):
        out = bytearray()
        for b in data:
            self.pos = 1 if self.pos >= 34 else self.pos + 1
            c = b + self.key[self.pos - 1]
            out.append(c - 255 if c > 255 else c)
        return bytes(out)


def num(v):
    return (" " if v >= 0 else "") + str(v)


CODED_LINES = [
    "GIRO KONTO~ 100~ 53~ 2",
    "01.04.95~Miete~M12~" + num(-65000),
    "15.05.95~Versicherung~V 1~" + num(-12050),
    "31.12.94~" + CARRY + "~~" + num(150000),
    "02.01.95~Bahn~Bus mit Tilde~G~" + num(320000),
    "05.01.95~Notiz ohne Betrag~~" + num(0),
    "10.01.95~Gebühren~B~" + num(-450),
    "SPARBUCH~ 100~ 0~ 0",
] + GIRO_KEYS + [""] * 26


def write_coded():
    key = coding_key(PASSWORD, CODING_TEXT, DATE)
    coder = Coder(key)
    body = b""
    for line in CODED_LINES:
        coded = coder.code(enc(line))
        assert b"\r" not in coded and b"\n" not in coded, line
        body += b'"' + coded + b'"' + CRLF
    head = enc('"%s*",1,%d' % (DATE, check_number(key))) + CRLF
    with open(os.path.join(HERE, "CODED.KTO"), "wb") as f:
        f.write(head + body)


write_coded()
