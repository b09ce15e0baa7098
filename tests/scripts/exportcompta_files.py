#!/usr/bin/env python3
"""The group's accounting export by event script, in a folder of its own so that the
file it saves lands there. Over a group numbered throughout
(tests/scripts/files/exportcompta-verrou.kscript) the entries are written, every line
dated in the period and the file balanced, and the period is offered for locking. Over
the plain sample (exportcompta-echec.kscript) the conversion reports missing numbers
and an earlier file of that name is left byte for byte, with no passing file beside."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import run_script  # noqa: E402

with tempfile.TemporaryDirectory() as folder:
    run_script(os.path.join("files", "exportcompta-verrou.kscript"), "exportcompta-verrou", folder)
    path = os.path.join(folder, "ecritures.txt")
    if not os.path.exists(path):
        sys.exit("no entries file was written")
    # Semicolon layout: journal, date, account, …, debit, credit, currency, …, label.
    lines = [line.split(";") for line in open(path, "rb").read().decode("mac_roman").splitlines() if line]
    fields = [[f.strip('"') for f in line] for line in lines]
    amount = lambda text: float(text.replace(",", ".")) if text else 0.0  # noqa: E731
    debit = sum(amount(f[5]) for f in fields)
    credit = sum(amount(f[6]) for f in fields)
    # Rent, groceries and salary of January, each on its category and its third-party account.
    if len(fields) != 6 or abs(debit - credit) > 0.001 or abs(debit - (2150 + 780 + 64.35)) > 0.001:
        sys.exit("the entries do not balance the three operations:\n%s" % "\n".join(";".join(f) for f in fields))
    if sorted(f[2] for f in fields) != ["401000", "401000", "411000", "606400", "613200", "706000"]:
        sys.exit("unexpected accounts: %s" % sorted(f[2] for f in fields))

with tempfile.TemporaryDirectory() as folder:
    earlier = b"Une exportation precedente\r"
    path = os.path.join(folder, "ecritures.txt")
    with open(path, "wb") as f:
        f.write(earlier)
    run_script(os.path.join("files", "exportcompta-echec.kscript"), "exportcompta-echec", folder)
    if open(path, "rb").read() != earlier:
        sys.exit("the earlier file was changed by a failed export")
    left = sorted(set(os.listdir(folder)) - {"ecritures.txt", "exportcompta-echec.kscript"})
    if left:
        sys.exit("files left beside the export: %s" % left)
print("ok")
