#!/usr/bin/env python3
"""Writes the seed forks of fuzz_resource_fork into fuzz/corpus/resource_fork/.
Usage: make_resource_fork_corpus.py [compiled Kambrio.rsrc, kept as the seed "app"]"""
import os
import sys

sys.dont_write_bytecode = True

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "platform"))
from resource_fork_check import expected_fork  # noqa: E402

out = os.path.join(here, "corpus", "resource_fork")
os.makedirs(out, exist_ok=True)
seeds = {
    "empty": expected_fork([]),
    "one-named": expected_fork([(b"STR#", 128, b"Erreurs", b"\x00\x01\x02ab")]),
    "two-types": expected_fork([(b"STR#", 1, None, b"\x00\x00"), (b"STR#", -2, b"n", b""),
                                (b"TEXT", 300, None, b"hello"), (b"ICN#", 0, b"", b"\xff" * 16)]),
}
seeds["damaged-truncated"] = seeds["two-types"][:-3]
damaged = bytearray(seeds["one-named"])
damaged[256 + 3] = 0x40  # record length past the data area
seeds["damaged-length"] = bytes(damaged)
if len(sys.argv) > 1:
    with open(sys.argv[1], "rb") as f:
        seeds["app"] = f.read()
for name, blob in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(blob)
