#!/usr/bin/env python3
"""The accounting reports' print script (tests/scripts/print/comptabilite.kscript), run in
a folder of its own so that the PDF files it prints land there. Over the first quarter of
2024 the sample kept as a business (rapports-exemple) holds, on the current account, the
January salary 2150.00 (Prestations, 706000), rent 780.00 (Loyer, 613200), groceries 64.35
(Fournitures, 606400), electricity 42.90 and a transfer of 150.00 to the savings account,
which holds 3000.00 brought forward and that transfer; on 10 February 600.00 paid to the
fee earner Cabinet Lenoir (401LEN), 500.00 of fees (622600) and 100.00 of VAT at 20 %
(445660); every operation reconciled on its date. Each operation gives its purchase or sale
entries (the categorised ones: 2150.00 + 780.00 + 64.35 + 600.00 = 3594.35 each side) and
its bank entries (2150.00 + 3000.00 + 150.00 received, 780.00 + 64.35 + 42.90 + 150.00 +
600.00 = 1637.25 paid: 6937.25 each side), so the books hold 10531.60 on each side.
poppler's pdfinfo counts each report's pages and pdftotext finds its heading, a known line
and its total."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_files  # noqa: E402


def expect_line(name, text, *pieces):
    """Some line of the text holds the pieces in this order."""
    pattern = ".*".join(re.escape(p) for p in pieces)
    if not any(re.search(pattern, line) for line in text.splitlines()):
        sys.exit("%s has no line with %r:\n%s" % (name, pieces, text))


QUARTER = "Du 01/01/24 au 31/03/24"
names = ("grandlivre.pdf", "balance.pdf", "journaux.pdf", "honoraires.pdf", "tva.pdf", "plan.pdf")
printed = printed_files("comptabilite.kscript", names, "comptabilite-print")
# Pages: the ledger starts a page with each class (4, 5, 6, 7); the journals with each month
# that has entries (January, February); the others fit on one page.
for name, wanted in zip(names, (4, 1, 2, 1, 1, 1)):
    if printed[name][0] != wanted:
        sys.exit("%s has %d pages, not %d:\n%s" % (name, printed[name][0], wanted, printed[name][1]))

# The ledger, printed after its settings were asked again and cancelled with another year
# typed: still the quarter. The bank: 5300.00 received, 1637.25 paid.
_, text = printed["grandlivre.pdf"]
expect_in(text, (QUARTER, "Compte 622600 Honoraires", "Compte 512000 Banque"))
expect_line("The ledger", text, "10/02/24", "Honoraires expert-comptable", "500,00")
expect_line("The ledger", text, "Total compte 622600", "500,00", "500,00")
expect_line("The ledger", text, "Total compte 512000", "5 300,00", "1 637,25", "3 662,75")
expect_line("The ledger", text, "Total classe 6", "1 344,35", "0,00", "1 344,35")
expect_line("The ledger", text, "Total général", "10 531,60", "10 531,60", "0,00")

_, text = printed["balance.pdf"]
expect_in(text, (QUARTER,))
expect_line("The trial balance", text, "401LEN", "Cabinet Lenoir", "600,00", "600,00", "0,00")
expect_line("The trial balance", text, "Total classe 6", "1 344,35", "0,00", "1 344,35")
expect_line("The trial balance", text, "Total général", "10 531,60", "10 531,60", "0,00")

# The journals: February's purchases (600.00 to the supplier, 100.00 of VAT, 500.00 of fees)
# and its bank entries.
_, text = printed["journaux.pdf"]
expect_in(text, (QUARTER, "Janvier 2024", "Février 2024", "Journal AC"))
expect_line("The journals", text, "10/02/24", "445660", "Honoraires expert-comptable", "100,00")
expect_line("The journals", text, "Total Février 2024", "1 200,00", "1 200,00")
expect_line("The journals", text, "Total général", "10 531,60", "10 531,60")

_, text = printed["honoraires.pdf"]
expect_in(text, ("Honoraires versés du 01/01/24 au 31/03/24", "Cabinet Lenoir (401LEN)"))
expect_line("The fees", text, "10/02/24", "Honoraires expert-comptable", "-600,00")
expect_line("The fees", text, "Total des honoraires", "-600,00")

_, text = printed["tva.pdf"]
# The title's "fi" is one ligature in the PDF's text.
expect_in(text, ("de la TVA du 01/01/24 au 31/03/24", "TVA déductible"))
expect_line("The VAT justification", text, "Honoraires expert-comptable", "-500,00", "-100,00")
expect_line("The VAT justification", text, "Total TVA déductible", "-500,00", "-100,00")
expect_line("The VAT justification", text, "Total général", "-500,00", "-100,00")

# The chart: the group's numbers, then each account's (the savings account has no such
# supplier).
_, text = printed["plan.pdf"]
expect_in(text, ("Exemple — imprimé le 30/06/2024 à 09:00", "Page 1 sur 1"))
expect_line("The chart", text, "Cabinet Lenoir", "401LEN", "401LEN", "—")
expect_line("The chart", text, "Honoraires", "622600", "622600", "—")
print("ok")
