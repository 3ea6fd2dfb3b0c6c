# comdirect: CSV export of the turnover
date = Buchungstag
amount = Umsatz in EUR
purpose = Buchungstext
