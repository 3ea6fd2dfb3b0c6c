# Sparkassen: "CSV-CAMT" export of the online banking
date = Buchungstag
amount = Betrag
counterparty = Beguenstigter/Zahlungspflichtiger
purpose = Verwendungszweck
currency = Waehrung
