#!/usr/bin/env python3
"""Writes the seeds of fuzz_selection into fuzz/corpus/selection/: a first byte naming
the encoding (0 native, 1 big-endian, 2 Windows), then the selection's bytes."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "selection")
os.makedirs(out, exist_ok=True)


def param(e, ptype, content):
    return struct.pack(e + "BBI", 0, ptype, len(content)) + content


def criterion(e, op, subject, negative, comparator, p):
    return struct.pack(e + "BBhBB", 0, op, subject, negative, comparator) + p


def selection(e, criteria):
    return struct.pack(e + "BBh", 0, 0, len(criteria)) + b"".join(criteria)


def sample(e):
    lst = param(e, 1, struct.pack(e + "BBh", 0, 1, 3) + param(e, 8, struct.pack(e + "q", 1050)) +
                param(e, 11, struct.pack(e + "d", 2.5)) + param(e, 9, b"\x03abc"))
    rng = param(e, 2, b"\x00\x01" + param(e, 7, struct.pack(e + "I", 3000000000)) +
                param(e, 7, struct.pack(e + "I", 3100000000)))
    return selection(e, [criterion(e, 0, 1900, 0, 3, param(e, 10, struct.pack(e + "h", 12))),
                         criterion(e, 1, 2, 0, 0, lst),
                         criterion(e, 2, 3, 1, 0, rng),
                         criterion(e, 0, 4, 0, 0, param(e, 9, b"\x08" + b"1/2/2004")),
                         criterion(e, 0, 5, 0, 0, param(e, 4, b"\x01"))])


seeds = {
    "empty-be": b"\x01" + selection(">", []),
    "sample-native": b"\x00" + sample("<"),
    "sample-be": b"\x01" + sample(">"),
    "sample-windows": b"\x02" + sample("<"),
}
cut = bytearray(seeds["sample-be"])
cut[-5] = 0x40  # the last parameter claims more than the handle holds
seeds["damaged-size"] = bytes(cut)
seeds["damaged-truncated"] = seeds["sample-native"][:-5]
for name, blob in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(blob)
