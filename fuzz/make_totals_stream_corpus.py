#!/usr/bin/env python3
"""Writes the seeds of fuzz_totals_stream into fuzz/corpus/totals_stream/: a first byte
naming the byte order (0 little-endian, 1 big-endian), then an account's stored totals."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "totals_stream")
os.makedirs(out, exist_ok=True)

MARKERS = [0xA5C25F2B, 0x5C9B8D2A, 0x1F596A2F, 0x6A8FA5A3, 0x5E76D3A6, 0x4E194F33, 0x61E8B28C, 0xA3AB671F]


def array(e, size, items):
    return struct.pack(e + "II", len(items), size) + b"".join(items)


def cumul(e, items):
    # Extremes as they are in memory (little-endian), then the array form.
    return struct.pack("<dd", -10.0, 25.0) + b"\x01" + array(e, 16, items)


def stream(e, full):
    six = struct.pack(e + "6d", -1, -2, -3, 4, 5, 6)
    parts = [struct.pack(e + "I", 3), six]
    lines = [struct.pack(e + "BBII", 1, 0, 7, 0)] if full else []
    cells = [struct.pack(e + "HHh", 3, 2026, 1) + six] if full else []
    if full:
        criteria = b"\x00\x02\x01"
        totals = array(e, 52, [struct.pack(e + "HH", 3, 2026) + six])
        filtres = struct.pack(e + "I", 1) + struct.pack(e + "h", 4) + b"\x00\x01" + \
            struct.pack(e + "I", len(criteria)) + criteria + b"\x01" + totals
    else:
        filtres = struct.pack(e + "I", 0)
    day = [struct.pack(e + "II", 3000000000, 2) + struct.pack("<d", 12.5)] if full else []
    titre = struct.pack(e + "h", 0) + struct.pack(e + "54d", *([1.5] * 54))
    titres = [struct.pack(e + "h", 1) + struct.pack(e + "54d", *([2.0] * 54))] if full else []
    body = [array(e, 10, lines), array(e, 54, cells), filtres, cumul(e, day), cumul(e, day), cumul(e, day),
            titre + struct.pack(e + "II", 0, 0) + array(e, 434, titres)]
    for marker, part in zip(MARKERS, body):
        parts.append(struct.pack(e + "I", marker))
        parts.append(part)
    parts.append(struct.pack(e + "I", MARKERS[-1]))
    return b"".join(parts)


for name, first, e in (("little", 0, "<"), ("big", 1, ">")):
    for full in (False, True):
        with open(os.path.join(out, "%s_%s" % (name, "full" if full else "empty")), "wb") as f:
            f.write(bytes([first]) + stream(e, full))
