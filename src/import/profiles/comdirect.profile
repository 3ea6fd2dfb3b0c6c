# comdirect: CSV export of the turnover; a line not yet booked says "offen"
# where the booking day stands
date = Buchungstag
amount = Umsatz in EUR
purpose = Buchungstext
pending = Buchungstag
pending values = offen
