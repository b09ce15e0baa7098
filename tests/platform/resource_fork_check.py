#!/usr/bin/env python3
"""Checks the compiled application resource file against the text sources, independently
of the C++ reader and writer.

It reads $KAMBRIO_BINARY_DIR/resources/Kambrio.rsrc with struct, rebuilds the bytes the
resource compiler must give from $KAMBRIO_SOURCE_DIR/resources/strings/*.txt (its own
parser of the source format, Python's mac_roman codec) and compares them byte for byte.

The writer's layout: header (data offset 256, map offset, data length, map length),
zeros up to 256, data records (4-byte length, bytes), then the map: copy of the header,
zero handle and file reference, attributes 0, type-list offset 28, name-list offset;
type list (count - 1, then type, count - 1, reference-list offset from the type list);
reference lists right after it (id, name offset or 0xFFFF, attributes 0, 24-bit data
offset, 4 zero bytes); name list last. Types sorted by code, resources of a type by id;
data records and names in the same order as the references.
"""
import os
import re
import struct
import sys

STR_TYPE = b"STR#"
PNG_TYPE = b"PNGf"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class CheckError(Exception):
    pass


def decode_text(text, where):
    """Source text (str, with escapes) to Mac Roman bytes."""
    out = bytearray()
    i = 0
    while i < len(text):
        ch = text[i]
        if ch != "\\":
            try:
                out += ch.encode("mac_roman")
            except UnicodeEncodeError:
                raise CheckError(f"{where}: {ch!r} has no Mac Roman byte")
            i += 1
            continue
        nxt = text[i + 1 : i + 2]
        simple = {"r": b"\r", "n": b"\n", "t": b"\t", "\\": b"\\"}
        if nxt in simple:
            out += simple[nxt]
            i += 2
        elif nxt == "x" and re.fullmatch(r"[0-9A-Fa-f]{2}", text[i + 2 : i + 4]):
            out.append(int(text[i + 2 : i + 4], 16))
            i += 4
        else:
            raise CheckError(f"{where}: bad escape")
    if len(out) > 255:
        raise CheckError(f"{where}: text over 255 bytes")
    return bytes(out)


def string_list(path):
    """(id, name or None, data) of one strings/NNN-name.txt source."""
    base = os.path.basename(path)
    m = re.match(r"\d+", base)
    if not m:
        raise CheckError(f"{path}: no list id")
    list_id = int(m.group(0))
    name = None
    items = {}
    with open(path, "rb") as f:
        raw_lines = f.read().split(b"\n")
    if raw_lines and raw_lines[-1] == b"":
        raw_lines.pop()
    for number, raw in enumerate(raw_lines, 1):
        where = f"{path}:{number}"
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        if raw.startswith(b"#") or raw.strip(b" \t") == b"":
            continue
        line = raw.decode("utf-8")
        if line.startswith("@name "):
            if name is not None:
                raise CheckError(f"{where}: second name")
            name = decode_text(line[6:], where)
            continue
        index_text, space, text = line.partition(" ")
        if not re.fullmatch(r"[0-9]+", index_text) or not 1 <= int(index_text) <= 32767:
            raise CheckError(f"{where}: malformed line")
        index = int(index_text)
        if index in items:
            raise CheckError(f"{where}: duplicate index")
        items[index] = decode_text(text, where)
    count = max(items) if items else 0
    data = struct.pack(">H", count)
    for index in range(1, count + 1):
        item = items.get(index, b"")
        data += bytes([len(item)]) + item
    return list_id, name, data


def picture_index(path):
    """[(name, (width, height) or shipped file bytes)] of images/index.txt, in order."""
    if not os.path.exists(path):
        return []
    out = []
    folder = os.path.dirname(path)
    with open(path, "rb") as f:
        for number, raw in enumerate(f.read().split(b"\n"), 1):
            line = raw.rstrip(b"\r").decode("utf-8")
            if not line.strip() or line.startswith("#"):
                continue
            words = line.split()
            if len(words) < 2:
                raise CheckError(f"{path}:{number}: malformed line")
            m = re.fullmatch(r"(\d+)x(\d+)", words[1])
            if m:
                out.append((words[0], (int(m.group(1)), int(m.group(2)))))
            else:
                with open(os.path.join(folder, words[1]), "rb") as png:
                    out.append((words[0], png.read()))
    return out


def check_picture(name, wanted, data):
    """A drawn picture is a PNG of its recipe's size; a shipped one is its file as it is."""
    if isinstance(wanted, bytes):
        if data != wanted:
            raise CheckError(f"picture {name}: not the shipped file's bytes")
        return
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise CheckError(f"picture {name}: not a PNG")
    if struct.unpack_from(">II", data, 16) != wanted:
        raise CheckError(f"picture {name}: size {struct.unpack_from('>II', data, 16)}, expected {wanted}")


def expected_fork(resources):
    """The compact fork of [(type, id, name or None, data)], sorted as the writer sorts."""
    resources = sorted(resources, key=lambda r: (r[0], r[1]))
    types = []
    for r in resources:
        if not types or types[-1][0] != r[0]:
            types.append((r[0], []))
        types[-1][1].append(r)
    data_area = b""
    refs = b""
    names = b""
    type_list = struct.pack(">H", (len(types) - 1) & 0xFFFF)
    ref_offset = 2 + 8 * len(types)
    for code, members in types:
        type_list += struct.pack(">4sHH", code, len(members) - 1, ref_offset)
        ref_offset += 12 * len(members)
        for _, rid, name, data in members:
            name_offset = 0xFFFF
            if name is not None:
                name_offset = len(names)
                names += bytes([len(name)]) + name
            refs += struct.pack(">hHB", rid, name_offset, 0) + len(data_area).to_bytes(3, "big") + b"\0" * 4
            data_area += struct.pack(">I", len(data)) + data
    name_list_offset = 28 + len(type_list) + len(refs)
    map_length = name_list_offset + len(names)
    header = struct.pack(">IIII", 256, 256 + len(data_area), len(data_area), map_length)
    map_area = header + struct.pack(">IHHHH", 0, 0, 0, 28, name_list_offset) + type_list + refs + names
    return header + b"\0" * 240 + data_area + map_area


def read_fork(blob):
    """[(type, id, attributes, name or None, data)] of a fork, every offset checked."""

    def need(cond, what):
        if not cond:
            raise CheckError(f"resource file: {what}")

    need(len(blob) >= 256, "shorter than its header")
    data_off, map_off, data_len, map_len = struct.unpack_from(">IIII", blob, 0)
    need(data_off >= 256 and data_off + data_len <= len(blob), "data area out of the file")
    need(map_off >= 256 and map_off + map_len <= len(blob) and map_len >= 30, "map out of the file")
    mp = blob[map_off : map_off + map_len]
    data = blob[data_off : data_off + data_len]
    type_list, name_list = struct.unpack_from(">HH", mp, 24)
    need(type_list + 2 <= map_len and name_list <= map_len, "list offsets out of the map")
    type_count = (struct.unpack_from(">H", mp, type_list)[0] + 1) & 0xFFFF
    need(type_list + 2 + 8 * type_count <= map_len, "type list out of the map")
    out = []
    for t in range(type_count):
        code, count, ref_off = struct.unpack_from(">4sHH", mp, type_list + 2 + 8 * t)
        start = type_list + ref_off
        need(start + 12 * (count + 1) <= map_len, "reference list out of the map")
        for r in range(count + 1):
            at = start + 12 * r
            rid, name_off, attrs = struct.unpack_from(">hHB", mp, at)
            rec = int.from_bytes(mp[at + 5 : at + 8], "big")
            need(rec + 4 <= data_len, "data offset out of the data area")
            (length,) = struct.unpack_from(">I", data, rec)
            need(rec + 4 + length <= data_len, "record out of the data area")
            name = None
            if name_off != 0xFFFF:
                p = name_list + name_off
                need(p < map_len and p + 1 + mp[p] <= map_len, "name out of the map")
                name = mp[p + 1 : p + 1 + mp[p]]
            out.append((code, rid, attrs, name, data[rec + 4 : rec + 4 + length]))
    return out


def main():
    source_dir = os.environ["KAMBRIO_SOURCE_DIR"]
    binary_dir = os.environ["KAMBRIO_BINARY_DIR"]
    strings = os.path.join(source_dir, "resources", "strings")
    rsrc = os.path.join(binary_dir, "resources", "Kambrio.rsrc")

    sources = [string_list(os.path.join(strings, f)) for f in sorted(os.listdir(strings)) if f.endswith(".txt")]
    ids = [s[0] for s in sources]
    if len(set(ids)) != len(ids):
        raise CheckError("two string lists share an id")
    expected_resources = [(STR_TYPE, i, n, d) for i, n, d in sources]

    with open(rsrc, "rb") as f:
        blob = f.read()
    # Pictures: named and numbered from 128 in the index's order; their pixels are the
    # compiler's, so the bytes found stand in once their form is checked.
    pictures = picture_index(os.path.join(source_dir, "resources", "images", "index.txt"))
    found_pictures = {r[1]: r for r in read_fork(blob) if r[0] == PNG_TYPE}
    for number, (name, wanted) in enumerate(pictures):
        rid = 128 + number
        if rid not in found_pictures:
            raise CheckError(f"picture {name}: no resource {rid}")
        data = found_pictures[rid][4]
        check_picture(name, wanted, data)
        expected_resources.append((PNG_TYPE, rid, name.encode("ascii"), data))
    # Dialogs, menus, cursors and help records are checked field by field by
    # resource_layout_check.py; here their bytes stand in for the layout of the whole file.
    others = [r for r in read_fork(blob) if r[0] not in (STR_TYPE, PNG_TYPE)]
    expected_resources += [(code, rid, name, data) for code, rid, _, name, data in others]
    data_len, map_len = struct.unpack_from(">II", blob, 8)
    if len(blob) != 256 + data_len + map_len or struct.unpack_from(">I", blob, 0)[0] != 256:
        raise CheckError(f"{rsrc} is not compact: size {len(blob)}, data {data_len}, map {map_len}")

    found = read_fork(blob)
    want = [(c, i, 0, n, d) for c, i, n, d in sorted(expected_resources, key=lambda r: (r[0], r[1]))]
    if found != want:
        for a, b in zip(found, want):
            if a != b:
                raise CheckError(f"resource {b[0]!r} {b[1]}: found {a!r}, expected {b!r}")
        raise CheckError(f"{len(found)} resources found, {len(want)} expected")

    expected = expected_fork(expected_resources)
    if blob != expected:
        at = next((i for i, (a, b) in enumerate(zip(blob, expected)) if a != b), min(len(blob), len(expected)))
        raise CheckError(f"{rsrc} differs from the expected bytes at offset {at} "
                         f"(size {len(blob)}, expected {len(expected)})")
    print(f"{rsrc}: {len(sources)} string lists, {len(pictures)} pictures, {len(others)} other resources, "
          f"{len(blob)} bytes, as expected")


if __name__ == "__main__":
    try:
        main()
    except (CheckError, OSError, UnicodeDecodeError, struct.error) as e:
        print(f"resource_fork_check: {e}", file=sys.stderr)
        sys.exit(1)
