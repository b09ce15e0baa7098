#!/usr/bin/env python3
"""The register reached on the desktop by keyboard alone: the program opens the sample
group given on its command line; Tab reaches the documents pane and Down the group's
first account, whose operations list comes up in the main window; control-Return opens
a new operation,
typed (label, then the amount four fields on) and recorded with Return, the next blank
form declined with Escape; the program quits from its menu strip, and a look at the
group afterwards finds the operation and the balance that follows. Run in the C locale:
the amount is typed with a comma, as the program's own French format reads it."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    try:
        main = ds.window_titled(desktop, program.pid, "Kambrio")
        register = ds.open_first_account(desktop, program)
        dialog = ds.new_operation_typed(desktop, program, register, "Boulangerie", "4,20")
        typed = desktop.settled_pixels(dialog, "the form typed in")
        desktop.xdotool("key", "Return")
        # Recorded, the same window shows the next blank form, which is declined.
        desktop.wait_for(lambda: desktop.pixels(dialog) not in (b"", typed), what="the next blank form")
        desktop.settled_pixels(dialog, "the next blank form")
        ds.decline_blank_forms(desktop, program)
        # Quitter, from the strip's application menu.
        status = ds.quit_from_strip(desktop, main, program)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
    if status != 0:
        sys.exit("the program ended with status %d" % status)
    look = subprocess.run([ds.PROGRAM, "--headless", group], env=dict(env, DISPLAY=""), capture_output=True,
                          text=True, timeout=120)
    print(look.stdout)
    if "Compte courant : 6 opération(s), solde 1108.55" not in look.stdout or "Boulangerie" not in look.stdout:
        sys.exit("the operation typed on the desktop is not in the account")
print("ok")
