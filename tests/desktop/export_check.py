#!/usr/bin/env python3
"""Opérations › Échanges › Exporter… on the desktop, as a person does it: in the sample
group's Compte courant, the columns dialog taken with Return and the save chooser answered
with a typed path and Return. The file is read here as the system's other programs read a
text file: UTF-8 throughout, lines ended by LF alone, the accented column titles as they
show. Taken back through Importer…, it brings the account's operations in a second time."""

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
checks = ds.Checks()


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True, size="1600x1000x24") as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    exported = os.path.join(work, "operations.txt")
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
    status = None
    try:
        main = ds.window_titled(desktop, program.pid, "Kambrio")
        register = ds.open_first_account(desktop, program)
        app = ds.application(program.pid)

        def command(item):
            """Opérations › Échanges › item, pressed on the bus."""
            return ds.press_menu_path(app, checks, "Opérations", "Échanges", item)

        def columns_dialog(title):
            """The columns dialog, taken as it comes with Return."""
            dialog = desktop.wait_for(lambda: desktop.titled(program.pid, title), what="the dialog " + title,
                                      timeout=30)[0]
            desktop.focus(dialog)
            desktop.settled_pixels(dialog, "the dialog " + title)
            desktop.xdotool("key", "Return")
            return checks.check(ds.poll(lambda: dialog not in desktop.windows(program.pid), timeout=10),
                                "Return takes the dialog " + title)

        if command("Exporter…") and columns_dialog("Exportation des opérations"):
            ds.answer_file_chooser(desktop, program.pid, checks, "Exporter les lignes sous", exported, save=True)
        ds.poll(lambda: os.path.exists(exported), timeout=20)
        raw = open(exported, "rb").read() if os.path.exists(exported) else b""
        checks.check(b"\r" not in raw, "the export's lines end with LF alone")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            text = ""
            checks.check(False, "the export reads as UTF-8 (%s)" % error)
        lines = text.split("\n")
        titles = lines[0].split("\t") if lines else []
        checks.check("Libellé" in titles and "Catégorie" in titles,
                     "the column titles read with their accents: %r" % titles[:6])
        # The titles, the sample account's five operations, and the last line's end.
        checks.check(len(lines) == 7 and lines[-1] == "", "a line a operation, %d lines" % len(lines))

        # Taken back, its operations come in once more.
        desktop.focus(register)
        if command("Importer…") and ds.answer_file_chooser(desktop, program.pid, checks, "Importer des opérations",
                                                           exported):
            columns_dialog("Importer")
        status = ds.quit_from_strip(desktop, main, program)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
    checks.check(status == 0, "the program ended with status %s" % status)
    look = subprocess.run([ds.PROGRAM, "--headless", group], env=dict(env, DISPLAY=""), capture_output=True,
                          text=True, timeout=120)
    print(look.stdout)
    checks.check("Compte courant : 10 opération(s)" in look.stdout, "the exported operations came back in")
    checks.check(look.stdout.count("Électricité") == 2, "their accented labels came back as they were")
checks.finish()
