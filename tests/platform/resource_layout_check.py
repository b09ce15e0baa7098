#!/usr/bin/env python3
"""Reads the dialogs, controls, menus and cursors of the built application resource file
with struct, field by field in their published layouts, and checks each against its text
source (parsed here on its own, not by the compiler's code) byte for byte.

Layouts (16-bit and 32-bit values big-endian):
  'DLOG'  bounds (top, left, bottom, right), window kind, visible, filler, close box,
          filler, reference (32), item list id, title (length-prefixed), a filler byte
          when the title leaves an odd length, position code
  'DITL'  number of items - 1; per item: 4 reserved bytes, rectangle, type (bit 128
          disabled), data length, data, a filler byte when the length is odd
  'CNTL'  bounds, value, visible, filler, max, min, kind, reference (32), title
  'tab#'  version, count; per tab: icon id, name, 4 + 2 reserved bytes
  'MENU'  id, width, height, kind, filler, enable bits (32), title; per item: text, icon,
          key, mark, style; a zero byte at the end
  'Mcmd'  count; a 32-bit command per item
  'xmnu'  version, count; per item: entry type, and for type 1 28 bytes (command,
          modifier keys, zeros)
  'CURS'  16 rows of image, 16 rows of mask, hotspot (row, column)
  'KMBH'  kind (32), number (32), 4 zero bytes, text in 256 bytes
  'BHLP'  6 zero bytes, text in 256 bytes
"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from resource_fork_check import CheckError, decode_text, read_fork  # noqa: E402

# Ids the program loads by number: every one must be in the file (951 and 1027 are item
# lists laid over other dialogs).
DIALOGS = [901, 905, 908, 910, 960, 961, 962, 999, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011,
           1013, 1014, 1016, 1017, 1018, 1020, 1021, 1024, 1025, 1026, 1028, 1030, 1031, 1033, 1034, 1035, 1045, 950]
REQUIRED = {
    b"DLOG": DIALOGS,
    b"DITL": DIALOGS + [951, 1027],
    b"MENU": [13, 14, 15, 16, 17, 18, 19, 20, 21, 27, 45, 46, 47, 52, 55, 58, 59, 70, 129, 130, 250, 251, 252,
             33, 34, 35, 36, 37, 38, 39, 40, 42],
    b"CURS": list(range(980, 988)) + [993, 996, 997, 998, 999, 1002, 1003, 1015],
    b"KMBH": [1004, 1007, 1011, 1015, 1049, 1050, 1071],
}

DIALOG_PROCS = {"document": 0, "modal": 1, "plain": 2, "shadow": 3, "no-grow": 4, "movable-modal": 5}
POSITIONS = {"none": 0x0000, "center": 0x280A, "alert": 0x300A, "stagger": 0x380A,
             "parent-center": 0xA80A, "parent-alert": 0xB00A}
ITEM_TYPES = {"user": 0, "button": 4, "checkbox": 5, "radio": 6, "control": 7, "static": 8, "edit": 16,
              "icon": 32, "picture": 64}
CONTROL_PROCS = {"progress": 80, "arrows": 96, "tabs": 128, "separator": 144, "groupbox": 160, "popup": 400}


def words_of(line, where):
    """[(text, quoted)] of a source line; '#' at the start of a word ends it."""
    out = []
    i = 0
    while i < len(line):
        if line[i] in " \t":
            i += 1
            continue
        if line[i] == "#":
            break
        if line[i] == '"':
            j = i + 1
            text = ""
            while j < len(line) and line[j] != '"':
                if line[j] == "\\" and j + 1 < len(line):
                    text += "\\x22" if line[j + 1] == '"' else line[j : j + 2]
                    j += 2
                else:
                    text += line[j]
                    j += 1
            if j >= len(line):
                raise CheckError(f"{where}: open quote")
            out.append((text, True))
            i = j + 1
        else:
            j = i
            while j < len(line) and line[j] not in " \t":
                j += 1
            out.append((line[i:j], False))
            i = j
    return out


def source_lines(path):
    with open(path, "rb") as f:
        for number, raw in enumerate(f.read().decode("utf-8").split("\n"), 1):
            yield number, raw.rstrip("\r")


def source_words(path):
    """(file:line, words) of every line of a source that holds words."""
    for number, line in source_lines(path):
        where = f"{path}:{number}"
        w = words_of(line, where)
        if w:
            yield where, w


def options_of(words):
    return {w.split("=", 1)[0]: (w.split("=", 1)[1] if "=" in w else None) for w, _ in words}


def rect_of(text):
    values = tuple(int(v) for v in text.split(","))
    if len(values) != 4 or values[2] < values[0] or values[3] < values[1]:
        raise CheckError(f"bad rectangle {text}")
    return values


def pstr(data):
    return bytes([len(data)]) + data


# ---- expected resources, built field by field from the sources ----


def dialog_resources(path):
    """[(type, id, [(field, bytes)])] of one dialogs/NNN-name.dlg."""
    did = int(re.match(r"\d+", os.path.basename(path)).group(0))
    dlog, items, controls = None, [], []
    rank = 0
    for where, w in source_words(path):
        if w[0][0] == "@items":
            continue
        if w[0][0] == "@dialog":
            opts = options_of(w[3:])
            title = decode_text(w[2][0], where)
            dlog = [("bounds", struct.pack(">4h", *rect_of(opts["bounds"]))),
                    ("window kind", struct.pack(">h", DIALOG_PROCS[opts.get("proc", "modal")])),
                    ("visible", struct.pack(">BB", opts.get("visible") == "yes", 0)),
                    ("close box", struct.pack(">BB", opts.get("goaway") == "yes", 0)),
                    ("reference", struct.pack(">i", 0)),
                    ("item list id", struct.pack(">h", did)),
                    ("title", pstr(title) + (b"\0" if len(title) % 2 == 0 else b"")),
                    ("position", struct.pack(">H", POSITIONS[opts.get("position", "alert")]))]
            continue
        kind = w[2][0]
        at = 3
        data = b""
        control = None
        if kind in ("button", "checkbox", "radio", "static", "edit"):
            data = decode_text(w[at][0], where)
            at += 1
        elif kind in ("icon", "picture"):
            data = struct.pack(">h", int(w[at][0]))
            at += 1
        elif kind == "control":
            control = w[at][0]
            at += 1
            title = b""
            if w[at][1]:
                title = decode_text(w[at][0], where)
                at += 1
        rect = rect_of(w[at][0])
        opts = options_of(w[at + 1 :])
        type_byte = ITEM_TYPES[kind] | (128 if "disabled" in opts else 0)
        if control:
            cid = int(opts.get("id", did * 16 + rank))
            rank += 1
            value, lo, hi = (int(opts.get(k, 0)) for k in ("value", "min", "max"))
            if control == "popup":
                lo, hi = int(opts["menu"]), int(opts.get("titlewidth", 0))
            if control == "tabs":
                names = title.split(b"|")
                tabs = [("version", struct.pack(">h", 0)), ("count", struct.pack(">h", len(names)))]
                for k, name in enumerate(names, 1):
                    tabs += [(f"tab {k} icon", struct.pack(">h", 0)), (f"tab {k} name", pstr(name)),
                             (f"tab {k} reserved", b"\0" * 6)]
                controls.append((b"tab#", cid, tabs))
                value, lo, hi, title = cid, 0, 0, b""
            controls.append((b"CNTL", cid, [
                ("bounds", struct.pack(">4h", *rect)), ("value", struct.pack(">h", value)),
                ("visible", struct.pack(">BB", "hidden" not in opts, 0)), ("max", struct.pack(">h", hi)),
                ("min", struct.pack(">h", lo)), ("kind", struct.pack(">h", CONTROL_PROCS[control])),
                ("reference", struct.pack(">i", 0)), ("title", pstr(title))]))
            data = struct.pack(">h", cid)
        n = len(items) // 4 + 1
        items += [(f"item {n} reserved", b"\0" * 4), (f"item {n} rectangle", struct.pack(">4h", *rect)),
                  (f"item {n} type", bytes([type_byte])),
                  (f"item {n} data", pstr(data) + (b"\0" if len(data) % 2 else b""))]
    ditl = [("count - 1", struct.pack(">h", len(items) // 4 - 1))] + items
    return ([(b"DLOG", did, dlog)] if dlog else []) + [(b"DITL", did, ditl)] + controls


MODIFIERS = {"shift": 1, "option": 2, "control": 4}


def menu_resources(path):
    mid = int(re.match(r"\d+", os.path.basename(path)).group(0))
    title, enabled, items = b"", True, []
    for where, w in source_words(path):
        if w[0][0] == "@menu":
            title = decode_text(w[2][0], where)
            enabled = "disabled" not in options_of(w[3:])
        elif w[0][0] == "separator":
            items.append(dict(name=b"-", key=0, mark=0, cmd=0, mods=None, enabled=False))
        elif w[0][0] == "submenu":
            items.append(dict(name=decode_text(w[1][0], where), key=27, mark=int(w[2][0]), cmd=0, mods=None,
                              enabled="disabled" not in options_of(w[3:])))
        else:
            opts = options_of(w[2:])
            mods = None
            if "mods" in opts:
                mods = sum(MODIFIERS[m] for m in opts["mods"].split("+"))
            key = decode_text(opts["key"], where)[0] if "key" in opts else 0
            items.append(dict(name=decode_text(w[1][0], where), key=key, mark=0, cmd=int(opts.get("cmd", 0)),
                              mods=mods, enabled="disabled" not in opts))
    bits = int(enabled)
    for k, item in enumerate(items[:31], 1):
        bits |= item["enabled"] << k
    menu = [("id", struct.pack(">h", mid)), ("width", b"\0\0"), ("height", b"\0\0"), ("kind", b"\0\0"),
            ("filler", b"\0\0"), ("enable bits", struct.pack(">I", bits)), ("title", pstr(title))]
    commands = [("count", struct.pack(">h", len(items)))]
    extended = [("version", b"\0\0"), ("count", struct.pack(">h", len(items)))]
    for k, item in enumerate(items, 1):
        menu += [(f"item {k} text", pstr(item["name"])),
                 (f"item {k} icon, key, mark, style", struct.pack(">4B", 0, item["key"], item["mark"], 0))]
        commands.append((f"item {k} command", struct.pack(">I", item["cmd"])))
        if item["mods"] is None:
            extended.append((f"item {k} entry type", struct.pack(">h", 0)))
        else:
            extended += [(f"item {k} entry type", struct.pack(">h", 1)),
                         (f"item {k} command", struct.pack(">I", item["cmd"])),
                         (f"item {k} modifiers", bytes([item["mods"]])), (f"item {k} rest", b"\0" * 23)]
    menu.append(("end", b"\0"))
    return [(b"MENU", mid, menu), (b"Mcmd", mid, commands), (b"xmnu", mid, extended)]


def cursor_resources(path):
    cid = int(re.match(r"\d+", os.path.basename(path)).group(0))
    image, mask, hotspot = [], [], None
    for _, line in source_lines(path):
        line = line.rstrip(" \t")
        if not line or line == "#" or line.startswith("# ") or line.startswith("#\t"):
            continue
        if line.startswith("hotspot"):
            hotspot = tuple(int(v) for v in line.split()[1].split(","))
            continue
        image.append(sum(0x8000 >> x for x, c in enumerate(line) if c == "#"))
        mask.append(sum(0x8000 >> x for x, c in enumerate(line) if c != "."))
    fields = [(f"image row {r}", struct.pack(">H", v)) for r, v in enumerate(image)]
    fields += [(f"mask row {r}", struct.pack(">H", v)) for r, v in enumerate(mask)]
    fields.append(("hotspot", struct.pack(">2h", *hotspot)))
    return [(b"CURS", cid, fields)]


def help_resources(path):
    out = []
    for where, w in source_words(path):
        text = decode_text(w[-1][0], where)
        field = pstr(text) + b"\0" * (255 - len(text))
        if w[0][0] == "help":
            opts = options_of(w[2:-1])
            out.append((b"KMBH", int(w[1][0]), [("kind", struct.pack(">i", int(opts["kind"]))),
                                                 ("number", struct.pack(">i", int(opts.get("number", 0)))),
                                                 ("unread", b"\0" * 4), ("text", field)]))
        else:
            out.append((b"BHLP", int(w[1][0]), [("unread", b"\0" * 6), ("text", field)]))
    return out


# ---- the built resources, read by their published layouts ----


class Reader:
    def __init__(self, what, data):
        self.what, self.data, self.at = what, data, 0

    def take(self, n, field):
        if self.at + n > len(self.data):
            raise CheckError(f"{self.what}: {field} runs past the end ({len(self.data)} bytes)")
        chunk = self.data[self.at : self.at + n]
        self.at += n
        return chunk

    def pstring(self, field, even=False):
        length = self.take(1, field)[0]
        body = self.take(length, field)
        pad = self.take(1, field) if even and length % 2 == 0 else b""
        return bytes([length]) + body + pad

    def end(self):
        if self.at != len(self.data):
            raise CheckError(f"{self.what}: {len(self.data) - self.at} bytes left over after the last field")


def read_fields(code, rid, data):
    """The fields of one built resource in the order of its layout."""
    r = Reader(f"{code.decode()} {rid}", data)
    f = []
    if code == b"DLOG":
        for name, n in (("bounds", 8), ("window kind", 2), ("visible", 2), ("close box", 2), ("reference", 4),
                        ("item list id", 2)):
            f.append((name, r.take(n, name)))
        f.append(("title", r.pstring("title", even=True)))
        f.append(("position", r.take(2, "position")))
    elif code == b"DITL":
        raw = r.take(2, "count - 1")
        f.append(("count - 1", raw))
        for n in range(1, struct.unpack(">h", raw)[0] + 2):
            f.append((f"item {n} reserved", r.take(4, "reserved")))
            f.append((f"item {n} rectangle", r.take(8, "rectangle")))
            type_byte = r.take(1, "type")
            if type_byte[0] & 127 not in ITEM_TYPES.values():
                raise CheckError(f"DITL {rid}: item {n} has the unknown type {type_byte[0]}")
            f.append((f"item {n} type", type_byte))
            length = r.data[r.at] if r.at < len(r.data) else 0
            f.append((f"item {n} data", r.take(1 + length + length % 2, "data")))
    elif code == b"CNTL":
        for name, n in (("bounds", 8), ("value", 2), ("visible", 2), ("max", 2), ("min", 2), ("kind", 2),
                        ("reference", 4)):
            f.append((name, r.take(n, name)))
        f.append(("title", r.pstring("title")))
    elif code == b"tab#":
        f.append(("version", r.take(2, "version")))
        raw = r.take(2, "count")
        f.append(("count", raw))
        for k in range(1, struct.unpack(">h", raw)[0] + 1):
            f += [(f"tab {k} icon", r.take(2, "icon")), (f"tab {k} name", r.pstring("name")),
                  (f"tab {k} reserved", r.take(6, "reserved"))]
    elif code == b"MENU":
        for name in ("id", "width", "height", "kind", "filler"):
            f.append((name, r.take(2, name)))
        f.append(("enable bits", r.take(4, "enable bits")))
        f.append(("title", r.pstring("title")))
        k = 0
        while r.at < len(r.data) and r.data[r.at] != 0:
            k += 1
            f.append((f"item {k} text", r.pstring("item text")))
            f.append((f"item {k} icon, key, mark, style", r.take(4, "item fields")))
        f.append(("end", r.take(1, "end")))
    elif code == b"Mcmd":
        raw = r.take(2, "count")
        f.append(("count", raw))
        for k in range(1, struct.unpack(">h", raw)[0] + 1):
            f.append((f"item {k} command", r.take(4, "command")))
    elif code == b"xmnu":
        f.append(("version", r.take(2, "version")))
        raw = r.take(2, "count")
        f.append(("count", raw))
        for k in range(1, struct.unpack(">h", raw)[0] + 1):
            entry = r.take(2, "entry type")
            f.append((f"item {k} entry type", entry))
            if struct.unpack(">h", entry)[0] == 1:
                f += [(f"item {k} command", r.take(4, "command")), (f"item {k} modifiers", r.take(1, "modifiers")),
                      (f"item {k} rest", r.take(23, "rest"))]
    elif code == b"CURS":
        f += [(f"image row {k}", r.take(2, "image")) for k in range(16)]
        f += [(f"mask row {k}", r.take(2, "mask")) for k in range(16)]
        f.append(("hotspot", r.take(4, "hotspot")))
    elif code == b"KMBH":
        f += [("kind", r.take(4, "kind")), ("number", r.take(4, "number")), ("unread", r.take(4, "unread")),
              ("text", r.take(256, "text"))]
    elif code == b"BHLP":
        f += [("unread", r.take(6, "unread")), ("text", r.take(256, "text"))]
    r.end()
    return f


KINDS = {"dialogs": (".dlg", dialog_resources), "menus": (".menu", menu_resources),
         "cursors": (".cur", cursor_resources), "help": (".txt", help_resources)}
CHECKED = {b"DLOG", b"DITL", b"CNTL", b"tab#", b"MENU", b"Mcmd", b"xmnu", b"CURS", b"KMBH", b"BHLP"}


def main():
    source_dir = os.path.join(os.environ["KAMBRIO_SOURCE_DIR"], "resources")
    rsrc = os.path.join(os.environ["KAMBRIO_BINARY_DIR"], "resources", "Kambrio.rsrc")
    expected = {}
    for folder, (extension, build) in KINDS.items():
        folder_path = os.path.join(source_dir, folder)
        if not os.path.isdir(folder_path):
            continue
        for name in sorted(os.listdir(folder_path)):
            if name.endswith(extension):
                for code, rid, fields in build(os.path.join(folder_path, name)):
                    if (code, rid) in expected:
                        raise CheckError(f"{code.decode()} {rid} comes from two sources")
                    expected[(code, rid)] = fields

    with open(rsrc, "rb") as f:
        found = {(c, i): d for c, i, _, _, d in read_fork(f.read()) if c in CHECKED}
    for key in sorted(set(found) | set(expected)):
        what = f"{key[0].decode()} {key[1]}"
        if key not in expected:
            raise CheckError(f"{what} is in the file but no source gives it")
        if key not in found:
            raise CheckError(f"{what} is missing from the file")
        fields = read_fields(key[0], key[1], found[key])
        for (name, got), (want_name, want) in zip(fields, expected[key]):
            if name != want_name or got != want:
                raise CheckError(f"{what}: field {want_name}: found {got.hex()} ({name}), expected {want.hex()}")
        if len(fields) != len(expected[key]):
            raise CheckError(f"{what}: {len(fields)} fields found, {len(expected[key])} expected")
        if found[key] != b"".join(v for _, v in expected[key]):
            raise CheckError(f"{what}: bytes differ from the source's")

    # What the resources name must exist: item lists and controls of dialogs, the menus of
    # pop-up controls and sub-menus, and every id the program loads.
    for (code, rid), fields in expected.items():
        values = dict(fields)
        if code == b"DLOG" and (b"DITL", struct.unpack(">h", values["item list id"])[0]) not in found:
            raise CheckError(f"DLOG {rid}: its item list is missing")
        if code == b"CNTL" and struct.unpack(">h", values["kind"])[0] == 400:
            if (b"MENU", struct.unpack(">h", values["min"])[0]) not in found:
                raise CheckError(f"CNTL {rid}: its pop-up menu {struct.unpack('>h', values['min'])[0]} is missing")
        if code == b"DITL":
            for name, value in fields:
                if name.endswith("type") and value[0] & 127 == 7:
                    item = name.split()[1]
                    cid = struct.unpack(">h", values[f"item {item} data"][1:3])[0]
                    if (b"CNTL", cid) not in found:
                        raise CheckError(f"DITL {rid}: item {item} names the missing control {cid}")
        if code == b"MENU":
            for name, value in fields:
                if name.endswith("style") and value[1] == 27 and (b"MENU", value[2]) not in found:
                    raise CheckError(f"MENU {rid}: {name.split(',')[0]} names the missing sub-menu {value[2]}")
    # Icons: the family holds PNG drawings of 16, 32 and 64 pixels; the small icon is 16 rows
    # of 16 bits with something drawn.
    icons_dir = os.path.join(source_dir, "icons")
    icon_ids = sorted(int(re.match(r"\d+", n).group(0)) for n in os.listdir(icons_dir) if n.endswith(".svg")) \
        if os.path.isdir(icons_dir) else []
    with open(rsrc, "rb") as f:
        every = {(c, i): d for c, i, _, _, d in read_fork(f.read())}
    for code in (b"icns", b"SICN"):
        extra = sorted(i for c, i in every if c == code and i not in icon_ids)
        if extra:
            raise CheckError(f"{code.decode()} {extra} in the file but no source gives them")
    for rid in icon_ids:
        family, small = every.get((b"icns", rid)), every.get((b"SICN", rid))
        if family is None or small is None:
            raise CheckError(f"icon {rid}: its family or small icon is missing")
        if family[:4] != b"icns" or struct.unpack_from(">I", family, 4)[0] != len(family):
            raise CheckError(f"icns {rid}: bad header")
        at, sizes = 8, []
        while at < len(family):
            code, length = struct.unpack_from(">4sI", family, at)
            png = family[at + 8 : at + length]
            if length < 8 or at + length > len(family) or png[:8] != b"\x89PNG\r\n\x1a\n":
                raise CheckError(f"icns {rid}: element {code!r} is not a PNG within the family")
            sizes.append((code, struct.unpack_from(">II", png, 16)))
            at += length
        if sizes != [(b"icp4", (16, 16)), (b"icp5", (32, 32)), (b"icp6", (64, 64))]:
            raise CheckError(f"icns {rid}: elements {sizes}")
        if len(small) != 32 or not any(small):
            raise CheckError(f"SICN {rid}: not 16 rows of 16 bits with something drawn")
    REQUIRED[b"icns"] = [128, 10010, 10014, 10016, 10018, 951]

    for code, ids in REQUIRED.items():
        missing = [i for i in ids if (code, i) not in every]
        if missing:
            raise CheckError(f"{code.decode()} {missing} missing")
    counts = {}
    for code, _ in found:
        counts[code.decode()] = counts.get(code.decode(), 0) + 1
    print(f"{rsrc}: " + ", ".join(f"{n} {c}" for c, n in sorted(counts.items())) + ", as their sources give them")


if __name__ == "__main__":
    try:
        main()
    except (CheckError, OSError, UnicodeDecodeError, struct.error, KeyError, ValueError, IndexError) as e:
        print(f"resource_layout_check: {e}", file=sys.stderr)
        sys.exit(1)
