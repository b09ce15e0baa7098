"""Reads the delimited entry files that the accounting export test writes (entries,
and receipts-and-expenses lines in layouts 12 and 13) with
Python's csv module, in each layout's dialect and character set, and checks each
record's field count and its text fields against the texts the entries were made of.

Usage: delimited_reader.py FOLDER. FOLDER holds texts.txt (per entry, the label and
the piece as hexadecimal Mac Roman bytes, tab-separated) and layout-N.txt per layout.
Prints "ok" or the first difference of each layout.
"""
import csv
import io
import sys


def clean(text):
    return text.replace("\t", " ").replace("\r", " ").replace("\n", " ")


def piece_and_label(piece, label):
    joined = (piece[:31] + " - " if piece else "") + label
    return joined[:31]


MAC, WIN = "mac_roman", "cp1252"

# layout: (delimiter, quoted, title lines, field count, expected fields by index with
# the character set each is written in)
LAYOUTS = {
    1: ("\t", False, 0, 13, lambda l, p: {5: (l[:32], MAC), 9: (p, MAC)}),
    3: (",", True, 0, 12, lambda l, p: {5: (l[:38], WIN), 6: (p[:8], MAC)}),
    5: (";", True, 0, 7, lambda l, p: {6: (l, WIN)}),
    6: (";", True, 0, 17, lambda l, p: {10: (p, MAC), 11: (l, WIN)}),
    10: ("\t", False, 1, 8, lambda l, p: {3: (p, MAC), 4: (l[:40], MAC)}),
    11: (";", False, 0, 8, lambda l, p: {3: (piece_and_label(p, l)[:16].replace(";", " ").ljust(16), WIN)}),
    12: ("\t", False, 1, 15, lambda l, p: {3: (l, MAC), 5: (p, MAC)}),
    13: ("\t", False, 0, 19, lambda l, p: {4: (l[:32], WIN), 14: (p[:12], MAC)}),
    14: ("\t", False, 1, 2, lambda l, p: {0: (l, MAC), 1: (p, MAC)}),
    15: ("\t", False, 1, 2, lambda l, p: {0: (l, WIN), 1: (p, WIN)}),
}


def main(folder):
    texts = []
    with open(folder + "/texts.txt", encoding="ascii") as f:
        for line in f:
            label, piece = line.rstrip("\n").split("\t")
            texts.append((clean(bytes.fromhex(label).decode("mac_roman")),
                          clean(bytes.fromhex(piece).decode("mac_roman"))))
    problems = []
    for layout, (delimiter, quoted, titles, count, expected) in LAYOUTS.items():
        # Fields of one record may be in different character sets: the bytes are split
        # first (separators and quotes are the same in all), each field decoded after.
        with open("%s/layout-%d.txt" % (folder, layout), encoding="latin-1", newline="") as f:
            data = f.read()
        reader = csv.reader(io.StringIO(data, newline=""), delimiter=delimiter,
                            quoting=csv.QUOTE_MINIMAL if quoted else csv.QUOTE_NONE, strict=True)
        rows = list(reader)[titles:]
        if len(rows) != len(texts):
            problems.append("layout %d: %d records for %d entries" % (layout, len(rows), len(texts)))
            continue
        for n, (row, (label, piece)) in enumerate(zip(rows, texts)):
            if len(row) != count:
                problems.append("layout %d record %d: %d fields %r" % (layout, n + 1, len(row), row))
                break
            wrong = {}
            for i, (text, encoding) in expected(label, piece).items():
                read = row[i].encode("latin-1").decode(encoding)
                if read != text:
                    wrong[i] = (read, text)
            if wrong:
                problems.append("layout %d record %d: read, expected %r" % (layout, n + 1, wrong))
                break
    print("\n".join(problems) if problems else "ok")


if __name__ == "__main__":
    main(sys.argv[1])
