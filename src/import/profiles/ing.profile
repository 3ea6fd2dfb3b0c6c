# ING: CSV export of the account's turnover (two "Währung" columns: the
# balance's and the amount's, both the account's currency); the export up to
# 2021 has the balance after each line
date = Buchung
amount = Betrag
counterparty = Auftraggeber/Empfänger
purpose = Verwendungszweck
balance = Saldo
