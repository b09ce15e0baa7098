#!/usr/bin/env python3
"""Writes the seeds of fuzz_database_file into fuzz/corpus/database_file/: small record
databases (the first byte of each seed is the opening mode), in both byte orders."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "database_file")
os.makedirs(out, exist_ok=True)


def crc(data):
    c = 0
    for b in data:
        c ^= b
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c | 0xFFFF0000 if c & 0x8000 else c


def record(e, data_id, kind, data, free=False):
    flags = (0x01000001 if e == ">" else 0) | (8 if free else 0)
    head = struct.pack(e + "III", 0xA91B2CF1, len(data), crc(data))
    info = struct.pack(e + "I", data_id) + kind[::-1] + b"anib" + struct.pack(e + "IIIII", flags, 1, 1, 0, 0)
    raw = head + info + data
    return raw + b"\0" * (-len(raw) % 128)


def database(e, records, event_id=3, auto_id=3, index=(0, 0)):
    header = bytearray(5120)
    header[0:8] = b"vuv_cpt1"
    header[12:16] = b"5TPC"
    flags = 0x01000001 if e == ">" else 0
    struct.pack_into(e + "IIII", header, 16, 0x5F2A6B51, flags, 1, 1)
    struct.pack_into(e + "III", header, 44, 1, event_id, auto_id)
    struct.pack_into(e + "II", header, 60, *index)
    return bytes(header) + b"".join(records)


for name, e in (("le", "<"), ("be", ">")):
    recs = [record("<", 1, b"CPTO", b"first record" * 3), record(">", 2, b"OPER", b"x" * 200),
            record(e, 0, b"????", b"\0" * 84, free=True), record("<", 3, b"CPTO", b"")]
    body = database(e, recs)
    for mode in (0, 1):
        with open(os.path.join(out, "%s-%d" % (name, mode)), "wb") as f:
            f.write(bytes([mode]) + body)
# A saved index that is current: three entries after the records.
entries = b"".join(struct.pack("<I4sI", i, k[::-1], r) for i, k, r in ((1, b"CPTO", 1), (2, b"OPER", 2), (3, b"CPTO", 4)))
recs = [record("<", 1, b"CPTO", b"a"), record("<", 2, b"OPER", b"b" * 200), record("<", 3, b"CPTO", b"c")]
recs.append(record("<", 4, b"midx", entries).replace(b"anib", b"1dni", 1))
with open(os.path.join(out, "saved-index"), "wb") as f:
    f.write(b"\0" + database("<", recs, event_id=7, auto_id=4, index=(5, 7)))
