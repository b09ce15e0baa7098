#!/usr/bin/env python3
"""Writes the seeds of fuzz_packed_files into fuzz/corpus/packed_files/: small archives
in both byte orders, and damaged ones."""
import os
import struct

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "packed_files")
os.makedirs(out, exist_ok=True)


def archive(e, entries, version=1):
    """entries: (name, kind, level, type, data); folders have data None."""
    body = b""
    items = []
    for name, kind, level, ftype, data in entries:
        offset = 8 + len(body)
        length = 0 if data is None else len(data)
        body += data or b""
        items.append(bytes([len(name)]) + name.ljust(255, b"\0") +
                     struct.pack(e + "BBh", kind, 0, level) + ftype +
                     struct.pack(e + "IIIIi", offset, length, 0, 0, 0))
    directory = 8 + len(body)
    return (struct.pack(e + "II", version, directory) + body +
            struct.pack(e + "II", len(items), 284) + b"".join(items))


tree = [(b"a.txt", 2, 1, b"TEXT", b"alpha"),
        (b"sub", 1, 1, b"\0\0\0\0", None),
        (b"pic.jpg", 3, 2, b"JPEG", b"\xff\xd8\xff\xe0" + b"x" * 40),
        (b"deeper", 1, 2, b"\0\0\0\0", None),
        (b"page.htm", 2, 3, b".htm", b"<html></html>"),
        (b"z", 2, 1, b"\0\0\0\0", b"")]
seeds = {
    "tree-le": archive("<", tree),
    "tree-be": archive(">", tree),
    "empty": archive("<", []),
    "version2": archive("<", tree, version=2),
    "climbing-names": archive("<", [(b"..", 1, 1, b"\0\0\0\0", None), (b"x:y", 2, 2, b"TEXT", b"1")]),
}
bad = bytearray(seeds["tree-le"])
bad[4:8] = struct.pack("<I", len(bad))  # directory beyond the end
seeds["damaged-directory"] = bytes(bad)
seeds["damaged-truncated"] = seeds["tree-be"][:-100]
for name, blob in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(blob)
