#!/usr/bin/env python3
"""The group accounts' event script (tests/scripts/print/comptes.kscript), run in a folder
of its own so that the PDF it prints lands there: poppler's pdftotext finds the window's
title in the header, the column titles, the sample group's accounts under their group
row, the global line and the page count; the page drawn by pdftoppm has nothing right of
the list's frame (the columns a portrait page cannot hold are left out, not drawn past it)."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, print_script, require, run  # noqa: E402

# A grey darker than this is ink.
INK = 160


def read_pgm(path):
    """Width, height and rows of a binary greyscale PGM as pdftoppm writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def frame_right(width, height, rows):
    """The rightmost column inked over half the page's height: the list's right edge."""
    for x in range(width - 1, -1, -1):
        if sum(1 for row in rows if row[x] < INK) > height // 2:
            return x
    sys.exit("no frame on the page")


require("pdftotext", "pdftoppm")
with tempfile.TemporaryDirectory() as folder:
    pdf = print_script("comptes.kscript", "comptes.pdf", "comptes-print", folder)
    text = run(["pdftotext", "-layout", pdf, "-"]).stdout
    expect_in(text, ("Comptes du groupe Exemple — imprimé le 01/03/2024 à 09:00", "Solde réel", "Solde final",
                     "Comptes chèques", "Compte courant         0,00     1 112,75   1 112,75",
                     "Solde global             0,00     4 262,75   4 262,75", "Page 1 sur 1"))
    page = os.path.join(folder, "page")
    run(["pdftoppm", "-r", "72", "-gray", "-singlefile", pdf, page])
    width, height, rows = read_pgm(page + ".pgm")
    edge = frame_right(width, height, rows)
    outside = [(x, y) for y, row in enumerate(rows) for x in range(edge + 2, width) if row[x] < INK]
    if outside:
        sys.exit("%d inked pixels right of the frame at x = %d, the first at %s" % (len(outside), edge, outside[0]))
print("ok")
