#!/usr/bin/env python3
"""The totals by category's print script (tests/scripts/print/categories.kscript), run in
a folder of its own so that the PDF it prints lands there: poppler's pdfinfo counts one
page, and pdftotext finds the report's title over its period, each category with its
total and the grand total."""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, print_script, require, run  # noqa: E402
import tempfile  # noqa: E402

require("pdfinfo", "pdftotext")
with tempfile.TemporaryDirectory() as folder:
    pdf = print_script("categories.kscript", "categories.pdf", "categories-print", folder)
    info = run(["pdfinfo", pdf]).stdout
    if not re.search(r"^Pages:\s+1$", info, re.M):
        sys.exit("the report is not one page:\n" + info)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
expect_in(text, ("Recettes et dépenses par catégories du 01/01/24 au 31/03/24", "Salaire de janvier",
                 "Total Salaire", "2150,00", "Total Loyer", "-780,00", "Total Courses", "-64,35",
                 "Total général", "1305,65"))
print("ok")
