#!/usr/bin/env python3
"""An independent reader of record-database files, written from the byte layouts alone.

With a file name it walks the file, checks every marker, size and checksum, and prints
one line per record, in data-id order: "<type> <dataID> <size> <le|be>". It exits with 1
and a message on the first fault. Without arguments it checks its own checksum routine.
"""
import struct
import sys

HEADER_MARKER = 0x5F2A6B51
DATA_MARKER = 0xA91B2CF1
AREA = 5120
BLOCK = 128
DATA_HEADER = 44
BIG_ENDIAN_BITS = 0x01000001
FREE_BIT = 0x00000008


def crc16_arc(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def stored_checksum(data):
    crc = crc16_arc(data)
    return crc | 0xFFFF0000 if crc & 0x8000 else crc


def four_cc(raw):
    # Stored in the writing host's memory order: a little-endian host reverses them.
    return raw[::-1].decode("latin-1")


class Fault(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < AREA:
        raise Fault("shorter than the header area")
    (raw_flags,) = struct.unpack_from("<I", data, 20)
    order = ">" if raw_flags & BIG_ENDIAN_BITS else "<"
    marker, flags, structure = struct.unpack_from(order + "III", data, 16)
    if marker != HEADER_MARKER:
        raise Fault("header marker %08X" % marker)
    if structure > 1:
        raise Fault("structure version %d" % structure)
    event_id, auto_id = struct.unpack_from(order + "II", data, 48)
    index_refnum, index_event = struct.unpack_from(order + "II", data, 60)
    (stream,) = struct.unpack_from(order + "I", data, 80)
    end = stream if stream else len(data)
    if (end - AREA) % BLOCK:
        raise Fault("block area of %d bytes" % (end - AREA))
    blocks = (end - AREA) // BLOCK
    records = {}
    refnum = 1
    while refnum <= blocks:
        at = AREA + (refnum - 1) * BLOCK
        (raw_info_flags,) = struct.unpack_from("<I", data, at + 24)
        rec_order = ">" if raw_info_flags & BIG_ENDIAN_BITS else "<"
        marker, size, checksum, data_id = struct.unpack_from(rec_order + "IIII", data, at)
        type_raw, format_raw = data[at + 16:at + 20], data[at + 20:at + 24]
        (info_flags,) = struct.unpack_from(rec_order + "I", data, at + 24)
        if marker != DATA_MARKER:
            raise Fault("record marker %08X at refnum %d" % (marker, refnum))
        count = (size + DATA_HEADER + BLOCK - 1) // BLOCK
        if refnum + count - 1 > blocks:
            raise Fault("record at refnum %d runs past the end" % refnum)
        body = data[at + DATA_HEADER:at + DATA_HEADER + size]
        if stored_checksum(body) != checksum:
            raise Fault("checksum of refnum %d" % refnum)
        if not info_flags & FREE_BIT:
            if data_id in records:
                raise Fault("data id %d twice" % data_id)
            kind = four_cc(type_raw)
            records[data_id] = (kind, size, "be" if rec_order == ">" else "le", refnum, four_cc(format_raw), body,
                                rec_order)
        refnum += count
    # The saved index, when current, lists exactly the other records.
    if index_refnum and index_event == event_id:
        found = [r for r in records.values() if r[3] == index_refnum]
        if not found:
            raise Fault("no saved index at refnum %d" % index_refnum)
        kind, size, _, _, fmt, body, rec_order = found[0]
        if (kind, fmt) != ("midx", "ind1") or size % 12:
            raise Fault("saved index record")
        entries = [struct.unpack_from(rec_order + "I4sI", body, i) for i in range(0, size, 12)]
        listed = {e[0]: (four_cc(e[1]), e[2]) for e in entries}
        expected = {i: (r[0], r[3]) for i, r in records.items() if r[0] != "midx"}
        if [e[0] for e in entries] != sorted(listed) or listed != expected:
            raise Fault("saved index differs from the records")
    return {i: r for i, r in records.items() if r[0] != "midx"}


def main():
    if len(sys.argv) < 2:
        assert crc16_arc(b"123456789") == 0xBB3D
        assert stored_checksum(b"123456789") == 0xFFFFBB3D
        assert stored_checksum(b"") == 0
        return 0
    try:
        records = read(sys.argv[1])
    except Fault as fault:
        print("fault: %s" % fault)
        return 1
    for data_id in sorted(records):
        kind, size, order = records[data_id][:3]
        print("%s %d %d %s" % (kind, data_id, size, order))
    return 0


if __name__ == "__main__":
    sys.exit(main())
