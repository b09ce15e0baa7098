#!/usr/bin/env python3
"""An account's settings dialog on the desktop, from the keyboard and read by a
screen-reader client on the accessibility bus: the fields of the account panel by their
labels, the RIB's status; the tab strip is a page tab list whose six tabs are read by
name, and Control with Page Down and Page Up turns them; Tab goes through the account
panel's fields in reading order; Control-Tab turns to the bank, whose contact's fields are
then found by name; Escape closes the dialog."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402,F401

failures = []
TITLE = "Préférences de Compte courant"
TABS = ["Compte", "Banque", "Identité", "Liste", "Relevé Internet", "Echéancier"]
# The text fields of the account panel as they read, line by line, from the first one,
# which has the keyboard when the dialog opens (the check boxes between them come too).
FIELD_ORDER = ["Report Pointé", "Report Engagé", "Report Prévu", "Date de verrouillage", "Numéro d'émetteur",
               "Établissement", "Guichet", "Numéro de compte", "Clé RIB", "IBAN", "BIC"]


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
        # The strip and its tabs, the chosen one read as selected.
        strip = ds.find_named(app, "page tab list", "Compte")
        tabs = [strip.getChildAtIndex(i) for i in range(strip.childCount)] if strip is not None else []
        names = [t.name for t in tabs if t is not None and t.getRoleName() == "page tab"]
        check(names == TABS, "the strip's page tabs read %r" % names)

        def selected():
            for tab in tabs:
                try:
                    if tab.getRoleName() == "page tab" and tab.getState().contains(pyatspi.STATE_SELECTED):
                        return tab.name
                except Exception:
                    pass
            return None

        check(selected() == "Compte", "the account's tab is the one selected")
        window = ds.window_titled(desktop, scenes.pid, TITLE)
        desktop.focus(window)
        # Control-Page Down walks the tabs and comes round; Control-Page Up goes back.
        for key, wanted in [("ctrl+Next", name) for name in TABS[1:] + TABS[:1]] + [("ctrl+Prior", TABS[-1]),
                                                                                    ("ctrl+Next", TABS[0])]:
            desktop.xdotool("key", key)
            now = ds.poll(selected, until=lambda name: name == wanted, timeout=10)
            check(now == wanted, "%s turns to %s (%s)" % (key, wanted, now))
        # The account panel's fields in the order they read, from the first one onwards.
        # Fourteen Tabs: the ten fields after the first and the four check boxes among them.
        heard = ds.run_heard(app, [lambda: desktop.xdotool("key", "Tab")] * 14, timeout=60)
        # Focus news of the turned pages may still come first: the last ten are Tab's.
        fields = [name for role, name, _ in heard if role == "entry"][-len(FIELD_ORDER[1:]):]
        check(fields == FIELD_ORDER[1:], "Tab goes through the fields in reading order: %r" % fields)
        desktop.focus(window)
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
