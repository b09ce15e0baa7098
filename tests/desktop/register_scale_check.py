#!/usr/bin/env python3
"""An account's register at twice the scale cuts neither its dates nor its amounts: on a
1600 x 1000 screen, at the usual scale and then at twice the scale (800 x 500 points, a
register narrower than its columns), the register of the sample's first account is read
on the accessibility bus; the date and amount cells of an operation are as wide, in
points, at twice the scale as at the usual one (where they show whole), the amount
reached by scrolling the lines sideways when it lies past the register's right edge."""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

COLUMNS = ("Date", "Montant")

if os.environ.get("KAMBRIO_IN_SESSION_BUS") != "1":
    python = ds.python_with_atspi()
    if python is None:
        sys.exit("the accessibility client (python3-pyatspi) is missing: bash scripts/deps.sh installs it")
    widths = {}
    for scale in ("1", "2"):
        run = subprocess.run(["dbus-run-session", "--", python, os.path.abspath(sys.argv[0]), scale],
                             env=dict(os.environ, KAMBRIO_IN_SESSION_BUS="1"), stdout=subprocess.PIPE, text=True)
        print(run.stdout)
        found = [line for line in run.stdout.splitlines() if line.startswith("WIDTHS ")]
        if run.returncode != 0 or not found:
            sys.exit("the run at scale %s failed" % scale)
        widths[scale] = json.loads(found[-1][len("WIDTHS "):])
    checks = ds.Checks()
    for title in COLUMNS:
        usual, doubled = widths["1"].get(title, 0), widths["2"].get(title, 0)
        checks.check(usual > 0 and doubled >= usual,
                     "at twice the scale the column %s is as wide as at the usual one (%s and %s points)" %
                     (title, doubled, usual))
    checks.finish()
    sys.exit(0)

import pyatspi  # noqa: E402

scale = sys.argv[1]
checks = ds.Checks()


def register_table(app):
    for node in ds.descendants(app):
        try:
            if node.getRoleName() == "table" and node.name.startswith("Opérations du compte "):
                return node
        except Exception:
            pass
    return None


def cell_widths(table):
    """The width in points of the Date and Montant cells of the first row with a date."""
    grid = table.queryTable()
    titles = [grid.getColumnDescription(c) for c in range(grid.nColumns)]
    if "Date" not in titles:
        return titles, {}
    for r in range(grid.nRows):
        cell = grid.getAccessibleAt(r, titles.index("Date"))
        if cell is not None and cell.name:
            found = {}
            for title in COLUMNS:
                if title in titles:
                    extents = grid.getAccessibleAt(r, titles.index(title)).queryComponent().getExtents(
                        pyatspi.WINDOW_COORDS)
                    found[title] = extents.width
            return titles, found
    return titles, {}


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True, size="1600x1000x24") as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work, GDK_SCALE=scale)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
    widths = {}
    try:
        main = ds.open_first_account(desktop, program)
        desktop.settled_pixels(main, "the register")
        app = ds.application(program.pid)
        table = ds.poll(lambda: register_table(app), until=lambda t: t is not None) if app else None
        if checks.check(table is not None, "scale %s: the register is on the accessibility bus" % scale):
            titles, widths = cell_widths(table)
            print("scale %s: columns %r, widths %r" % (scale, titles, widths))
            # An amount past the register's right edge: the lines scrolled sideways to
            # their end, with the wheel's sideways buttons over the lines.
            if widths.get("Montant", 0) < widths.get("Date", 0):
                extents = table.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
                factor = int(scale)
                desktop.xdotool("mousemove", "--window", main, str((extents.x + extents.width // 2) * factor),
                                str((extents.y + 40) * factor))
                desktop.xdotool("click", "--repeat", "40", "--delay", "20", "7")
                desktop.settled_pixels(main, "the register scrolled")
                titles, scrolled = cell_widths(table)
                print("scale %s: scrolled to the right, widths %r" % (scale, scrolled))
                widths["Montant"] = scrolled.get("Montant", 0)
    finally:
        ds.stop(program)
    errors.seek(0)
    print(errors.read()[-2000:])
print("WIDTHS " + json.dumps(widths))
checks.finish()
