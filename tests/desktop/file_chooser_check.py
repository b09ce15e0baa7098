#!/usr/bin/env python3
"""The desktop's file chooser takes a path typed in its location entry at the first
Return, as its "Ouvrir" button does: Fichier/Ouvrir… in the program, the sample group's
path typed after Ctrl+L, one Return; the chooser closes and the group is opened (the
preferences remember it once the program has quit)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

# The middle of the menu strip, under the main window's toolbar (58 points high).
STRIP_Y = 58 + 11
checks = ds.Checks()

with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors, text=True)
    try:
        strip = desktop.wait_for(lambda: desktop.windows(program.pid, "^Kambrio$"), what="the main window")[0]

        def titled_new(known):
            return [w for w in desktop.windows(program.pid) if w not in known
                    and desktop.xdotool("getwindowname", w, check=False).stdout.strip()]

        # Fichier/Ouvrir… from the strip.
        desktop.focus(strip)
        known = set(desktop.windows(program.pid))
        desktop.xdotool("mousemove", "--window", strip, "110", str(STRIP_Y), "click", "1")
        desktop.new_window(program.pid, known, what="the Fichier menu")
        desktop.xdotool("key", "--delay", "80", "Down", "Down", "Return")
        chooser = desktop.wait_for(lambda: titled_new(known), what="the file chooser")[0]
        desktop.focus(chooser)
        before = desktop.settled_pixels(chooser, "the file chooser")
        desktop.xdotool("key", "ctrl+l")
        ds.poll(lambda: desktop.pixels(chooser), until=lambda now: now and now != before, timeout=10)
        desktop.xdotool("type", "--delay", "30", group)
        desktop.xdotool("key", "Return")
        closed = ds.poll(lambda: chooser not in desktop.windows(program.pid), timeout=8)
        checks.check(closed, "the first Return after the typed path takes it")
        if not closed:
            desktop.focus(chooser, timeout=5)
            desktop.xdotool("click", "1")
            desktop.xdotool("key", "Escape")
        status = ds.quit_from_strip(desktop, strip, program)
    finally:
        ds.stop(program, 0)
    checks.check(status == 0, "the program ended with status %s" % status)
    prefs = os.path.join(work, "config", "kambrio", "preferences.plist")
    remembered = open(prefs, "rb").read() if os.path.exists(prefs) else b""
    checks.check(b"Exemple" in remembered, "the group typed was opened (the preferences remember it)")

checks.finish()
