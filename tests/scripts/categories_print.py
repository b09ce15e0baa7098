#!/usr/bin/env python3
"""The totals by category's print script (tests/scripts/print/categories.kscript), run in
a folder of its own so that the PDF it prints lands there: poppler's pdfinfo counts one
page, and pdftotext finds the report's title over its period, each category with its
total and the grand total."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_pages_and_text  # noqa: E402

pages, text = printed_pages_and_text("categories.kscript", "categories.pdf", "categories-print")
if pages != 1:
    sys.exit("the report has %d pages, not 1:\n%s" % (pages, text))
expect_in(text, ("Recettes et dépenses par catégories du 01/01/24 au 31/03/24", "Salaire de janvier",
                 "Total Salaire", "2150,00", "Total Loyer", "-780,00", "Total Courses", "-64,35",
                 "Total général", "1305,65"))
print("ok")
