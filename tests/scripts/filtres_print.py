#!/usr/bin/env python3
"""The group filters' event script (tests/scripts/print/filtres.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdftotext finds the group's
name, the shown set, the months and the totals of January by direction."""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "scripts")
OUT = os.path.join(BINARY, "script-output", "filtres-print")

if not shutil.which("pdftotext"):
    sys.exit("pdftotext is missing (poppler-utils)")

shutil.rmtree(OUT, ignore_errors=True)
os.makedirs(OUT)
with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "filtres.kscript")
    shutil.copy(os.path.join(SOURCE, "tests", "scripts", "print", "filtres.kscript"), script)
    done = subprocess.run([RUNNER, "--goldens", GOLDENS, "--out", OUT, script], capture_output=True, text=True,
                          timeout=240)
    if done.returncode != 0:
        sys.exit("the script failed:\n" + done.stderr)
    pdf = os.path.join(folder, "filtres.pdf")
    if not os.path.exists(pdf):
        sys.exit("no PDF was printed")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, timeout=60).stdout
    for wanted in ("Exemple — imprimé le 31/01/2024 à 09:00 — Budget courant", "Janvier 24", "Mouvements",
                   "-1037,00", "2150,00", "-2074,00", "4300,00", "Page 1 sur"):
        if wanted not in text:
            sys.exit("the page lacks %r:\n%s" % (wanted, text))
print("ok")
