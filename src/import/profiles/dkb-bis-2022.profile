# DKB: CSV export up to 2022
date = Buchungstag
amount = Betrag (EUR)
counterparty = Auftraggeber / Begünstigter
purpose = Verwendungszweck
