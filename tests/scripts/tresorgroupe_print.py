#!/usr/bin/env python3
"""The group's cash graph printed by its event script (tests/scripts/print/tresorgroupe.kscript)
in a folder of its own: the year at three pixels a day is wider than a page, so it
prints on two pages across (pdfinfo); poppler's pdftotext finds the group's name in
each page's header, the amount scale beside the graph on each page, and the months
along the zero line, January with its year on the first page, December on the second."""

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
    if not pages or pages.group(1) != "2":
        sys.exit("expected 2 pages:\n" + info)
    first = run(["pdftotext", "-layout", "-f", "1", "-l", "1", pdf, "-"]).stdout
    second = run(["pdftotext", "-layout", "-f", "2", "-l", "2", pdf, "-"]).stdout
for text in (first, second):
    expect_in(text, ("Exemple — imprimé le 15/06/2024 à 09:00", "7000", "-1000", "€"))
expect_in(first, ("Janvier", "2024", "Juin", "Page 1 sur 2"))
expect_in(second, ("Septembre", "Décembre", "Page 2 sur 2"))
if "Décembre" in first or "Janvier" in second:
    sys.exit("a month printed on the wrong page")
print("ok")
