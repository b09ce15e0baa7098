#!/usr/bin/env python3
"""The group's settings dialog read by a screen-reader client on the desktop's
accessibility bus: the dialog by its title, its fields by their labels, its buttons by
their titles; Control-Tab turns to the identity, the invoicing and the synchronisation
tabs, whose fields are then found by name."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402,F401

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "groupprefs-dialog") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        for name in ("Nombre de décimales par défaut", "Nombre de décimales pour les montants d'analyse",
                     "Nombre de décimales pour les quantités de titres", "Date de fin d'exercice"):
            check(ds.find_named(app, "entry", name) is not None, "the field %s is found by its name" % name)
        for name in ("OK", "Annuler", "Par défaut", "Mot de passe"):
            check(ds.find_named(app, "push button", name) is not None, "the button %s is found by its name" % name)
        check(ds.find_named(app, "check box", "Séparateur de milliers") is not None, "the check box is found by its name")
        desktop.focus(ds.window_titled(desktop, scenes.pid, "Préférences d’Exemple"))
        desktop.xdotool("key", "ctrl+Tab")
        for name in ("Nom", "Prénom", "Société", "Code APE"):
            check(ds.find_named(app, "entry", name) is not None, "the identity's field %s is found by its name" % name)
        # The invoicing tab, then the synchronisation tab five pages on.
        desktop.xdotool("key", "ctrl+Tab")
        for name in ("Prochain devis", "Format n° facture", "Libellé 1"):
            check(ds.find_named(app, "entry", name) is not None, "the invoicing field %s is found by its name" % name)
        for _ in range(5):
            desktop.xdotool("key", "ctrl+Tab")
        for name in ("Numéro du poste", "Code du compteur en ligne", "Nom du poste distant"):
            check(ds.find_named(app, "entry", name) is not None, "the synchronisation field %s is found by its name" % name)
        check(ds.find_named(app, "check box", "Activer la synchronisation des devis / BL / factures avec d'autres postes")
              is not None, "the synchronisation switch is found by its name")
        # Escape closes the dialog from the keyboard.
        desktop.xdotool("key", "Escape")
        check(ds.poll(lambda: "Préférences d’Exemple" not in desktop.titles(scenes.pid), timeout=15), "Escape closed the dialog")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
