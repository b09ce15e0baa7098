#!/usr/bin/env python3
"""The third party's and the VAT rate's dialogs read by a screen-reader client on the
desktop's accessibility bus: each field found by the label beside it, the buttons by
their titles; Escape leaves the first dialog for the second, and Escape leaves that one."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402,F401

checks = ds.Checks()


def plain(name):
    """A field's name as a label gives it, with or without the label's colon."""
    return (name or "").rstrip(" :\u00a0")


def matches(node, roles, name):
    try:
        return node.getRoleName() in roles and plain(node.name) == name
    except Exception:
        return False


def find(root, roles, name, timeout=10):
    """The first accessible object under root of one of the roles with that name (its
    colon left out), once it shows, or None."""
    return ds.poll(lambda: next((n for n in ds.descendants(root) if matches(n, roles, name)), None), timeout=timeout,
                   interval=0.2)


def leave(desktop, pid, title):
    desktop.focus(ds.window_titled(desktop, pid, title))
    desktop.xdotool("key", "Escape")
    checks.check(ds.poll(lambda: title not in desktop.titles(pid), timeout=15), "Escape closed the dialog %s" % title)


FIELDS = ("entry", "text", "combo box", "push button", "check box")

with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "tiers-dialogs") as scenes:
    app = ds.application(scenes.pid)
    checks.check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        for name in ("Nom du tiers", "Type", "N° de compte", "SIREN", "Établissement", "Objectif",
                     "Honoraires versés à ce tiers", "Société", "Nom", "Prénom", "Adresse", "Adresse (suite)",
                     "Code postal", "Ville", "Pays", "OK", "Annuler"):
            checks.check(find(app, FIELDS, name) is not None, "the third party's %s is found by its name" % name)
        leave(desktop, scenes.pid, "Tiers")
        for name in ("Nom", "Taux (%)", "Affectation", "Type de taux", "Type de TVA", "TVA sur immobilisations",
                     "N° de compte", "OK", "Annuler"):
            checks.check(find(app, FIELDS, name) is not None, "the VAT rate's %s is found by its name" % name)
        leave(desktop, scenes.pid, "Taux de TVA")
    status = scenes.close()
    checks.check(status == 0, "the scene ended cleanly (status %s)" % status)

checks.finish()
