#!/usr/bin/env python3
"""The chart window's event script (tests/scripts/print/chartwindow.kscript), run in a
folder of its own so that the PDF it prints through the preview lands there: poppler's
pdftotext finds the chart's title, the date and time of printing and the page number,
and the page drawn by pdftoppm matches its golden (ImageMagick counts the pixels that
differ)."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import BINARY, GOLDENS, expect_in, print_script, require, run  # noqa: E402

OUT = os.path.join(BINARY, "script-output", "chartwindow")
GOLDEN_PAGE = os.path.join(GOLDENS, "chart-window-page.png")
# The share of the page's pixels that may differ by more than the fuzz.
MOST_DIFFERING = 0.002

require("pdftotext", "pdfinfo", "pdftoppm", "compare")
with tempfile.TemporaryDirectory() as folder:
    pdf = print_script("chartwindow.kscript", "graphique.pdf", "chartwindow", folder)

    info = run(["pdfinfo", pdf]).stdout
    if "\nPages:           1\n" not in "\n" + info:
        sys.exit("the chart printed on more or less than one page:\n" + info)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
    expect_in(text, ("Graphique de Février (Budget) — imprimé le 02/08/2027 à 10:30", "Page 1 sur 1"))

    page = os.path.join(OUT, "chart-window-page")
    run(["pdftoppm", "-r", "50", "-png", "-singlefile", pdf, page])
    page += ".png"
    if not os.path.exists(GOLDEN_PAGE):
        sys.exit("no golden at %s; the page is %s: look at it, then copy it there" % (GOLDEN_PAGE, page))
    diff = os.path.join(OUT, "chart-window-page-diff.png")
    compared = run(["compare", "-metric", "AE", "-fuzz", "8%", GOLDEN_PAGE, page, diff])
    try:
        differing = float(compared.stderr.split()[0])
    except (IndexError, ValueError):
        sys.exit("the page and its golden could not be compared: " + compared.stderr)
    size = run(["identify", "-format", "%w %h", GOLDEN_PAGE]).stdout.split()
    total = int(size[0]) * int(size[1])
    if differing > MOST_DIFFERING * total:
        sys.exit("%d pixels of the page differ from its golden; see %s and %s" % (differing, page, diff))
print("ok")
