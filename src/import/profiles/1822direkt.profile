# 1822direkt: CSV export of the turnover
date = Buchungstag
amount = Betrag
counterparty = Empfänger/Auftraggeber Name
purpose = Verwendungszweck
