#!/usr/bin/env python3
"""Independent reader of a document's sidecar (AppleDouble version 2) and the resource
fork inside it, written from the format alone with struct.

  fork_check.py SIDECAR   checks the sidecar and its fork; prints one line per record,
                          "TYPE ID NAMEHEX DATAHEX", in the fork's order; exit 1 when damaged
  fork_check.py           checks the reader itself on forks it builds

The fork must be compact, as a closed document's is and as the repair check asks: data
at 256, map right after the data, data length + map length + 256 = size, type list at 28
in the map; every record, reference list and name inside its area.
"""
import struct
import sys


class Damaged(Exception):
    pass


def sidecar_fork(raw):
    if len(raw) < 26:
        raise Damaged("short sidecar")
    magic, version = struct.unpack_from(">II", raw, 0)
    if magic != 0x00051607 or version != 0x00020000:
        raise Damaged("not an AppleDouble v2 sidecar")
    (count,) = struct.unpack_from(">H", raw, 24)
    if 26 + 12 * count > len(raw):
        raise Damaged("entry table past the end")
    fork = b""
    for i in range(count):
        eid, off, length = struct.unpack_from(">III", raw, 26 + 12 * i)
        if off + length > len(raw):
            raise Damaged("entry past the end")
        if eid == 2:
            fork = raw[off : off + length]
    return fork


def parse_fork(fork):
    if len(fork) < 256 + 30:
        raise Damaged("fork too short")
    data_off, map_off, data_len, map_len = struct.unpack_from(">IIII", fork, 0)
    if data_off != 256:
        raise Damaged("data offset %d" % data_off)
    if map_off != data_off + data_len:
        raise Damaged("map not after the data")
    if data_len + map_len + 256 != len(fork):
        raise Damaged("sizes do not add up")
    m = fork[map_off:]
    type_list, name_list = struct.unpack_from(">HH", m, 24)
    if type_list != 28 or name_list > map_len:
        raise Damaged("map header")
    (types,) = struct.unpack_from(">H", m, type_list)
    types = (types + 1) & 0xFFFF
    records, seen = [], set()
    for t in range(types):
        rtype, n, ref = struct.unpack_from(">4sHH", m, type_list + 2 + 8 * t)
        for r in range(n + 1):
            at = type_list + ref + 12 * r
            if at + 12 > map_len:
                raise Damaged("reference past the map")
            rid, name_off, attrs, hi, lo = struct.unpack_from(">hHBBH", m, at)
            doff = (hi << 16) | lo
            if (rtype, rid) in seen:
                raise Damaged("record twice")
            seen.add((rtype, rid))
            if doff + 4 > data_len:
                raise Damaged("record past the data")
            (length,) = struct.unpack_from(">I", fork, 256 + doff)
            if doff + 4 + length > data_len:
                raise Damaged("record length past the data")
            data = fork[256 + doff + 4 : 256 + doff + 4 + length]
            name = b""
            if name_off != 0xFFFF:
                at = name_list + name_off
                if at >= map_len or at + 1 + m[at] > map_len:
                    raise Damaged("name past the map")
                name = m[at + 1 : at + 1 + m[at]]
            records.append((rtype, rid, name, data))
    return records


def build_fork(records):
    """A compact fork (same layout rules) for the self-test."""
    data, refs, names, tlist = b"", b"", b"", b""
    by_type = {}
    for r in records:
        by_type.setdefault(r[0], []).append(r)
    offset = 2 + 8 * len(by_type)
    for rtype, group in by_type.items():
        tlist += struct.pack(">4sHH", rtype, len(group) - 1, offset + len(refs))
        for _, rid, name, payload in group:
            refs += struct.pack(">hHBBH", rid, len(names), 0, len(data) >> 16, len(data) & 0xFFFF) + b"\0" * 4
            names += bytes([len(name)]) + name
            data += struct.pack(">I", len(payload)) + payload
    tlist = struct.pack(">H", (len(by_type) - 1) & 0xFFFF) + tlist
    map_len = 28 + len(tlist) + len(refs) + len(names)
    header = struct.pack(">IIII", 256, 256 + len(data), len(data), map_len)
    body = header + b"\0" * 6 + struct.pack(">HHH", 0, 28, 28 + len(tlist) + len(refs))
    return header + b"\0" * 240 + data + body + tlist + refs + names


def self_test():
    recs = [(b"CATE", 128, b"Loyer", b"abc"), (b"CATE", -3, b"", b""), (b"MODE", 1, b"x", b"\0" * 300)]
    fork = build_fork(recs)
    assert parse_fork(fork) == recs
    for bad in (fork[:-1], fork[:300], b"\0\0\1\4" + fork[4:]):
        try:
            parse_fork(bad)
        except (Damaged, struct.error):
            continue
        raise AssertionError("a damaged fork passed")
    print("1 passed, 0 failed")


def main():
    if len(sys.argv) == 1:
        self_test()
        return 0
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    try:
        records = parse_fork(sidecar_fork(raw))
    except (Damaged, struct.error) as e:
        print("damaged: %s" % e)
        return 1
    for rtype, rid, name, data in records:
        print(rtype.decode("latin-1"), rid, name.hex() or "-", data.hex() or "-")
    return 0


if __name__ == "__main__":
    sys.exit(main())
