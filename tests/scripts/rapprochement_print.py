#!/usr/bin/env python3
"""The bank data's print script (tests/scripts/print/rapprochement.kscript), run in a
folder of its own beside a copy of the statement it drops, so that the PDF it prints
lands there: poppler's pdftotext finds the account's name, the balances strip, the
lines' titles and the downloaded lines with their amounts."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import SOURCE, expect_in, print_script, require, run  # noqa: E402

require("pdftotext")
with tempfile.TemporaryDirectory() as folder:
    shutil.copy(os.path.join(SOURCE, "tests", "fixtures", "import", "cartes", "releve-mars.ofx"), folder)
    pdf = print_script("rapprochement.kscript", "rapprochement.pdf", "rapprochement-print", folder)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
expect_in(text, ("Courant", "Solde de la banque", "Libellé", "PRLV EDF", "DEBIT DIFFERE CARTE", "VIR SALAIRE",
                 "Différence", "62,40", "1500,00", "Page 1 sur 1"))
print("ok")
