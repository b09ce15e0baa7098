#!/usr/bin/env python3
"""A second window opened over the main window, and the print dialog, on the desktop: the
program opens the sample group given on its command line, as large as the work area;
the report by categories, asked from the group's menu (through the accessibility bus)
and its settings confirmed with Return, opens its preview in a window of its own that is
cascaded from the main window (a step down and right, a step smaller) rather than laid
exactly over it. Back in the main window, Ctrl+P on the register opens the print dialog
on all pages, transient for the main window, with the keyboard, and kept above the main
window when a person clicks that window. The program quits from its menu strip."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")

REPORT = "Rapport par catégories"
checks = ds.Checks()


def shown_named(app, name, role=None, timeout=10):
    return ds.poll(lambda: next((n for n in ds.descendants(app) if n.name == name and ds.showing(n) and
                                 (role is None or n.getRoleName() == role)), None), timeout=timeout, interval=0.3)


def choose(app, *path):
    """Menus of the strip opened one after the other by their names, then the last item pressed."""
    for name in path:
        node = shown_named(app, name)
        if not checks.check(node is not None and ds.press(node, ("click", "press", "select")),
                            "%s is pressed from the bus" % name):
            return False
    return True


def stacking(desktop):
    """The managed windows, bottom to top, as the window manager stacks them."""
    return desktop.x.numbers("root", "_NET_CLIENT_LIST_STACKING") or []


def print_dialog_over(desktop, program, owner, what):
    """Ctrl+P in owner: the print dialog, checked to be transient for owner, to have the
    keyboard and to be stacked above owner, even once owner is clicked."""
    desktop.focus(owner)
    desktop.xdotool("key", "ctrl+p")
    dialog = ds.window_titled(desktop, program.pid, "Imprimer", timeout=30)
    parent = desktop.transient_for(dialog)
    checks.check(parent == str(int(owner)), "the print dialog is transient for %s (%s)" % (what, parent))
    checks.check(ds.poll(lambda: desktop.focused() == dialog),
                 "the print dialog has the keyboard over " + what)
    # A click on the window behind, as a person looking for the dialog would: the window
    # manager keeps the dialog above it.
    x, y, w, h = ds.geometry(desktop, owner)
    dx, dy, dw, dh = ds.geometry(desktop, dialog)
    inside = lambda px, py: dx <= px < dx + dw and dy <= py < dy + dh  # noqa: E731
    spot = next((p for p in ((x + 10, y + h - 10), (x + w - 10, y + h - 10), (x + 10, y + 10)) if not inside(*p)))
    desktop.xdotool("mousemove", str(spot[0]), str(spot[1]), "click", "1")
    order = ds.poll(lambda: stacking(desktop), until=lambda o: int(dialog) in o and int(owner) in o)
    checks.check(int(dialog) in order and int(owner) in order and order.index(int(dialog)) > order.index(int(owner)),
                 "the print dialog stays above %s once it is clicked" % what)
    return dialog


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True, size="1600x1000x24") as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    try:
        main = ds.open_first_account(desktop, program)
        app = ds.application(program.pid)
        checks.check(app is not None, "the program is on the accessibility bus")
        desktop.focus(main)
        if app is not None and choose(app, "Groupe", "Comptabilité", REPORT + "…"):
            settings = ds.window_titled(desktop, program.pid, REPORT)
            desktop.focus(settings)
            desktop.xdotool("key", "Return")
            preview = ds.window_titled(desktop, program.pid, "Aperçu de " + REPORT, timeout=30)
            below = ds.geometry(desktop, main)
            placed = ds.poll(lambda: ds.geometry(desktop, preview), until=lambda g: g[0] > below[0])
            print("main window", below, "preview", placed)
            checks.check(placed[0] - below[0] >= 20 and placed[1] - below[1] >= 20,
                         "the preview's window is cascaded from the main window's corner %s: %s" % (below, placed))
            checks.check(placed[0] + placed[2] <= 1600 and placed[1] + placed[3] <= 1000,
                         "the preview's window lies on the screen %s" % (placed,))
            desktop.focus(preview)
            desktop.xdotool("key", "ctrl+w")
            desktop.wait_for(lambda: preview not in desktop.windows(program.pid), what="the preview to close")
        # The register's print dialog opens on all pages, over the main window.
        dialog = print_dialog_over(desktop, program, main, "the main window")
        every = shown_named(app, "Toutes", "radio button") if app is not None else None
        checks.check(every is not None and every.getState().contains(pyatspi.STATE_CHECKED),
                     "the print dialog opens on all pages")
        desktop.focus(dialog)
        desktop.xdotool("key", "Escape")
        desktop.wait_for(lambda: dialog not in desktop.windows(program.pid), what="the print dialog to close")
        status = ds.quit_from_strip(desktop, main, program)
        checks.check(status == 0, "the program ended with status %s" % status)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
checks.finish()
