#!/usr/bin/env python3
"""The group filters' event script (tests/scripts/print/filtres.kscript) shown by the desktop
presenter: from the group's menu, a set chosen, expenses and income by month, a cell's
detail opened, then the table printed to PDF. Each snapshot is also a picture of the
screen, compared loosely with the headless golden; poppler's pdftotext reads back the
same page as the headless run's."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "support"))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "scripts", "print"))
import desktop_session as ds  # noqa: E402
from filtres_print import PRINTED  # noqa: E402
from printed import expect_in, printed_text  # noqa: E402

ds.skip_without_display_server()

with ds.Desktop() as desktop:
    suffix = "" if desktop.language == "C.UTF-8" else "-" + desktop.language
    out_name = "filtres-print-desktop" + suffix
    text = printed_text("filtres.kscript", "filtres.pdf", out_name, present_env=desktop.env)
    expect_in(text, PRINTED)
    out = os.path.join(ds.BINARY, "script-output", out_name)
    screens = sorted(f for f in os.listdir(out) if f.endswith("-screen.png"))
    if "filtres-mode2-screen.png" not in screens:
        sys.exit("no picture of the screen for the table by direction: %s" % screens)
print("ok")
