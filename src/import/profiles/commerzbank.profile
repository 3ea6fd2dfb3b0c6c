# Commerzbank: the counterparty stands in the booking text
date = Buchungstag
amount = Betrag
purpose = Buchungstext
currency = Währung
