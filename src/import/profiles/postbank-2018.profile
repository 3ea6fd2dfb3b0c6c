# Postbank: the export up to 2019, payer and payee in columns of their own,
# the balance after each line
date = Buchungstag
amount = Betrag (€)
payer = Auftraggeber
payee = Empfänger
purpose = Buchungsdetails
balance = Saldo (€)
