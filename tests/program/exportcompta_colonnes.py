#!/usr/bin/env python3
"""The group's accounting export in the layout of chosen columns, through the program a
person starts, over the sample group made by its own script: the rent is filed under a
new category of the current account, the category numbered from the chart of accounts,
and the purchases and sales written in five columns chosen in the column dialog
(tests/program/exportcompta14.kscript). The file is read back: one line per entry, five
fields each, the rent on its category's account and on the default supplier account,
debits equal to credits; nothing is left beside it."""
import os
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
BIN = os.path.join(BINARY, "program", "kambrio")
SAMPLE = os.path.join(SOURCE, "resources", "sample", "Exemple.kscript")
SCRIPT = os.path.join(SOURCE, "tests", "program", "exportcompta14.kscript")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "program")


def run(args, folder):
    # Settings of its own; the update check asks a closed port of this computer.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=os.path.join(folder, "config"),
               KAMBRIO_WEBSITE="http://127.0.0.1:1/")
    done = subprocess.run([BIN] + args, capture_output=True, text=True, env=env, timeout=240)
    if done.returncode != 0:
        sys.exit("%s: exit %d\n%s\n%s" % (" ".join(args), done.returncode, done.stdout, done.stderr))
    return done


def main():
    if not os.path.exists(BIN):
        sys.exit(BIN + " is missing")
    with tempfile.TemporaryDirectory() as folder:
        group = os.path.join(folder, "g")
        out = os.path.join(BINARY, "script-output", "program-exportcompta14")
        os.makedirs(group)
        os.makedirs(out, exist_ok=True)
        run(["--script", SAMPLE, "--files", group], folder)
        before = set(os.listdir(group))
        run(["--script", SCRIPT, "--files", group, "--out", out, "--goldens", GOLDENS], folder)
        path = os.path.join(group, "ecritures.txt")
        if not os.path.exists(path):
            sys.exit("no entries file was written")
        # Written beside and put in its place: only the file (and its file-type
        # sidecar) is new in the folder.
        added = sorted(set(os.listdir(group)) - before)
        if added != ["._ecritures.txt", "ecritures.txt"]:
            sys.exit("files left beside the export: %s" % added)
        data = open(path, "rb").read()
        # Tab-separated fields, lines ended by a carriage return, text in Mac Roman.
        if b"\n" in data or not data.endswith(b"\r"):
            sys.exit("lines not ended by a carriage return: %r" % data)
        lines = [line.split("\t") for line in data.decode("mac_roman").split("\r")[:-1]]
        if any(len(line) != 5 for line in lines):
            sys.exit("a line without five fields:\n%s" % data.decode("mac_roman"))
        # The column names first, then the rent: its category's account debited, the
        # default supplier account credited, both in the purchases journal.
        expected = [["Date", "Journal", "Compte", "Débit", "Crédit"],
                    ["05/01/24", "AC", "401000", "0,00", "780,00"],
                    ["05/01/24", "AC", "613200", "780,00", "0,00"]]
        if lines != expected:
            sys.exit("unexpected entries:\n%s" % "\n".join("\t".join(line) for line in lines))
        amount = lambda text: float(text.replace(",", "."))  # noqa: E731
        if abs(sum(amount(line[3]) for line in lines[1:]) - sum(amount(line[4]) for line in lines[1:])) > 0.001:
            sys.exit("the entries do not balance")
    print("ok")


if __name__ == "__main__":
    main()
