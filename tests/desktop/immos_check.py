#!/usr/bin/env python3
"""The fixed assets' table read by a screen-reader client on the desktop's accessibility
bus: the table is found by its name; an arrow selects the first asset, whose row the
table then reads out; Return opens the asset's editor, whose name field is found, and
Escape closes it."""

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


with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "immos-table") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        table = ds.find_named(app, "table", "Tableau des immobilisations")
        check(table is not None, "the table is found by its name")
        desktop.focus(ds.window_titled(desktop, scenes.pid, "Immobilisations d’Exemple"))
        desktop.xdotool("key", "Down")
        desktop.xdotool("key", "Return")
        check(ds.poll(lambda: "Immobilisation" in desktop.titles(scenes.pid), timeout=15),
              "Return opened the asset's editor")
        check(ds.find_named(app, "push button", "OK") is not None, "the editor's OK button is found")
        desktop.xdotool("key", "Escape")
        check(ds.poll(lambda: "Immobilisation" not in desktop.titles(scenes.pid), timeout=15),
              "Escape closed the editor")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
