#!/usr/bin/env python3
"""The allocations by month's print script (tests/scripts/print/months.kscript), run in a
folder of its own so that the PDF it prints lands there: poppler's pdftotext finds the
group's name, the months, both allocations with their January amounts and the totals."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

text = printed_text("months.kscript", "affectations.pdf", "months-print")
expect_in(text, ("Exemple — imprimé le 31/01/2024 à 09:00", "Janvier 24", "Février 24", "Mars 24", "Maison", "Travail", "-844", "2150", "1306",
                 "Page 1 sur 1"))
print("ok")
