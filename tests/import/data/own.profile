# my bank's export
date = Datum
amount = Betrag
counterparty = Empfaenger
purpose = Zweck
