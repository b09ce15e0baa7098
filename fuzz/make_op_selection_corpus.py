#!/usr/bin/env python3
"""Writes the seeds of fuzz_op_selection into fuzz/corpus/op_selection/: a first byte
choosing the byte order (0 Intel, 1 big-endian), then a saved selection of operations."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "op_selection")
os.makedirs(out, exist_ok=True)


def param(e, ptype, content):
    return struct.pack(e + "BBI", 0, ptype, len(content)) + content


def text(e, s, capacity=0):
    body = bytes([len(s)]) + s
    return param(e, 9, body.ljust(capacity, b"\0"))


def criterion(e, op, subject, negative, comparator, p):
    return struct.pack(e + "BBhBB", 0, op, subject, negative, comparator) + p


def selection(e, criteria):
    return struct.pack(e + "BBh", 0, 0, len(criteria)) + b"".join(criteria)


def cents(e, amount):
    value = int(round(amount * 100))
    hi, lo = (value >> 32) & 0xFFFFFFFF, value & 0xFFFFFFFF
    # the reader takes the high half from the second word of a native 64-bit value
    return param(e, 8, struct.pack(e + "II", hi, lo) if e == ">" else struct.pack("<Q", value & (2**64 - 1)))


def sample(e):
    names = param(e, 1, struct.pack(e + "BBh", 0, 1, 2) + text(e, b"") + text(e, b"Alimentation"))
    months = param(e, 1, struct.pack(e + "BBh", 0, 1, 2) + param(e, 6, struct.pack(e + "h", 3)) +
                   param(e, 6, struct.pack(e + "h", 4)))
    amounts = param(e, 2, b"\x00\x01" + cents(e, -50) + cents(e, -10))
    dates = param(e, 2, b"\x00\x01" + param(e, 7, struct.pack(e + "I", 3600000000)) +
                  param(e, 7, struct.pack(e + "I", 3700000000)))
    words = param(e, 1, struct.pack(e + "BBh", 0, 0, 2) + text(e, b"loyer") + text(e, b"edf"))
    body = [criterion(e, 0, 1005, 1, 1, param(e, 5, b"\x02")),
            criterion(e, 0, 1002, 0, 0, amounts),
            criterion(e, 0, 1000, 0, 0, dates),
            criterion(e, 0, 1100, 0, 1, names),
            criterion(e, 0, 1101, 0, 1, months),
            criterion(e, 0, 1004, 0, 5, text(e, b"12", 8)),
            criterion(e, 0, 1006, 0, 3, text(e, b"AUJOURDHUI()-30", 32)),
            criterion(e, 0, 1001, 0, 4, words)]
    inner = selection(e, body)
    return selection(e, body + [criterion(e, 1, 1900, 0, 0, param(e, 3, inner))])


for n, (flag, e) in enumerate([(0, "<"), (1, ">")]):
    with open(os.path.join(out, "seed%d" % n), "wb") as f:
        f.write(bytes([flag]) + sample(e))
    with open(os.path.join(out, "empty%d" % n), "wb") as f:
        f.write(bytes([flag]) + selection(e, []))
