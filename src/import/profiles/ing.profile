# ING: CSV export of the account's turnover (two "Währung" columns: the
# balance's and the amount's, both the account's currency)
date = Buchung
amount = Betrag
counterparty = Auftraggeber/Empfänger
purpose = Verwendungszweck
