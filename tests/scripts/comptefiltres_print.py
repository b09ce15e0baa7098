#!/usr/bin/env python3
"""An account filters' event script (tests/scripts/print/comptefiltres.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdftotext finds the account's
name, the shown set, its filter without its number, the months and the totals."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

text = printed_text("comptefiltres.kscript", "comptefiltres.pdf", "comptefiltres-print")
expect_in(text, ("Compte courant — imprimé le 31/03/2024 à 09:00 — Budget courant", "Janvier 24", "Mars 24",
                 "Toutes les op", "1113", "Page 1 sur"))
if "[7]" in text:
    sys.exit("the filter's number is printed:\n" + text)
print("ok")
