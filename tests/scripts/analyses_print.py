#!/usr/bin/env python3
"""The account's three month analyses printed from their own windows' menus (command
9, the one File > Imprimer… sends; tests/scripts/print/bilan, affectations and
croise.kscript), each run in a folder of its own so that the PDF lands there: poppler's
pdftotext finds on every page the window's title with the date of printing and the
page's number, and on the first the rows' names and the columns' titles; two years of
months take several pages."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "print"))
from printed import expect_in, printed_text  # noqa: E402

PRINTED = "imprimé le 01/03/2024 à 09:00"
CASES = (
    ("bilan", "Bilan des catégories de Compte courant", 2, ("Salaire", "Loyer", "Courses", "Janvier 24")),
    ("affectations", "Affectations par mois de Compte courant - hors TVA", 2, ("Chantier", "Formation", "Janvier 24")),
    ("croise", "Suivi croisé de Compte courant - Janvier/Décembre 2024", 1, ("Salaire", "Loyer", "Total")),
)

for name, title, fewest, first in CASES:
    text = printed_text(name + ".kscript", name + ".pdf", name + "-print")
    pages = [page for page in text.split("\f") if page.strip()]
    if len(pages) < fewest:
        sys.exit("%s: %d page(s), at least %d wanted:\n%s" % (name, len(pages), fewest, text))
    for number, page in enumerate(pages, 1):
        expect_in(page, ("%s — %s" % (title, PRINTED), "Page %d sur %d" % (number, len(pages))))
    expect_in(pages[0], first)
    print("%s: %d pages" % (name, len(pages)))
print("ok")
