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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402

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


def names_after(heard, first):
    """The names heard from the first time first is heard (the focus the click gave)."""
    names = [name for _, name, _ in heard]
    return names[names.index(first) + 1:] if first in names else names


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True) as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    try:
        main = ds.open_first_account(desktop, program)
        app = ds.application(program.pid)
        checks.check(app is not None, "the program is on the accessibility bus")

        def click_line():
            desktop.focus(main)
            desktop.xdotool("mousemove", "--window", main, str(FIRST_LINE[0]), str(FIRST_LINE[1]), "click", "1")

        # Each key once the focus it gave was heard; the last one back on the lines.
        tabs = [lambda: desktop.xdotool("key", "Tab") for _ in STOPS]
        tabs[-1] = (tabs[-1], ds.heard(name=LINES))
        heard = ds.run_heard(app, [(click_line, ds.heard(name=LINES))] + tabs)
        print("Tab heard:", heard)
        # On the lines, the line under the focus is heard too, as the lines' focused row.
        checks.check([r for r, n, _ in heard if r == "table row" and n.startswith("02/01/24 ")],
                     "the line under the focus is heard with the lines")
        heard = [h for h in heard if h[0] != "table row"]
        forward = names_after(heard, LINES)
        checks.check(forward == STOPS, "Tab goes from the lines through the strip and the panels back to the "
                                       "lines " + repr(forward))

        backs = [lambda: desktop.xdotool("key", "shift+Tab") for _ in STOPS]
        backs[-1] = (backs[-1], ds.heard(name=LINES))
        heard = ds.run_heard(app, backs)
        print("Shift-Tab heard:", heard)
        backward = [name for role, name, _ in heard if role != "table row"]
        checks.check(backward == list(reversed(STOPS[:-1])) + [LINES],
                     "Shift-Tab goes the same way back " + repr(backward))

        # The line's menu from the keyboard, read as a menu of named items.
        found = []

        def menu_read(_):
            """Whether the menu has been read (looked for once each time it is asked)."""
            for node in ds.descendants(app):
                try:
                    if node.getRoleName() == "menu" and node.childCount > 0:
                        found.append([node.getChildAtIndex(i).name for i in range(node.childCount)])
                        return True
                except Exception:
                    pass
            return False

        known = set(desktop.windows(program.pid))

        def menu_gone(_):
            return not [w for w in desktop.windows(program.pid) if w not in known]

        menu_steps = [(lambda: desktop.xdotool("key", "shift+F10"), menu_read),
                      (lambda: desktop.xdotool("key", "Escape"), menu_gone)]
        ds.run_heard(app, menu_steps, timeout=30)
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
