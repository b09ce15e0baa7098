#!/usr/bin/env python3
"""The group's colours list on the desktop: a colour chosen with the arrows and opened
with Return asks its colour in the desktop's colour chooser, named after the colour;
Escape closes the chooser and leaves the list as it was, the colour unchanged."""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

checks = ds.Checks()


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop, ds.Shown(desktop, "couleurs-groupe") as scenes:
    colours = desktop.wait_for(lambda: desktop.windows(scenes.pid, "^Couleurs$"), what="the colours list")[0]
    known = set(desktop.windows(scenes.pid))
    desktop.focus(colours)
    desktop.xdotool("key", "Down", "Down", "Down", "Down")
    # A colour chosen, then the list drawn with it.
    scenes.dump_when(os.path.join(work, "chosen.json"),
                     lambda dump: any(re.search(r"selected=\d", v) for v in ds.dump_values(dump, "class",
                                                                                          "CocoaNSTableView")),
                     "a colour chosen by the arrows")
    before = desktop.settled_pixels(colours, "the colours list")
    desktop.xdotool("key", "Return")

    def chooser():
        return [w for w in desktop.windows(scenes.pid) if w not in known
                and desktop.title(w)]

    shown = desktop.wait_for(chooser, what="the colour chooser")
    checks.check(bool(shown), "Return opens the desktop's colour chooser")
    if shown:
        title = desktop.title(shown[0])
        checks.check(title not in ("", "Couleurs"), "the chooser is named after the colour (%r)" % title)
        desktop.focus(shown[0])
        desktop.xdotool("key", "Escape")
        desktop.wait_for(lambda: not chooser(), what="the chooser to close")
        after = desktop.settled_pixels(colours, "the colours list after the chooser")
        checks.check(before == after, "Escape leaves the list and its colour as they were")
    status = scenes.close()
    checks.check(status == 0, "the scene ended cleanly (status %s)" % status)

checks.finish()
