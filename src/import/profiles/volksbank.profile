# Volksbanken und Raiffeisenbanken: CSV export of the online banking, with
# the account and the balance after each line
date = Buchungstag
amount = Betrag
counterparty = Name Zahlungsbeteiligter
purpose = Verwendungszweck
currency = Waehrung
account = IBAN Auftragskonto
balance = Saldo nach Buchung
