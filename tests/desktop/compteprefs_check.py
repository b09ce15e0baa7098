#!/usr/bin/env python3
"""An account's settings dialog on the desktop, from the keyboard and read by a
screen-reader client on the accessibility bus: the fields of the account panel by their
labels, the RIB's status; Control-Tab turns to the bank, whose contact's fields are then
found by name; Escape closes the dialog."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402,F401

failures = []
TITLE = "Préférences de Compte courant"


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "compteprefs-dialog") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        for name in ("Report Pointé", "Date de verrouillage", "Numéro d'émetteur", "Établissement", "Guichet",
                     "Numéro de compte", "Clé RIB", "IBAN", "BIC"):
            check(ds.find_named(app, "entry", name) is not None, "the field %s is found by its name" % name)
        for name in ("OK", "Annuler", "Par défaut", "Mot de passe...", "Copier RIB"):
            check(ds.find_named(app, "push button", name) is not None, "the button %s is found by its name" % name)
        check(ds.find_named(app, "check box", "Protéger le compte par mot de passe") is not None,
              "the password's check box is found by its name")
        desktop.focus(ds.window_titled(desktop, scenes.pid, TITLE))
        desktop.xdotool("key", "ctrl+Tab")
        for name in ("Banque", "Adresse", "Horaires", "Fonction", "Téléphone"):
            check(ds.find_named(app, "entry", name) is not None, "the bank's field %s is found by its name" % name)
        desktop.xdotool("key", "Escape")
        check(ds.poll(lambda: TITLE not in desktop.titles(scenes.pid), timeout=15), "Escape closed the dialog")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
