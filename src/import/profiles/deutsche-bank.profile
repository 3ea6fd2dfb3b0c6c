# Deutsche Bank and Postbank: debit and credit in columns of their own
date = Buchungstag
debit = Soll
credit = Haben
counterparty = Begünstigter / Auftraggeber
purpose = Verwendungszweck
currency = Währung
