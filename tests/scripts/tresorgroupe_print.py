#!/usr/bin/env python3
"""The group's cash graph printed by its event script (tests/scripts/print/tresorgroupe.kscript)
in a folder of its own: the year at three pixels a day is wider than a page, yet it
prints whole on one page, shrunk to it (pdfinfo); poppler's pdftotext finds the graph's
title in the header, the amount scale beside the graph, and the months along the zero
line from January with its year to December."""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, print_script, require, run  # noqa: E402

require("pdftotext", "pdfinfo")
with tempfile.TemporaryDirectory() as folder:
    pdf = print_script("tresorgroupe.kscript", "tresor.pdf", "tresorgroupe-print", folder)
    info = run(["pdfinfo", pdf]).stdout
    pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
    if not pages or pages.group(1) != "1":
        sys.exit("expected 1 page:\n" + info)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
expect_in(text, ("Trésorerie d’Exemple — imprimé le 15/06/2024 à 09:00", "7000", "-1000", "€", "Janvier", "2024",
                 "Juin", "Septembre", "Décembre", "Page 1 sur 1"))
print("ok")
