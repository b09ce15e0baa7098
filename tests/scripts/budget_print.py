#!/usr/bin/env python3
"""The group budget's event script (tests/scripts/print/budget.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdftotext finds the group's
name, the months across the pages, the posts on every page, the budget typed into the
rent's cell and its difference, and the totals."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

text = printed_text("budget.kscript", "budget.pdf", "budget-print")
expect_in(text, ("Exemple — imprimé le 31/01/2024 à 09:00", "Janvier 24", "Décembre 24", "Logement",
                 "Vie courante", "Revenus", "Total", "Cumul", "-823", "800", "-1623", "2150", "1263", "463",
                 "Page 4 sur 4"))
# Twelve months, four a page: the posts head every page.
if text.count("Logement") != 4:
    sys.exit("the posts are not on every page:\n" + text)
print("ok")
