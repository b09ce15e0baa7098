#!/usr/bin/env python3
"""Writes the seeds of fuzz_user_totals_stream: the group totals' stream form (the
invoice list's kept rows) under both byte orders, written here from the layout
alone. The first byte of each seed picks the byte order (0 little-endian, 1 big)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "user_totals_stream")
ROWS = [(1, 0x01020304), (2, 7), (3, 0xAABBCCDD), (0, 0)]


def stream(big, rows):
    e = ">" if big else "<"
    out = struct.pack(e + "I", 2) + struct.pack(e + "I", 0xAF6AB7E8)
    out += struct.pack(e + "II", len(rows), 8)
    for kind, value in rows:
        # Rows of kinds 1 and 2 carry a number in the stream's order; the others
        # are written as the machine (little-endian) holds them.
        number = struct.pack(e + "I", value) if kind in (1, 2) else struct.pack("<I", value)
        out += struct.pack("BB", kind, 0) + number + b"\0\0"
    out += struct.pack(e + "I", 0xD43E190D)
    return bytes([1 if big else 0]) + out


def main():
    os.makedirs(HERE, exist_ok=True)
    seeds = {
        "little_rows": stream(False, ROWS),
        "big_rows": stream(True, ROWS),
        "big_empty": stream(True, []),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
