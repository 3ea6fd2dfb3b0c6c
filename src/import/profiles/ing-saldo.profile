# ING: the export with the balance after each line (up to 2021)
date = Buchung
amount = Betrag
counterparty = Auftraggeber/Empfänger
purpose = Verwendungszweck
balance = Saldo
