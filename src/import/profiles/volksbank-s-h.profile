# Volksbanken und Raiffeisenbanken: the older export, the amount unsigned
# beside a column without a header that says S (debit) or H (credit); the
# list begins with "Anfangssaldo" and ends with "Endsaldo"
date = Buchungstag
amount = Umsatz
mark = [13]
counterparty = Empfänger/Zahlungspflichtiger
purpose = Vorgang/Verwendungszweck
currency = Währung
