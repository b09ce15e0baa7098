#!/usr/bin/env python3
"""Reads, with nothing but struct, the sidecar our code writes beside a document
created with type 'CPT3' and creator 'VuvP', and checks it entry by entry."""

import os
import struct
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    binary_dir = os.environ["KAMBRIO_BINARY_DIR"]
    program = os.path.join(binary_dir, "tests", "test_platform")
    with tempfile.TemporaryDirectory() as folder:
        document = os.path.join(folder, "Compte courant")
        env = dict(os.environ, KAMBRIO_APPLEDOUBLE_OUT=document)
        run = subprocess.run([program, "--gtest_filter=AppleDouble.DocumentForIndependentReader"],
                             env=env, capture_output=True, text=True)
        if run.returncode != 0:
            fail("the test program failed:\n" + run.stdout + run.stderr)

        sidecar = os.path.join(folder, "._Compte courant")
        if not os.path.isfile(document) or not os.path.isfile(sidecar):
            fail("document or sidecar missing")
        if sorted(os.listdir(folder)) != ["._Compte courant", "Compte courant"]:
            fail("unexpected files: %r" % os.listdir(folder))
        with open(sidecar, "rb") as f:
            data = f.read()

    magic, version, count = struct.unpack(">II16xH", data[:26])
    if magic != 0x00051607 or version != 0x00020000:
        fail("header %08x %08x" % (magic, version))
    entries = {}
    for i in range(count):
        entry_id, offset, length = struct.unpack(">III", data[26 + 12 * i:38 + 12 * i])
        if offset + length > len(data):
            fail("entry %d beyond the end" % entry_id)
        entries[entry_id] = data[offset:offset + length]

    finder = entries.get(9)
    if finder is None or len(finder) < 32:
        fail("no Finder information")
    file_type, creator, flags = struct.unpack(">4s4sH", finder[:10])
    if file_type != b"CPT3" or creator != b"VuvP":
        fail("type %r creator %r" % (file_type, creator))

    fork = entries.get(2)
    if fork is None or len(fork) < 256:
        fail("no resource fork")
    data_offset, map_offset, data_length, map_length = struct.unpack(">IIII", fork[:16])
    if data_offset + data_length > len(fork) or map_offset + map_length > len(fork):
        fail("resource fork areas beyond the entry")
    # One resource: type 'PREF', id 128, four bytes 01 02 03 04.
    type_list = map_offset + struct.unpack(">H", fork[map_offset + 24:map_offset + 26])[0]
    (types_minus_one,) = struct.unpack(">H", fork[type_list:type_list + 2])
    res_type, count_minus_one, ref_offset = struct.unpack(">4sHH", fork[type_list + 2:type_list + 10])
    if types_minus_one != 0 or res_type != b"PREF" or count_minus_one != 0:
        fail("type list %r" % ((types_minus_one, res_type, count_minus_one),))
    ref = type_list + ref_offset
    res_id, _name, attr_and_offset = struct.unpack(">hHI", fork[ref:ref + 8])
    record = data_offset + (attr_and_offset & 0xFFFFFF)
    (length,) = struct.unpack(">I", fork[record:record + 4])
    if res_id != 128 or fork[record + 4:record + 4 + length] != b"\x01\x02\x03\x04":
        fail("resource %d %r" % (res_id, fork[record + 4:record + 4 + length]))
    print("ok: type %s creator %s, flags %04x, fork of %d bytes" %
          (file_type.decode(), creator.decode(), flags, len(fork)))


if __name__ == "__main__":
    main()
