#!/usr/bin/env python3
"""The group accounts' event script (tests/scripts/print/comptes.kscript), run in a folder
of its own so that the PDF it prints lands there: poppler's pdftotext finds the window's
title in the header, the column titles, the sample group's accounts under their group
row, the global line and the page count."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

text = printed_text("comptes.kscript", "comptes.pdf", "comptes-print")
expect_in(text, ("Comptes du groupe Exemple — imprimé le 01/03/2024 à 09:00", "Solde réel", "Solde final",
                 "Comptes chèques", "Compte courant         0,00     1 112,75   1 112,75",
                 "Solde global             0,00     4 262,75   4 262,75", "Page 1 sur 1"))
print("ok")
