#!/usr/bin/env python3
"""A transfer made on the desktop by keyboard alone: in the sample group, Compte courant's
new-operation form takes a label and 100,00 (an expense), Tab reaches "Virement", Space
opens the chooser of the target account and Return takes "Livret A". The group opens on
its accounts list, whose monthly summary has opened every account of the group behind, so
Livret A is open: Return records the operation and the question whether to make the other
side in Livret A is answered Oui. Livret A, then shown from the documents pane, holds it.
After quitting, a look at the group finds the operation in both accounts, the balances
moved by 100,00. (The road through a closed account, its event waiting for the next
opening, is the account tests' and the opening-events dialog's.)"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")

LABEL = "Epargne du mois"


def answer_new_window(desktop, program, known, key, what):
    """The window that came since known (a question, a chooser), given the keyboard and
    answered with key; waits until it has gone."""
    window = desktop.new_window(program.pid, known, what=what, timeout=30)
    desktop.settled_pixels(window, what)
    desktop.focus(window)
    desktop.xdotool("key", key)
    desktop.wait_for(lambda: window not in desktop.windows(program.pid), what=what + " to close")


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    try:
        main = ds.window_titled(desktop, program.pid, "Kambrio")
        register = ds.open_first_account(desktop, program)
        # Label, then the amount, then seven fields on to the transfer box.
        dialog = ds.new_operation_typed(desktop, program, register, LABEL, "100,00")
        desktop.xdotool("key", *(["Tab"] * 7))
        desktop.settled_pixels(dialog, "the form typed in")
        known = set(desktop.windows(program.pid))
        desktop.xdotool("key", "space")
        answer_new_window(desktop, program, known, "Return", "the chooser of the transfer's account")
        desktop.focus(dialog)
        known = set(desktop.windows(program.pid))
        desktop.xdotool("key", "Return")
        answer_new_window(desktop, program, known, "Return", "the question on the other side")
        # The next blank form, once drawn, is declined.
        desktop.settled_pixels(ds.window_titled(desktop, program.pid, "Nouvelle opération"), "the next blank form")
        ds.decline_blank_forms(desktop, program)
        # Livret A, the next row of the documents pane.
        desktop.focus(main)
        desktop.xdotool("key", "Down")
        ds.window_titled(desktop, program.pid, "Kambrio - Livret A", timeout=30)
        status = ds.quit_from_strip(desktop, main, program)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    said = errors.read()
    print(said)
    if "[question 353/31]" not in said:
        sys.exit("the other side was not offered in the open Livret A")
    if status != 0:
        sys.exit("the program ended with status %d" % status)
    look = subprocess.run([ds.PROGRAM, "--headless", group], env=dict(env, DISPLAY=""), capture_output=True,
                          text=True, timeout=120)
    print(look.stdout)
    wanted = ["Compte courant : 6 opération(s), solde 1012.75", "Livret A : 3 opération(s), solde 3250.00"]
    missing = [w for w in wanted if w not in look.stdout]
    if missing or look.stdout.count(LABEL) != 2:
        sys.exit("the transfer is not in both accounts: " + "; ".join(missing))
print("ok")
