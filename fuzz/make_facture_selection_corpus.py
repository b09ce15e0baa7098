#!/usr/bin/env python3
"""Seeds of fuzz_facture_selection: saved invoice searches written byte by byte from
the criteria layout (big-endian, first byte 1 chooses that encoding)."""
import os
import struct
import sys

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "facture_selection")
os.makedirs(out, exist_ok=True)


def param(kind, content):
    return struct.pack(">BBI", 0, kind, len(content)) + content


def criterion(subject, comparator, kind, content, negative=0, op=0):
    return struct.pack(">BBhBB", 0, op, subject, negative, comparator) + param(kind, b"")[:2] + \
        struct.pack(">I", len(content)) + content


def text(s):
    b = s.encode("mac_roman")
    return bytes([len(b)]) + b


def selection(*criteria):
    return b"\x01" + struct.pack(">BBh", 0, 0, len(criteria)) + b"".join(criteria)


seeds = {
    # invoices only
    "etat": selection(criterion(1003, 1, 5, b"\x03")),
    # total with VAT between 100 and 500, client Dupont or no client
    "montant_client": selection(
        criterion(1012, 0, 2, b"\x00\x01" + param(11, struct.pack(">d", 100)) + param(11, struct.pack(">d", 500))),
        criterion(1018, 1, 1, struct.pack(">BBh", 0, 1, 2) + param(9, text("Dupont")) + param(9, text("")))),
    # reminders equal to -1, label containing "cuisine", months March and April
    "relances_libelle_mois": selection(
        criterion(1016, 1, 6, struct.pack(">h", -1)),
        criterion(1002, 4, 9, text("cuisine")),
        criterion(1017, 1, 1, struct.pack(">BBh", 0, 1, 2) + param(6, struct.pack(">h", 3)) +
                  param(6, struct.pack(">h", 4)))),
    # a document date from a date expression, an unknown subject
    "date_inconnu": selection(
        criterion(1000, 5, 9, text("01/03/2026").ljust(32, b"\x00")),
        criterion(1500, 1, 5, b"\x01")),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
print(f"{len(seeds)} seeds in {out}", file=sys.stderr)
