# Deutsche Bank: the older export of six columns, the balance in a footer row
# "Kontostand"
date = Buchungstag
debit = Soll
credit = Haben
purpose = Verwendungszweck
currency = Währung
