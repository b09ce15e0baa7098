#!/usr/bin/env python3
"""The side list's menu opened by a right click, as a desktop menu opens: the program
opens the sample group given on its command line; a right click on an account's row (a
group account, then the group's own row) opens the row's menu with its corner just past
the pointer, so that no item lies under the pointer and none is taken by the release;
Escape closes it. The program quits from its menu strip."""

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

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")

checks = ds.Checks()


def row_centre(app, name):
    """The middle of the side list's row of that name, on the screen."""
    row = ds.find_named(app, "table row", name, shown=True)
    if row is None:
        return None
    extents = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + min(60, extents.width // 2), extents.y + extents.height // 2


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
        for name in ("Compte courant", "Exemple"):
            at = row_centre(app, name) if app is not None else None
            if not checks.check(at is not None, "the side list's row %s is found" % name):
                continue
            desktop.focus(main)
            known = set(desktop.windows(program.pid))
            desktop.xdotool("mousemove", str(at[0]), str(at[1]))
            # The pointer there before the press, as a hand would have it.
            time.sleep(0.3)
            desktop.xdotool("click", "3")
            menu = desktop.new_window(program.pid, known, "the row's menu")
            x, y, width, height = ds.poll(lambda: ds.geometry(desktop, menu), until=lambda g: g[2] > 1 and g[3] > 1)
            print(name, "pointer", at, "menu", (x, y, width, height))
            checks.check(at[0] <= x <= at[0] + 4 and at[1] <= y <= at[1] + 4,
                         "%s: the menu opens with its corner just past the pointer %s, not over it (%d,%d)"
                         % (name, at, x, y))
            # The release of the click chose nothing: the menu is still there.
            checks.check(menu in desktop.windows(program.pid), "%s: the click's release chooses no item" % name)
            desktop.xdotool("key", "Escape")
            desktop.wait_for(lambda: menu not in desktop.windows(program.pid), what="the menu to close")
        status = ds.quit_from_strip(desktop, main, program)
        checks.check(status == 0, "the program ended with status %s" % status)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    print(errors.read())
checks.finish()
