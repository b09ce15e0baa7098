#!/usr/bin/env python3
"""The desktop's file chooser takes a path typed in its location entry at the first
Return, as its "Ouvrir" button does: Fichier/Ouvrir… in the program, the sample group's
path typed after Ctrl+L, one Return; the chooser closes and the group is opened (the
preferences remember it once the program has quit). The main window then has the
keyboard: one F10 opens the menu strip, and Fichier/Ouvrir… is reached from it."""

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
                    and desktop.title(w)]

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
        # The keyboard is the main window's again: one F10 opens the strip's first menu,
        # Right goes on to Fichier, whose Ouvrir… brings the chooser back (Escape closes it).
        main = ds.window_titled(desktop, program.pid, "Kambrio - Exemple")
        desktop.settled_pixels(main, "the main window showing the group")
        known = set(desktop.windows(program.pid))
        desktop.xdotool("key", "F10")
        first = ds.poll(lambda: [w for w in desktop.windows(program.pid) if w not in known], timeout=8)
        if checks.check(bool(first), "after the chooser, one F10 in the main window opens the strip's first menu"):
            desktop.xdotool("key", "--delay", "150", "Right", "Down", "Down", "Return")
            again = ds.poll(lambda: desktop.titled(program.pid, "Ouvrir un groupe :"), timeout=20)
            checks.check(bool(again), "Right goes on to Fichier, whose Ouvrir… opens the chooser again")
            if again:
                # Cancelled, the chooser is gone for good (it is not asked a second time).
                desktop.focus(again[0])
                desktop.xdotool("key", "Escape")
                desktop.wait_for(lambda: not desktop.titled(program.pid, "Ouvrir un groupe :"),
                                 what="the chooser to close")
                back = ds.poll(lambda: desktop.titled(program.pid, "Ouvrir un groupe :"), timeout=4)
                checks.check(not back, "cancelled, the chooser does not come back")
                for left in back or []:
                    desktop.focus(left)
                    desktop.xdotool("key", "Escape")
                    desktop.wait_for(lambda: left not in desktop.windows(program.pid), what="the chooser to close")
                known = set(desktop.windows(program.pid))
                desktop.focus(main)
                desktop.xdotool("key", "F10")
                opened = ds.poll(lambda: [w for w in desktop.windows(program.pid) if w not in known], timeout=8)
                checks.check(bool(opened), "after the chooser cancelled, one F10 opens the strip's first menu")
                if opened:
                    desktop.xdotool("key", "Escape")
                    desktop.wait_for(lambda: desktop.windows(program.pid) == [main], what="the menu to close")
        status = ds.quit_from_strip(desktop, strip, program)
    finally:
        ds.stop(program, 0)
    checks.check(status == 0, "the program ended with status %s" % status)
    prefs = os.path.join(work, "config", "kambrio", "preferences.plist")
    remembered = open(prefs, "rb").read() if os.path.exists(prefs) else b""
    checks.check(b"Exemple" in remembered, "the group typed was opened (the preferences remember it)")

checks.finish()
