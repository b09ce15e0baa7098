#!/usr/bin/env python3
"""The group filters' event script (tests/scripts/print/filtres.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdftotext finds the group's
name, the shown set, the months and the totals of January by direction."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

# What the printed page holds (also read by the desktop check of the same script). The
# total adds the exact -1037,25 of each filter: -2074,50 shows -2075,00, not twice -1037,00.
PRINTED = ("Exemple — imprimé le 31/01/2024 à 09:00 — Budget courant", "Janvier 24", "Mouvements", "-1037,00",
           "2150,00", "-2075,00", "4300,00", "Page 1 sur")

if __name__ == "__main__":
    expect_in(printed_text("filtres.kscript", "filtres.pdf", "filtres-print"), PRINTED)
    print("ok")
