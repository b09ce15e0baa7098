#!/usr/bin/env python3
"""Bank files taken through Opérations › Échanges › Importer… on the desktop, as a new user
does it: in the sample group's Compte courant, the desktop's file chooser answered with a
typed path and Return. A QIF file becomes the register's operations; OFX 1, OFX 2 and
CFONB statements are said, in French, to be read in « Données bancaires… », which comes up
with the file's lines; a damaged statement is refused with its reason. After quitting, a
look at the group finds the QIF's operations in the account, and the bank data's window
listed each statement's lines."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")
FILES = os.path.join(ds.SOURCE, "tests", "fixtures", "import", "registre")
checks = ds.Checks()


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True, size="1600x1000x24") as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
    status = None
    try:
        main = ds.window_titled(desktop, program.pid, "Kambrio")
        register = ds.open_first_account(desktop, program)
        app = ds.application(program.pid)

        def import_file(name):
            """Opérations › Échanges › Importer… from the bus; the chooser answered with the
            file's path typed and Return, as a person does."""
            return (ds.press_menu_path(app, checks, "Opérations", "Échanges", "Importer…")
                    and ds.answer_file_chooser(desktop, program.pid, checks, "Importer des opérations",
                                               os.path.join(FILES, name)))

        def alert_says(text):
            """The alert that came, read on the bus and ended with Return; its text."""
            alert = ds.poll(lambda: next((n for n in ds.descendants(app) if n.getRoleName() == "alert"
                                          and ds.showing(n)), None), timeout=20, interval=0.3)
            said = alert.name if alert is not None else ""
            checks.check(text in said, "the alert says " + repr(text) + ": " + repr(said))
            window = desktop.wait_for(lambda: desktop.titled(program.pid, "Attention"), what="the alert")[0]
            desktop.focus(window)
            desktop.xdotool("key", "Return")
            desktop.wait_for(lambda: window not in desktop.windows(program.pid), what="the alert to close")

        def bank_lines():
            frame = ds.find_named(app, "frame", "Données bancaires de Compte courant", timeout=30, shown=True)
            if frame is None:
                return None
            table = ds.poll(lambda: next((n for n in ds.descendants(frame) if n.getRoleName() == "table"), None),
                            timeout=10)
            return table.childCount if table is not None else None

        # QIF: the register's operations.
        import_file("releve.qif")
        # Each statement loads into the bank data, which comes up with its lines: the three
        # follow each other in time, so each adds all its lines.
        for name, format, lines in (("releve-ofx1.ofx", "OFX", 5), ("releve-ofx2.ofx", "OFX", 10),
                                    ("releve-cfonb.csv", "CFONB", 14)):
            desktop.focus(register)
            if not import_file(name):
                break
            alert_says("Les relevés %s se lisent dans « Données bancaires… »" % format)
            counted = ds.poll(bank_lines, until=lambda n: n == lines, timeout=20)
            checks.check(counted == lines, "the bank data lists %d lines after %s (%s)" % (lines, name, counted))
        desktop.focus(register)
        if import_file("releve-abime.ofx"):
            alert_says("Une date ne peut pas être lue. (ligne 17 du fichier)")
        checks.check(bank_lines() == 14, "the damaged statement adds nothing")
        status = ds.quit_from_strip(desktop, main, program)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
    checks.check(status == 0, "the program ended with status %s" % status)
    look = subprocess.run([ds.PROGRAM, "--headless", group], env=dict(env, DISPLAY=""), capture_output=True,
                          text=True, timeout=120)
    print(look.stdout)
    # The sample's five operations and the QIF's five (1244,15).
    checks.check("Compte courant : 10 opération(s), solde 2356.90" in look.stdout,
                 "the QIF's operations are in the account")
checks.finish()
