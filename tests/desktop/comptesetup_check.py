#!/usr/bin/env python3
"""The account setup assistant's settings page on the desktop, from the keyboard and read
by a screen-reader client on the accessibility bus: Return turns to the page, whose
settings fields and check boxes are found by their labels; Tab takes the focus through
them; Escape quits the assistant. KAMBRIO_SHOTS names a folder to keep a picture of the
page in."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402,F401

failures = []
TITLE = "Réglage du compte"


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def focused(root):
    """The item with the keyboard focus (the window holding it says so too)."""
    found = None
    for node in ds.descendants(root):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRoleName() not in (
                    "frame", "window", "dialog"):
                found = node
        except Exception:
            pass
    return found


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "reglage-compte") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        window = ds.window_titled(desktop, scenes.pid, TITLE)
        desktop.focus(window)
        desktop.xdotool("key", "Return")
        for name in ("Report Pointé", "Numéro d'émetteur", "Établissement", "IBAN", "Banque", "Horaires"):
            check(ds.find_named(app, "entry", name) is not None, "the settings' field %s is found by its name" % name)
        check(ds.find_named(app, "check box", "Protéger le compte par mot de passe") is not None,
              "the password's check box is found by its name")
        for name in ("Quitter", "Retour", "Suite"):
            check(ds.find_named(app, "push button", name) is not None, "the button %s is found by its name" % name)
        first = focused(app)
        check(first is not None and first.name == "Report Pointé", "the first field has the focus")
        names = []
        node = first
        for _ in range(16):
            desktop.xdotool("key", "Tab")
            # The focus moved on from where it was.
            before = node
            node = ds.poll(lambda: focused(app), until=lambda now: now is not None and now != before, timeout=10)
            names.append(node.name if node is not None else None)
        check("Banque" in names, "Tab reaches the bank's name (went through %s)" % names)
        check(not any(n in ("Quitter", "Retour", "Suite") for n in names),
              "Tab stays in the settings (went through %s)" % names)
        shots = os.environ.get("KAMBRIO_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            desktop.run("import", "-window", window, "-depth", "8", "png:" + os.path.join(shots, "comptesetup.png"))
        desktop.xdotool("key", "Escape")
        check(ds.poll(lambda: TITLE not in desktop.titles(scenes.pid), timeout=15), "Escape quit the assistant")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
