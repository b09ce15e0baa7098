#!/usr/bin/env python3
"""The program end to end, driven by event scripts: a group with two accounts and their
operations is made and the program quits; a second run finds the data, the automatic
backup writes its dated folder, and switching to groups that fail (one damaged, one whose
conversion is refused) leaves the first group open and announced; small notes typed on
operations are found again by a later run."""
import os
import shutil
import subprocess
import sys
import tempfile

BIN = os.path.join(os.environ.get("KAMBRIO_BINARY_DIR", "build/dev"), "program", "kambrio")

CREATE = """clock 2024-03-01 09:00
answer save "Famille"
menu cmd=1024
wait 10
window "Nouveau groupe de comptes"
answer alert button=2
key Escape
wait 2
do expect-group "Famille"
menu cmd=2
wait 10
window "Nouveau compte"
key Return
key Tab
key Space
key Return
type "Courant"
key Return
wait 10
menu cmd=2
wait 10
window "Nouveau compte"
key Return
key Tab
key Space
key Return
type "Épargne"
key Return
wait 10
do operation "Courant" date=2024-03-01 amount=-12.50 label="Pain"
do operation "Courant" date=2024-03-02 amount=1500 label="Salaire"
do operation "Épargne" date=2024-03-03 amount=200 label="Versement"
do backup-flag "Épargne" off
do backup delay=7
quit
"""

REOPEN = """clock 2024-03-04 10:00
menu cmd=2900
do expect-group "Famille"
do expect-operations "Courant" count=2 balance=1487.50
do expect-operations "Épargne" count=1 balance=200.00
answer open "Abime"
menu cmd=1025
do expect-group "Famille"
expect alert contains "plus récente"
answer cancel
answer open "Ancien"
menu cmd=1025
do expect-group "Famille"
do expect-operations "Courant" count=2
quit
"""

# A note typed and closed on one operation, another left open when the program quits;
# scripts see the open documents as the application's elements; the about window closes
# with its default button.
NOTES = """clock 2024-03-05 10:00
menu cmd=2900
do note "Courant" label="Pain"
window "Pain"
type "Boulangerie du coin"
key w mods=cmd
expect no window "Pain"
do note "Courant" label="Salaire"
window "Salaire"
type "Prime incluse"
do expect-elements Grpe count=1
do expect-elements Cpte count=1 position=1 name="Courant"
do expect-elements docu count=2 position=2 name="Courant"
menu cmd=1
expect window "À propos de Kambrio"
window "À propos de Kambrio"
key Return
wait 2
expect no window "À propos de Kambrio"
quit
"""

NOTES_BACK = """clock 2024-03-06 10:00
menu cmd=2900
do expect-note "Courant" label="Pain" text="Boulangerie du coin"
do expect-note "Courant" label="Salaire" text="Prime incluse"
quit
"""


def run(folder, name, script):
    path = os.path.join(folder, name + ".kscript")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    # The update check at start-up asks a closed port of this computer, never the network.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=os.path.join(folder, "home"),
               KAMBRIO_WEBSITE="http://127.0.0.1:1/")
    done = subprocess.run([BIN, "--script", path], capture_output=True, text=True, env=env, timeout=120)
    if done.returncode != 0:
        sys.exit(f"{name}: exit {done.returncode}\n{done.stdout}\n{done.stderr}")
    return done.stdout


def main():
    if not os.path.exists(BIN):
        sys.exit(f"{BIN} is missing")
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "home"))
        out = run(folder, "create", CREATE)
        assert "Courant : 2 opération(s), solde 1487.50" in out, out

        # A damaged group (its header overwritten) and an older group, both beside it.
        for copy in ("Abime", "Ancien"):
            shutil.copy(os.path.join(folder, "Famille"), os.path.join(folder, copy))
            shutil.copy(os.path.join(folder, "._Famille"), os.path.join(folder, "._" + copy))
        with open(os.path.join(folder, "Abime"), "r+b") as f:
            f.write(b"\xff" * 2048)
        sidecar = os.path.join(folder, "._Ancien")
        with open(sidecar, "rb") as f:
            data = f.read()
        assert b"SOC3" in data
        with open(sidecar, "wb") as f:
            f.write(data.replace(b"SOC3", b"USR3", 1))

        out = run(folder, "reopen", REOPEN)
        assert "Groupe ouvert : Famille" in out, out
        assert "Pain" in out and "Versement" in out, out

        backup = os.path.join(folder, "home", "Sauvegardes Kambrio", "2024-03-04 Famille")
        files = sorted(n for n in os.listdir(backup) if not n.startswith("."))
        assert files == ["2024-03-04 Famille", "Courant"], files

        run(folder, "notes", NOTES)
        run(folder, "notes-back", NOTES_BACK)
    print("ok")


if __name__ == "__main__":
    main()
