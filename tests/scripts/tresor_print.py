#!/usr/bin/env python3
"""The cash graphs printed by their event scripts, each in a folder of its own: the
group's (tests/scripts/print/tresorgroupe.kscript) and the current account's
(tests/scripts/print/tresorcompte.kscript). A year of curves is wider than a page, so it
prints on pages across (pdfinfo); on each page poppler's pdftotext finds the graph's
title in the header, the amount scale beside the curves and the months along the zero
line, January with its year on the first page, December on the last. pdftoppm draws
each page into script-output/<script>-print/, to be looked at: the frame goes round the
curves the page holds, not round empty paper."""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import BINARY, expect_in, print_script, require, run  # noqa: E402

# script, PDF, title, pages, amounts of the scale
CASES = (
    ("tresorgroupe.kscript", "tresor.pdf", "Trésorerie d’Exemple", 2, ("7000", "-1000")),
    ("tresorcompte.kscript", "tresorcompte.pdf", "Trésorerie de Compte courant", 2, ("2000", "-1000")),
)

require("pdftotext", "pdfinfo", "pdftoppm")
for script, name, title, count, amounts in CASES:
    out = os.path.join(BINARY, "script-output", os.path.splitext(script)[0] + "-print")
    with tempfile.TemporaryDirectory() as folder:
        pdf = print_script(script, name, os.path.basename(out), folder)
        info = run(["pdfinfo", pdf]).stdout
        pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
        if not pages or int(pages.group(1)) != count:
            sys.exit("%s: expected %d pages:\n%s" % (script, count, info))
        texts = [run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"]).stdout
                 for n in range(1, count + 1)]
        # The pages drawn, to be looked at beside the text.
        run(["pdftoppm", "-r", "50", "-png", pdf, os.path.join(out, "page")])
    for n, text in enumerate(texts, 1):
        expect_in(text, (title + " — imprimé le 15/06/2024 à 09:00", "Page %d sur %d" % (n, count), "€") + amounts)
    expect_in(texts[0], ("Janvier", "2024"))
    expect_in(texts[-1], ("Décembre",))
    if "Décembre" in texts[0] or "Janvier" in texts[-1]:
        sys.exit("%s: a month printed on the wrong page" % script)
print("ok")
