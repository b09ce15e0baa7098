"""Reads the golden files of the fixed-width entry layouts (2, 4, 8, 9), of the
one-field-per-line layout 7 and of chart layout 4 column by column, from the layouts' column tables, and
checks each column against the two entries the export test writes: a purchase
(movement 123456, 5 March 2004, journal ACH, piece F12, account 6011 "Achats",
label "Achat", debit 12.30, EUR) and a client's payment (movement 7, 28 December
2004, journal BQ, no piece, account 411 "Clients divers e-acute", a label with a
quote, separators, a TAB and a CR, credit 0.50, FRF). Amounts in the system's form
have the decimal comma of the program's French number settings. The chart holds 411
"Clients" and 4010000001 "Cre-acute-anciers et fournisseurs divers"."""
import os
import sys

GOLDENS = os.path.join(os.environ.get("KAMBRIO_SOURCE_DIR", "."), "tests", "goldens", "accounting")

ACHAT = dict(mvt="123456", year="2004", month="03", day="05", journal="ACH", piece="F12", numero="6011",
             intitule="Achats", libelle="Achat", amount="12.30", system="12,30", digits="000000001230", side="D",
             currency="EUR", euro=True)
REGLEMENT = dict(mvt="7", year="2004", month="12", day="28", journal="BQ", piece="", numero="411",
                 intitule="Clients divers \u00e9", libelle='R\u00e9glement "Durand"; 5,5 net fin',
                 amount="0.50", system="0,50", digits="000000000050", side="C", currency="FRF", euro=False)
ENTRIES = [ACHAT, REGLEMENT]


def records(name, end):
    with open(os.path.join(GOLDENS, name), "rb") as f:
        data = f.read()
    assert data.endswith(end), name
    return data[: -len(end)].split(end)


def check(problems, layout, record, columns, entry):
    """columns: (first column from 1, width, encoding, expected text)."""
    for first, width, encoding, expected in columns:
        got = record[first - 1 : first - 1 + width].decode(encoding)
        if got != expected:
            problems.append("layout %s columns %d-%d: %r, expected %r" % (layout, first, first + width - 1, got, expected))


def main():
    problems = []
    for record, e in zip(records("ecritures-2.txt", b"\r\n"), ENTRIES):
        if len(record) != 138:
            problems.append("layout 2: %d characters" % len(record))
        check(problems, 2, record, [
            (1, 5, "ascii", e["mvt"][-5:].rjust(5)), (6, 2, "ascii", e["journal"][:2].ljust(2)),
            (8, 4, "ascii", e["year"]), (12, 2, "ascii", e["month"]), (14, 2, "ascii", e["day"]),
            (16, 8, "ascii", " " * 8), (24, 12, "ascii", e["piece"].ljust(12)), (36, 11, "ascii", e["numero"].ljust(11)),
            (47, 25, "cp850", e["libelle"][:25].ljust(25)), (72, 13, "ascii", e["amount"].rjust(13)),
            (85, 1, "ascii", e["side"]), (86, 18, "ascii", " " * 18), (104, 34, "cp850", e["intitule"].ljust(34)),
            (138, 1, "ascii", "N" if e["euro"] else "O"),
        ], e)
    for record, e in zip(records("ecritures-4.txt", b"\r"), ENTRIES):
        if len(record) != 111:
            problems.append("layout 4: %d characters" % len(record))
        debit = e["side"] == "D"
        joined = ((e["piece"] + " - ") if e["piece"] else "") + e["libelle"]
        check(problems, 4, record, [
            (1, 2, "ascii", "d " if e["numero"].startswith("6") else "c " if e["numero"].startswith("7") else "dc"),
            (4, 3, "ascii", e["journal"][:3].ljust(3)),
            (8, 8, "ascii", "%s/%s/%s" % (e["day"], e["month"], e["year"][2:])),
            (17, 9, "ascii", e["numero"].ljust(9)), (27, 24, "mac_roman", e["intitule"][:24].ljust(24)),
            (52, 25, "cp1252", joined[:31][:25].ljust(25)), (78, 5, "ascii", e["mvt"][:5].ljust(5)),
            (83, 4, "ascii", " " * 4),
            (87, 12, "ascii", e["system"].rjust(12) if debit else " " * 12),
            (100, 12, "ascii", " " * 12 if debit else e["system"].rjust(12)),
        ], e)
    for record, e in zip(records("ecritures-8.txt", b"\r"), ENTRIES):
        if len(record) != 181:
            problems.append("layout 8: %d characters" % len(record))
        check(problems, 8, record, [
            (1, 1, "ascii", "M"), (2, 8, "ascii", e["numero"].ljust(8, "0")[:8]),
            (10, 2, "ascii", e["journal"].ljust(2) if len(e["journal"]) <= 2 else "  "), (12, 3, "ascii", "000"),
            (15, 6, "ascii", e["day"] + e["month"] + e["year"][2:]), (22, 20, "cp850", e["libelle"][:20].ljust(20)),
            (42, 1, "ascii", e["side"]), (43, 1, "ascii", "+"), (44, 12, "ascii", e["digits"]),
            (56, 8, "ascii", " " * 8), (64, 6, "ascii", "000000"), (75, 5, "ascii", e["piece"][:5].ljust(5)),
            (100, 8, "ascii", e["piece"].ljust(8)), (108, 3, "ascii", e["currency"]),
            (111, 3, "ascii", e["journal"][:3].ljust(3)), (117, 30, "cp850", e["libelle"][:30].ljust(30)),
            (149, 8, "ascii", e["piece"].ljust(8)), (157, 25, "ascii", " " * 25),
        ], e)
    for record, e in zip(records("ecritures-9.txt", b"\r\n"), ENTRIES):
        if len(record) != 67:
            problems.append("layout 9: %d characters" % len(record))
        joined = ((e["piece"] + " - ") if e["piece"] else "") + e["libelle"]
        check(problems, 9, record, [
            (1, 2, "ascii", "E "), (3, 2, "ascii", e["year"][2:]), (5, 2, "ascii", e["month"]),
            (7, 3, "ascii", e["journal"][:3].ljust(3)), (10, 2, "ascii", e["day"]),
            (13, 8, "ascii", e["numero"].ljust(8, "0")[:8]), (21, 11, "ascii", " " * 11),
            (32, 23, "cp850", joined[:31][:23].ljust(23)), (55, 1, "ascii", e["side"]), (56, 12, "ascii", e["digits"]),
        ], e)
    lines = records("ecritures-7.txt", b"\r")
    if lines[0] != b"#VER 2" or len(lines) != 33:
        problems.append("layout 7: %r" % lines[:2])
    for n, e in enumerate(ENTRIES):
        got = [line.decode("mac_roman") for line in lines[1 + 16 * n : 17 + 16 * n]]
        expected = ["#ECG", e["journal"], "%s/%s/%s" % (e["day"], e["month"], e["year"][2:]), e["piece"], e["numero"],
                    "", e["libelle"], "", "0", e["system"], "0" if e["side"] == "D" else "1", "", "", "", "0", "0"]
        if got != expected:
            problems.append("layout 7: %r, expected %r" % (got, expected))
    chart = [("411", "Clients"), ("4010000001", "Cr\u00e9anciers et fournisseurs divers")]
    records4 = records("plan-4.txt", b"\r\n")
    if len(records4) != len(chart):
        problems.append("chart layout 4: %d records" % len(records4))
    for record, (numero, intitule) in zip(records4, chart):
        if len(record) != 35:
            problems.append("chart layout 4: %d characters" % len(record))
        check(problems, "chart 4", record, [
            (1, 2, "ascii", "P "), (3, 8, "ascii", numero.ljust(8, "0")[:8]), (11, 1, "ascii", " "),
            (12, 24, "cp850", intitule[:24].ljust(24)),
        ], None)
    print("\n".join(problems) or "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
