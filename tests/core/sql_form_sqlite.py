"""Runs the SQL texts of the golden files in sqlite3: the CREATE TABLE statement must
create the table it describes, and hostile values in the INSERT texts must stay
values (one row each, nothing else dropped or added). The split-line table, whose
property table leaves indexes undefined, must create and take its row too; so must
the operations' table with its rows of values, and the categories' table with its
INSERT statements.

The statements are MySQL; sqlite3 lacks the key lines and spells the
auto-increment column its own way; those are translated first. sqlite3 keeps backslash escapes as they are, so
those rows are checked for their count only.
"""
import os
import re
import sqlite3
import sys

FIXTURES = os.path.join(os.environ["KAMBRIO_SOURCE_DIR"], "tests", "fixtures", "sql")


PROPTABLES = os.path.join(os.environ["KAMBRIO_SOURCE_DIR"], "tests", "fixtures", "proptables")


def read(name, folder=FIXTURES):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read().decode("mac_roman").replace("\r", "\n")


def to_sqlite(create):
    lines = [l for l in create.split("\n") if not re.match(r"\s*(UNIQUE )?KEY ", l)]
    text = "\n".join(lines)
    text = text.replace("int(11) NOT NULL auto_increment", "INTEGER PRIMARY KEY AUTOINCREMENT")
    text = re.sub(r" AUTO_INCREMENT=\d+", "", text)
    return re.sub(r",\s*\n\)", "\n)", text)


def main():
    db = sqlite3.connect(":memory:")
    db.execute("CREATE TABLE canary (x int)")
    db.executescript(to_sqlite(read("create_table.sql")))
    columns = [row[1] for row in db.execute("PRAGMA table_info(operations)")]
    expected_columns = ["id", "Pointe", "Lettre", "Code", "Couleur", "Date", "Genre", "Nombre",
                        "Montant", "Libelle", "Reference", "Petit", "Fichier"]
    assert columns == expected_columns, columns

    inserts = [s for s in read("insert_rows.sql").split("\n") if s]
    for statement in inserts:
        # One complete statement each: sqlite3 refuses more than one here.
        db.execute(statement)
    rows = [r[0] for r in db.execute("SELECT Libelle FROM operations ORDER BY rowid")]
    assert len(rows) == len(inserts) == 6, rows
    assert rows[:4] == ["O'Brien", "x'); DROP TABLE canary; --", 'a"b`c', "Café"], rows
    assert db.execute("SELECT count(*) FROM canary").fetchone() == (0,)

    text = read("split_lines.sql", PROPTABLES)
    create, insert = text[: text.index("INSERT")], text[text.index("INSERT"):].strip()
    db.executescript(to_sqlite(create))
    # sqlite3 takes a column without a type; MySQL does not, so each must have one.
    info = [(row[1], row[2]) for row in db.execute("PRAGMA table_info(split_lines)")]
    assert len(info) > 1 and all(name and kind for name, kind in info), info
    db.execute(insert)
    assert db.execute("SELECT Libelle, Montant FROM split_lines").fetchall() == [("Charges", "-600,00")]

    # The operations' golden: its table, then one row of values per operation and one
    # for a split line, each in its table's column order.
    text = read("operations.sql", PROPTABLES)
    statements = [l for l in text.split("\n") if l.strip()]
    rows = [l for l in statements if l.startswith("(")]
    create = "\n".join(l for l in statements if not l.startswith("("))
    db.executescript(to_sqlite(create))
    op_columns = [row[1] for row in db.execute("PRAGMA table_info(operations)")][1:]
    split_columns = [row[1] for row in db.execute("PRAGMA table_info(split_lines)")][1:]
    assert len(rows) == 3, rows
    for row, (table, columns) in zip(rows, [("operations", op_columns)] * 2 + [("split_lines", split_columns)]):
        db.execute("INSERT INTO %s (%s) VALUES %s" % (table, ", ".join('"%s"' % c for c in columns), row.rstrip(";")))
    got = db.execute("SELECT Date, Libelle, No_de_piece, Tiers, Statut, Montant, No_de_cheque, Ventilations "
                     "FROM operations ORDER BY id").fetchall()
    assert got == [("05/03/26", "Loyer de mars", "F-2026-001", "Dupont & Fils", "Point\u00e9e", "-650,50", "", 1),
                   ("28/03/26", "Salaire <mars> & prime 'x'", "", "", "Pr\u00e9vue", "2100,00", "0001234", 0)], got
    assert db.execute("SELECT count(*) FROM split_lines").fetchone() == (2,)

    # The categories' golden: whole INSERT statements, a quote and an ampersand among
    # the names.
    text = read("categories.sql", PROPTABLES)
    create, inserts = text[: text.index("INSERT")], [l for l in text[text.index("INSERT"):].split("\n") if l]
    db.executescript(to_sqlite(create))
    for statement in inserts:
        db.execute(statement)
    got = db.execute('SELECT Nom, Type, Objectif, Numero_de_compte, "Hors_export_tiers" FROM categories').fetchall()
    assert got == [("Alimentation", 1, "-450,50", "606100", "Non"), ("Salaire", 2, "2100,00", "641000", "Oui"),
                   ("Caf\u00e9 & th\u00e9 'bio'", 1, "0,00", "", "Non")], got
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
