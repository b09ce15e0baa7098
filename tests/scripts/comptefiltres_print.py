#!/usr/bin/env python3
"""An account filters' event script (tests/scripts/print/comptefiltres.kscript), run in a folder of
its own so that the PDF it prints lands there: poppler's pdftotext finds the account's
name, the shown set, its filter without its number, the months and the totals."""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "scripts")
OUT = os.path.join(BINARY, "script-output", "comptefiltres-print")

if not shutil.which("pdftotext"):
    sys.exit("pdftotext is missing (poppler-utils)")

shutil.rmtree(OUT, ignore_errors=True)
os.makedirs(OUT)
with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "comptefiltres.kscript")
    shutil.copy(os.path.join(SOURCE, "tests", "scripts", "print", "comptefiltres.kscript"), script)
    done = subprocess.run([RUNNER, "--goldens", GOLDENS, "--out", OUT, script], capture_output=True, text=True,
                          timeout=240)
    if done.returncode != 0:
        sys.exit("the script failed:\n" + done.stderr)
    pdf = os.path.join(folder, "comptefiltres.pdf")
    if not os.path.exists(pdf):
        sys.exit("no PDF was printed")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, timeout=60).stdout
    for wanted in ("Compte courant — imprimé le 31/03/2024 à 09:00 — Budget courant", "Janvier 24", "Mars 24",
                   "Toutes les op", "1113", "Page 1 sur"):
        if wanted not in text:
            sys.exit("the page lacks %r:\n%s" % (wanted, text))
    if "[7]" in text:
        sys.exit("the filter's number is printed:\n" + text)
print("ok")
