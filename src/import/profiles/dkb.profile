# DKB: CSV export since 2023, payer and payee in columns of their own
date = Buchungsdatum
amount = Betrag (€)
payer = Zahlungspflichtige*r
payee = Zahlungsempfänger*in
purpose = Verwendungszweck
pending = Status
pending values = Vorgemerkt
