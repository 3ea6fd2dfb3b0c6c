# Sparkassen: "CSV-CAMT" export of the online banking; the account of each
# line in a column of its own
date = Buchungstag
amount = Betrag
counterparty = Beguenstigter/Zahlungspflichtiger
purpose = Verwendungszweck
currency = Waehrung
account = Auftragskonto
pending = Info
pending values = Umsatz vorgemerkt
