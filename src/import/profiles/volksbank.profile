# Volksbanken und Raiffeisenbanken: CSV export of the online banking
date = Buchungstag
amount = Betrag
counterparty = Name Zahlungsbeteiligter
purpose = Verwendungszweck
currency = Waehrung
