#!/usr/bin/env python3
"""The fixed assets' event script (tests/scripts/print/immos.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdfinfo counts six pages, and
pdftotext finds the group's name and fiscal-year end, the assets on every page, the
fiscal years and the totals."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_pages_and_text  # noqa: E402

pages, text = printed_pages_and_text("immos.kscript", "immos.pdf", "immos-print")
if pages != 6:
    sys.exit("the table has %d pages, not 6:\n%s" % (pages, text))
# The table runs across six pages, four columns each; the row titles on every page.
expect_in(text, ("Exemple — imprimé le 30/06/2024 à 09:00 — Exercices clos le 31/12/24", "Camionnette",
                 "Ordinateur", "Photocopieur", "Mobilier", "36900,00", "Au 31/12/23", "20060,83", "Page 6 sur 6"))
if text.count("Camionnette") != 6:
    sys.exit("the row titles are not on every page:\n" + text)
print("ok")
