#!/usr/bin/env python3
"""An account's operations list in the main window, from the keyboard, as a screen reader
follows it: the program opens the sample group given on its command line; Tab reaches the
documents pane and Down the group's first account, whose operations list comes up beside
it; a click on a line gives the lines the keyboard. Tab then goes through the strip's
controls as they read, then the panels, and back to the lines, each stop heard by its
name; Shift-Tab comes back the same way; Shift-F10 opens the line's menu, read as a menu
of named items (showing the other side of a transfer among them), and Escape closes it. The program quits from its menu strip."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")

# The lines' list as a reader names it, and the stops Tab makes after it, a line selected.
LINES = "Opérations du compte Compte courant"
STOPS = ["Rechercher des opérations", "Choisir la couleur d'affichage des opérations",
         "Ajouter de nouvelles opérations", "Ajouter des sous-opérations aux opérations",
         "Associer des notes aux opérations", "Associer des pièces jointes aux opérations",
         "Actions applicables aux opérations", "Basculer du mode Édition au mode Pointage",
         "Présentation d'origine", "Devise", "Soldes", "Affichage de la liste", "Mode de clic", LINES]
# The first line under the window's toolbar (58 points) and menu strip (22 points): the
# lines begin under the balances (50), the strip of controls (34) and the titles (24).
FIRST_LINE = (500, 58 + 22 + 50 + 34 + 24 + 9 + 18)

checks = ds.Checks()


def titled(desktop, pid, title):
    return [w for w in desktop.windows(pid)
            if desktop.xdotool("getwindowname", w, check=False).stdout.strip() == title]


def run_steps(steps, listen):
    """Runs the steps one by one in the accessibility loop, hearing focus changes."""
    heard = []

    def focused(event):
        if event.detail1 == 1:
            try:
                heard.append((event.source.getRoleName(), event.source.name))
            except Exception:
                pass

    def step():
        if steps:
            steps.pop(0)()
            return True
        GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
        return False

    if listen:
        pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    GLib.timeout_add(700, step)
    GLib.timeout_add(60000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    if listen:
        pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
    return heard


def names_after(heard, first):
    """The names heard from the first time first is heard (the focus the click gave)."""
    names = [name for _, name in heard]
    return names[names.index(first) + 1:] if first in names else names


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True) as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    try:
        main = desktop.wait_for(lambda: titled(desktop, program.pid, "Kambrio"), what="the main window")[0]
        time.sleep(1)
        desktop.focus(main)
        time.sleep(0.5)
        # The toolbar's three controls come first, then the documents pane.
        desktop.xdotool("key", "--delay", "200", "Tab", "Tab", "Tab", "Tab", "Down")
        main = desktop.wait_for(lambda: titled(desktop, program.pid, "Kambrio - Compte courant"),
                                what="the account's operations list")[0]
        app = ds.application(program.pid)
        checks.check(app is not None, "the program is on the accessibility bus")

        def click_line():
            desktop.focus(main)
            desktop.xdotool("mousemove", "--window", main, str(FIRST_LINE[0]), str(FIRST_LINE[1]), "click", "1")

        tabs = [lambda: desktop.xdotool("key", "Tab") for _ in STOPS]
        heard = run_steps([click_line] + tabs, True)
        print("Tab heard:", heard)
        forward = names_after(heard, LINES)
        checks.check(forward == STOPS, "Tab goes from the lines through the strip and the panels back to the "
                                       "lines " + repr(forward))

        backs = [lambda: desktop.xdotool("key", "shift+Tab") for _ in STOPS]
        heard = run_steps(backs, True)
        print("Shift-Tab heard:", heard)
        backward = [name for _, name in heard]
        checks.check(backward == list(reversed(STOPS[:-1])) + [LINES],
                     "Shift-Tab goes the same way back " + repr(backward))

        # The line's menu from the keyboard, read as a menu of named items.
        found = []

        def read_menu():
            deadline = time.time() + 5
            while time.time() < deadline and not found:
                for node in ds.descendants(app):
                    try:
                        if node.getRoleName() == "menu" and node.childCount > 0:
                            found.append([node.getChildAtIndex(i).name for i in range(node.childCount)])
                            break
                    except Exception:
                        pass
                time.sleep(0.2)

        menu_steps = [lambda: desktop.xdotool("key", "shift+F10"), read_menu,
                      lambda: desktop.xdotool("key", "Escape")]
        run_steps(menu_steps, False)
        print("menu read:", found)
        checks.check(found and found[0][0] == "Modifier…" and "Afficher le virement" in found[0],
                     "Shift-F10 opens the line's menu " + repr(found))
        status = ds.quit_from_strip(desktop, main, program)
        checks.check(status == 0, "the program ended with status %s" % status)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
checks.finish()
