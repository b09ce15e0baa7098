"""Runs the SQL texts of the golden files in sqlite3: the CREATE TABLE statement must
create the table it describes, and hostile values in the INSERT texts must stay
values (one row each, nothing else dropped or added). The split-line table, whose
property table leaves indexes undefined, must create and take its row too.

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
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
