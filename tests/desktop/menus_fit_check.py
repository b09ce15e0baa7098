#!/usr/bin/env python3
"""Every menu of the main window fits the screen's work area, an account's register
shown: on a 1600 x 1000 screen, on a 1280 x 800 one, and on 1600 x 1000 at twice the
scale. F10 opens the strip's first menu and Right walks to each of the others; in each,
every sub-menu that can be opened is opened (through its item on the accessibility bus)
and measured too. A menu reaching past the work area could not show its last items."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

# Screen sizes and scales; each in a session bus of its own (one accessibility bus each).
SCREENS = [("1600x1000", ""), ("1280x800", ""), ("1600x1000", "2")]
if os.environ.get("KAMBRIO_IN_SESSION_BUS") != "1":
    python = ds.python_with_atspi()
    if python is None:
        sys.exit("the accessibility client (python3-pyatspi) is missing: bash scripts/deps.sh installs it")
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        # The sample group is made once; each screen gets it afresh in the same place
        # (work/Exemples: not a moved group), as it was made.
        ds.make_sample(os.path.join(work, "Exemples"))
        shutil.copytree(os.path.join(work, "Exemples"), os.path.join(work, "made"), symlinks=True)
        for size, scale in SCREENS:
            failed |= subprocess.run(["dbus-run-session", "--", python, os.path.abspath(sys.argv[0]), size, scale,
                                      work], env=dict(os.environ, KAMBRIO_IN_SESSION_BUS="1")).returncode
    sys.exit("failed" if failed else 0)

import pyatspi  # noqa: E402

checks = ds.Checks()

# The titles of the items that lead to a sub-menu, from the menus' sources.
MENUS = os.path.join(ds.SOURCE, "resources", "menus")
SUBMENUS = set()
for name in os.listdir(MENUS):
    with open(os.path.join(MENUS, name), encoding="utf-8") as source:
        SUBMENUS.update(re.findall(r'^submenu\s+"([^"]+)"', source.read(), re.M))


def work_area(desktop):
    """x, y, width, height of the desktop's work area (the window manager says it)."""
    return tuple(desktop.x.numbers("root", "_NET_WORKAREA")[:4])


def open_list(app):
    """The items of the list open now (a menu with items, shown), or None."""
    for node in ds.descendants(app):
        try:
            if node.getRoleName() == "menu" and node.childCount > 0 and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        except Exception:
            pass
    return None


def items(menu):
    """(name, enabled) of each item of a list on the bus."""
    found = []
    for i in range(menu.childCount):
        child = menu.getChildAtIndex(i)
        found.append((child.name, child.getState().contains(pyatspi.STATE_ENABLED)))
    return found


def fresh_sample(work):
    """The sample group as it was made in work/Exemples, and the program's settings and
    home under work gone: what a screen's run left is not the next one's start."""
    for left in ("Exemples", "config", "home"):
        shutil.rmtree(os.path.join(work, left), ignore_errors=True)
    shutil.copytree(os.path.join(work, "made"), os.path.join(work, "Exemples"), symlinks=True)
    return os.path.join(work, "Exemples", "Exemple")


def check_menus(size, scale, work):
    what = "%s%s" % (size, " at scale %s" % scale if scale else "")
    with ds.Desktop(accessibility=True, size=size + "x24") as desktop:
        group = fresh_sample(work)
        env = desktop.program_env(work, **({"GDK_SCALE": scale} if scale else {}))
        errors = open(os.path.join(work, "stderr"), "w+")
        program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            main = ds.open_first_account(desktop, program)
            app = ds.application(program.pid)
            checks.check(app is not None, "%s: the program is on the accessibility bus" % what)
            ax, ay, aw, ah = work_area(desktop)

            def measure(window, title):
                x, y, w, h = ds.geometry(desktop, window)
                inside = x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah
                checks.check(inside, "%s: %s lies within the work area %s (%d,%d %dx%d)" %
                             (what, title, (ax, ay, aw, ah), x, y, w, h))

            strip = ds.poll(lambda: next((n for n in ds.descendants(app) if n.getRoleName() == "menu bar"), None),
                            until=lambda n: n is not None) if app else None
            titles = [strip.getChildAtIndex(i).name for i in range(strip.childCount)] if strip else []
            checks.check("Opérations" in titles and "Groupe" in titles and "Compte" in titles,
                         "%s: the strip holds the register's menus %r" % (what, titles))
            # The pointer away from where the lists open: the row under it would be lit.
            desktop.xdotool("mousemove", "0", "0")
            for index, title in enumerate(titles):
                # Each menu afresh: F10, then Right to it (Right on an item that leads to a
                # sub-menu would open that instead).
                window = ds.open_menu(desktop, main, program.pid, "F10")
                for _ in range(index):
                    before = window
                    desktop.xdotool("key", "Right")
                    window = desktop.wait_for(
                        lambda: [w for w in desktop.windows(program.pid) if w not in (before, main)],
                        what="the menu " + title)[0]
                measure(window, "the menu " + title)
                listed = ds.poll(lambda: open_list(app), until=lambda m: m is not None)
                if listed is None:
                    checks.check(False, "%s: the menu %s is on the bus" % (what, title))
                    continue
                for name, enabled in items(listed):
                    if name not in SUBMENUS or not enabled:
                        continue
                    known = set(desktop.windows(program.pid))
                    row = ds.find_named(open_list(app), "menu item", name)
                    row.queryAction().doAction(0)
                    sub = desktop.new_window(program.pid, known, what="the sub-menu " + name)
                    measure(sub, "the sub-menu %s/%s" % (title, name))
                    # Escape goes back to the menu, shown again.
                    known = set(desktop.windows(program.pid))
                    desktop.xdotool("key", "Escape")
                    desktop.wait_for(lambda: sub not in desktop.windows(program.pid), what="the sub-menu to close")
                    desktop.new_window(program.pid, known, what="the menu " + title + " again")
                desktop.xdotool("key", "Escape")
                desktop.wait_for(lambda: desktop.windows(program.pid) == [main], what="the menu to close")
        finally:
            ds.stop(program)
        errors.seek(0)
        print(errors.read()[-2000:])


check_menus(sys.argv[1], sys.argv[2] or None, sys.argv[3])
checks.finish()
