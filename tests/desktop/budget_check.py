#!/usr/bin/env python3
"""The group budget's own window read by a screen-reader client on the desktop's
accessibility bus: the table, the cell's field and the notes pop-up are found by their
names; from the keyboard, an arrow selects a cell, Tab reaches the field and then the
pop-up, each heard by its name."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


TITLE = "Budget d’Exemple"

with ds.Desktop(accessibility=True) as desktop, ds.Shown(desktop, "budget-table") as scenes:
    app = ds.application(scenes.pid)
    check(app is not None, "the program is on the accessibility bus")
    if app is not None:
        check(ds.find_named(app, "table", TITLE) is not None, "the table is found by its name")
        check(ds.find_named(app, "entry", "Budget de la cellule") is not None, "the cell's field is found by its name")
        notes = ds.find_named(app, "push button", "Note de la cellule") or ds.find_named(app, "combo box", "Note de la cellule")
        check(notes is not None, "the notes pop-up is found by its name")

        heard = []

        def focused(event):
            if event.detail1 == 1:
                try:
                    heard.append((event.source.getRoleName(), event.source.name))
                except Exception:
                    pass

        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
        window = ds.window_titled(desktop, scenes.pid, TITLE)
        # The table first (the window's first focus), Down to a cell, then Tab to the
        # field and Tab to the pop-up.
        steps = [lambda: desktop.focus(window), lambda: desktop.xdotool("key", "Down"),
                 lambda: desktop.xdotool("key", "Tab"), lambda: desktop.xdotool("key", "Tab")]

        def step():
            if steps:
                steps.pop(0)()
                return True
            GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
            return False

        GLib.timeout_add(700, step)
        GLib.timeout_add(30000, lambda: pyatspi.Registry.stop() or False)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
        print("focus heard:", heard)
        check(("table", TITLE) in heard, "the table has the focus first")
        check(("entry", "Budget de la cellule") in heard, "Tab from the table reaches the cell's field")
        check(any(name == "Note de la cellule" for _, name in heard), "the next Tab reaches the notes pop-up")
        check(not any(role == "panel" and not name for role, name in heard), "no focus is heard as a bare panel")
    status = scenes.close()
    check(status == 0, "the scene ended cleanly (status %s)" % status)

if failures:
    sys.exit(1)
print("ok")
