#!/usr/bin/env python3
"""Writes the seed data forks of fuzz_group_file into fuzz/corpus/group_file/: the
first byte is 0 for a 'SOC3' file, 1 for an older 'USR3' one."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "group_file")
os.makedirs(out, exist_ok=True)

MARKER = 0xA5B1C91D


def record_header(kind, data_id, deleted=0):
    return struct.pack(">IBBIII", MARKER, kind, deleted, 0, 0, data_id)


def group_header(decimals=2, auto=0, count=0, history=0):
    h = bytearray(2048)
    h[0:18] = record_header(1, 0)
    h[19] = h[20] = 9
    struct.pack_into(">II", h, 22, auto, count)
    struct.pack_into(">I", h, 34, history)
    h[38] = 1
    h[48] = 1
    struct.pack_into(">h", h, 306, decimals)
    h[309] = 1
    struct.pack_into(">hh", h, 310, 30, 10)
    h[1210] = h[1211] = h[1216] = 1
    struct.pack_into(">h", h, 1212, 5)
    return bytes(h)


def block(kind, data_id, invoice=0, deleted=0):
    b = bytearray(352)
    b[0:18] = record_header(kind, data_id, deleted)
    if kind != 2:
        struct.pack_into(">I", b, 18, invoice)
    return bytes(b)


invoice = block(2, 1) + block(3, 2, 1) + block(6, 3, 1)
seeds = {
    "new": b"\0" + group_header(),
    "one-invoice": b"\0" + group_header(auto=3, count=1) + invoice,
    "freed-and-end": b"\0" + group_header(auto=6, count=1) + invoice + block(2, 4, deleted=1) + block(7, 0),
    "zero-decimals": b"\0" + group_header(decimals=0, auto=3, count=1) + invoice,
    "history": b"\0" + group_header(auto=6, count=1, history=3 * 352) + invoice + invoice,
    "old": b"\1" + struct.pack(">hBBhh", 3, 1, 1, 30, 10) + bytes(904),
}
for name, blob in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(blob)
