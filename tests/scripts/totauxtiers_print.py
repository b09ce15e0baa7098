#!/usr/bin/env python3
"""The totals by third party's print script (tests/scripts/print/totauxtiers.kscript), run
in a folder of its own so that the PDF it prints lands there: poppler's pdfinfo counts
the pages the preview showed, and pdftotext finds the report's title over its period,
the clients with their totals and the clients' total."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_pages_and_text  # noqa: E402

pages, text = printed_pages_and_text("totauxtiers.kscript", "totauxtiers.pdf", "totauxtiers-print")
if pages < 2:
    sys.exit("the report has %d pages, not two or more:\n%s" % (pages, text))
expect_in(text, ("Opérations par tiers du 01/01/24 au 31/03/24", "Durand Conseil", "Salaire de janvier",
                 "Total Durand Conseil", "2150,00", "Martin et Fils", "Total Martin et Fils", "-64,35",
                 "Clients", "2085,65"))
print("ok")
