#!/usr/bin/env python3
"""Writes the seeds of fuzz_account_file into fuzz/corpus/account_file/: two bytes giving
the data fork's length, the data fork (header, blocks, maybe a totals stream), then the
resource fork."""
import os
import struct
import sys

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "platform"))
from resource_fork_check import expected_fork  # noqa: E402

out = os.path.join(here, "corpus", "account_file")
os.makedirs(out, exist_ok=True)
NOW = 3900000000
MARKER = 0xA5B1C91D


def block_header(kind, number, deleted=0):
    return struct.pack(">IBBIII", MARKER, kind, deleted, NOW, NOW, number)


def header(count, counter, sums, history=0):
    b = bytearray(512)
    b[0:18] = block_header(1, 0)
    b[19] = b[20] = 9
    b[21] = 1
    b[302:326] = struct.pack(">ddd", *sums)
    b[342:346] = struct.pack(">HH", counter, count)
    b[346] = b[350] = b[380] = 1
    b[356:360] = struct.pack(">I", history)
    b[360:364] = b" RUE"
    b[366:370] = struct.pack(">I", NOW)
    return bytes(b)


def operation(number, amount, status, splits=0, split_sum=0.0):
    b = bytearray(256)
    b[0:18] = block_header(2, number)
    b[18:22] = struct.pack(">I", NOW - 86400)
    label = b"Op %d" % number
    b[22] = len(label)
    b[23:23 + len(label)] = label
    b[124:132] = struct.pack(">d", amount)
    b[142:152] = struct.pack(">hd", splits, split_sum)
    b[164:166] = struct.pack(">h", 1)
    b[166] = status
    return bytes(b)


def split(number, operation_number, amount):
    b = bytearray(256)
    b[0:18] = block_header(3, number)
    b[18:20] = struct.pack(">H", operation_number)
    b[20:26] = b"\x05Ligne"
    b[120:128] = struct.pack(">d", amount)
    return bytes(b)


def seed(data, fork=b""):
    return struct.pack(">H", len(data)) + data + fork


fork = expected_fork([(b"PREF", 901, b"Default Values", bytes(14))])
three = (header(3, 6, (-800.0, -120.5, 2500.0)) + operation(1, 2500.0, 2) +
         operation(3, -120.5, 1, 1, -20.5) + operation(5, -800.0, 0) + split(1, 3, -20.5))
seeds = {
    "new": seed(header(0, 0, (0, 0, 0))),
    "three-and-split": seed(three, fork),
    "with-stream": seed(three + block_header(4, 0) + b"\x00" * 24),
    "torn-tail": seed(three + operation(7, 1.0, 1)[:100]),
    "history": seed(header(1, 2, (0, 5.0, 0), 256) + operation(9, 3.0, 1) + operation(1, 5.0, 1)),
    "damaged-kind": seed(three[:768 + 4] + b"\x07" + three[768 + 5:]),
}
for name, blob in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(blob)
