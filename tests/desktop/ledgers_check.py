#!/usr/bin/env python3
"""The trial balance's assistant read by a screen-reader client on the desktop's
accessibility bus: its period, journal and account fields by their names, its buttons by
their titles; Return goes on to the opening-balances panel, whose choices are found by
their titles, and Escape gives up."""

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


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "ledgers-assistant") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        for name in ("Début de la période", "Fin de la période", "Code du journal Achats",
                     "Code du journal Divers", "Compte collectif Clients", "Compte collectif Fournisseurs"):
            check(ds.find_named(app, "entry", name) is not None, "the field %s is found by its name" % name)
        for name in ("Suite", "Quitter"):
            check(ds.find_named(app, "push button", name) is not None, "the button %s is found by its name" % name)
        desktop.focus(ds.window_titled(desktop, scenes.pid, "Balance comptable"))
        desktop.xdotool("key", "Return")
        for name in ("Calculés à partir des opérations antérieures à la période",
                     "Lus dans le fichier des à-nouveaux de la période"):
            check(ds.find_named(app, "radio button", name) is not None, "the choice %s is found by its title" % name)
        check(ds.find_named(app, "push button", "Ouvrir le fichier") is not None, "the open button is found")
        # Escape gives up: the assistant closes.
        desktop.xdotool("key", "Escape")
        check(ds.poll(lambda: "Balance comptable" not in desktop.titles(scenes.pid), timeout=15), "Escape closed the assistant")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
