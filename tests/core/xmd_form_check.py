#!/usr/bin/env python3
"""Reads the XMD golden files with a reader of its own, written from the format's rules
rather than from the program's code: one tag a line, nesting by tabs, a header, values
with <CR>, <LF> and <TAB> escapes (any other "<" is text), lists that start with their
COUNT. Every golden must read whole, and a few values of the account golden must be
where a person would look for them, so that a table that swaps two fields in both the
writer and the reader still shows.

Without arguments it reads the goldens of tests/fixtures; given files, it reads those
(for instance golden-output/xmd/compte-small.xmd after an update)."""
import glob
import os
import sys


class XmdError(Exception):
    pass


class Section:
    def __init__(self, name):
        self.name = name
        self.children = []  # Sections, or (name, value) pairs

    def values(self):
        return {c[0]: c[1] for c in self.children if isinstance(c, tuple)}

    def sections(self, name=None):
        return [c for c in self.children if isinstance(c, Section) and (name is None or c.name == name)]

    def section(self, name):
        found = self.sections(name)
        if len(found) != 1:
            raise XmdError("%s: %d sections %r" % (self.name, len(found), name))
        return found[0]


ESCAPES = {"<CR>": "\r", "<LF>": "\n", "<TAB>": "\t"}


def parse_value(name, text, windows):
    closing = "</" + name + ">"
    out = []
    i = 0
    while i < len(text):
        if text[i] != "<":
            out.append(text[i])
            i += 1
            continue
        if text[i:] == closing:
            value = "".join(out)
            # Windows text ends its lines with CR LF; the program's own end is CR.
            return value.replace("\r\n", "\r") if windows else value
        for escape, char in ESCAPES.items():
            if text.startswith(escape, i):
                out.append(char)
                i += len(escape)
                break
        else:
            out.append("<")
            i += 1
    raise XmdError("value of %r has no closing tag" % name)


def read(data):
    """The file's root section; raises XmdError when it breaks a rule."""
    windows = b"<CHARSET>WIN</CHARSET>" in data
    text = data.decode("cp1252" if windows else "mac_roman")
    lines = text.split("\r")
    if lines and lines[-1] in ("", "\n"):
        lines.pop()
    stack = []
    root = None
    for number, line in enumerate(lines, 1):
        if line.startswith("\n"):
            if not windows:
                raise XmdError("line %d: an LF in a Mac file" % number)
            line = line[1:]
        elif windows and number > 1:
            raise XmdError("line %d: a Windows line without its LF" % number)
        depth = len(line) - len(line.lstrip("\t"))
        line = line[depth:]
        if not line.startswith("<") or ">" not in line:
            raise XmdError("line %d: not a tag: %r" % (number, line))
        end = line.index(">")
        tag, rest = line[1:end], line[end + 1:]
        if root is not None and not stack:
            raise XmdError("line %d: past the end of the file" % number)
        if rest == "":
            if tag.startswith("/"):
                if not stack or stack[-1].name != tag[1:] or depth != len(stack) - 1:
                    raise XmdError("line %d: %r closes nothing open at that depth" % (number, tag))
                stack.pop()
            else:
                if depth != len(stack):
                    raise XmdError("line %d: section %r at depth %d, expected %d" % (number, tag, depth, len(stack)))
                section = Section(tag)
                if stack:
                    stack[-1].children.append(section)
                else:
                    root = section
                stack.append(section)
        else:
            if tag.startswith("/") or not stack or depth != len(stack):
                raise XmdError("line %d: value %r out of place" % (number, tag))
            stack[-1].children.append((tag, parse_value(tag, rest, windows)))
    if root is None or stack:
        raise XmdError("the file ends inside %r" % (stack[-1].name if stack else "nothing"))
    return root


def check_structure(root):
    if root.name != "XMD":
        raise XmdError("the file is no XMD section")
    header = root.children[0] if root.children else None
    if not isinstance(header, Section) or header.name != "HEADER":
        raise XmdError("the header does not come first")
    values = header.values()
    if values.get("VERSION") != "1" or values.get("CHARSET") not in ("MAC", "WIN"):
        raise XmdError("header %r" % values)
    for key in ("CREATOR", "CONTENT_TYPE", "CONTENT_VERS", "DATE"):
        if key not in values:
            raise XmdError("the header lacks %s" % key)

    def walk(section):
        first = section.children[0] if section.children else None
        if isinstance(first, tuple) and first[0] == "COUNT":
            items = len(section.children) - 1
            if not first[1].isdigit() or int(first[1]) != items:
                raise XmdError("%s: COUNT %s for %d items" % (section.name, first[1], items))
            if any(isinstance(c, tuple) and c[0] == "COUNT" for c in section.children[1:]):
                raise XmdError("%s: a second COUNT" % section.name)
        for resource in section.sections("RESOURCE"):
            first = resource.children[0] if resource.children else None
            if not (isinstance(first, tuple) and first[0] == "ID" and first[1].lstrip("-").isdigit()):
                raise XmdError("%s: a record without its ID first" % section.name)
        for child in section.sections():
            walk(child)

    walk(root)


def expect(what, got, wanted):
    if got != wanted:
        raise XmdError("%s: %r, expected %r" % (what, got, wanted))


def check_account(root):
    compte = root.section("COMPTE")
    v = compte.values()
    expect("account name", v.get("NOM"), "Compte courant")
    expect("password flag", v.get("MOTDEPASSE"), "NO")
    expect("currency", v.get("DEVISE"), "EUR ")
    expect("carried forward, committed", v.get("REPORT_ENGAGE"), "12,50")
    expect("carried forward, reconciled", v.get("REPORT_POINTE"), "1000,00")
    expect("holder's name", v.get("ADRESSE_NOM"), "Dupont")
    expect("holder's first name", v.get("ADRESSE_PRENOM"), "Marie")
    expect("holder's address", v.get("ADRESSE_ADRESSE1"), "12 rue <des> Lilas")
    expect("holder's town", v.get("ADRESSE_VILLE"), "Lyon")
    expect("bank", v.get("BANQUE_NOM"), "Banque du Rhone")
    expect("lock date", v.get("DATE_VERROUILLAGE"), "31/12/23")
    names = [r.section("DATA").values().get("Nom") for r in compte.section("CATE").sections("RESOURCE")]
    expect("categories", names, ["Courses", "Salaire"])
    note = compte.section("NOTES").section("RESOURCE")
    expect("account note", "".join(t for n, t in note.section("NOTE").children if n == "TEXT"),
           "a" * 200 + "b" + "a" * 249)
    operations = compte.section("OPERATIONS").sections("OPERATION")
    labels = [(o.section("DATA").values()["Libell\u00e9"], o.section("DATA").values()["Montant"]) for o in operations]
    expect("operations", labels, [("Hypermarche", "-84,20"), ("Paie de mars", "2100,00")])
    expect("note of the pay", operations[1].section("NOTE").values().get("TEXT"), "Prime\rincluse")
    lines = operations[0].section("SOUSOPS").sections("SOUSOP")
    expect("split lines", [l.section("DATA").values()["Libell\u00e9"] for l in lines], ["Alimentation", "Maison"])
    expect("note of a split line", lines[1].section("NOTE").values().get("TEXT"), "Table\tet chaises")


def strip_header(root):
    return [c for c in root.children if not (isinstance(c, Section) and c.name == "HEADER")]


def same_tree(a, b):
    if isinstance(a, tuple) or isinstance(b, tuple):
        return a == b
    return a.name == b.name and len(a.children) == len(b.children) and all(
        same_tree(x, y) for x, y in zip(a.children, b.children))


def main():
    source = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
    fixtures = os.path.join(source, "tests", "fixtures")
    paths = sys.argv[1:] or sorted(glob.glob(os.path.join(fixtures, "xmd", "*.xmd")) +
                                   glob.glob(os.path.join(fixtures, "proptables", "*.xmd")))
    if not paths:
        print("FAIL: no XMD files")
        return 1
    trees = {}
    for path in paths:
        try:
            with open(path, "rb") as f:
                root = read(f.read())
            check_structure(root)
            if os.path.basename(path) == "compte-small.xmd":
                check_account(root)
        except (XmdError, KeyError, IndexError) as e:
            print("FAIL: %s: %s" % (path, e))
            return 1
        trees[os.path.basename(path)] = root
    # The Windows form says the same as the Mac form.
    for mac, win in (("records_mac.xmd", "records_win.xmd"), ("set_mac.xmd", "set_win.xmd")):
        if mac in trees and win in trees:
            a, b = strip_header(trees[mac]), strip_header(trees[win])
            if len(a) != len(b) or not all(same_tree(x, y) for x, y in zip(a, b)):
                print("FAIL: %s and %s differ" % (mac, win))
                return 1
    print("read %d XMD files" % len(paths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
