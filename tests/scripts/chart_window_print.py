#!/usr/bin/env python3
"""The chart window's event script (tests/scripts/print/chartwindow.kscript), run in a
folder of its own so that the PDF it prints through the preview lands there: poppler's
pdftotext finds the chart's title, the date and time of printing and the page number,
and the page drawn by pdftoppm matches its golden (ImageMagick counts the pixels that
differ)."""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "scripts")
OUT = os.path.join(BINARY, "script-output", "chartwindow")
GOLDEN_PAGE = os.path.join(GOLDENS, "chart-window-page.png")
# The share of the page's pixels that may differ by more than the fuzz.
MOST_DIFFERING = 0.002


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=240, **kw)


for tool in ("pdftotext", "pdfinfo", "pdftoppm", "compare"):
    if not shutil.which(tool):
        sys.exit("%s is missing (poppler-utils, imagemagick)" % tool)

shutil.rmtree(OUT, ignore_errors=True)
os.makedirs(OUT)
with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "chartwindow.kscript")
    shutil.copy(os.path.join(SOURCE, "tests", "scripts", "print", "chartwindow.kscript"), script)
    done = run([RUNNER, "--goldens", GOLDENS, "--out", OUT, script])
    if done.returncode != 0:
        sys.exit("the script failed:\n" + done.stderr)
    pdf = os.path.join(folder, "graphique.pdf")
    if not os.path.exists(pdf):
        sys.exit("no PDF was printed")

    info = run(["pdfinfo", pdf]).stdout
    if "\nPages:           1\n" not in "\n" + info:
        sys.exit("the chart printed on more or less than one page:\n" + info)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
    for wanted in ("Graphique de Février (Budget) — imprimé le 02/08/2027 à 10:30", "Page 1 sur 1"):
        if wanted not in text:
            sys.exit("the page lacks %r:\n%s" % (wanted, text))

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
