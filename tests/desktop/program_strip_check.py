#!/usr/bin/env python3
"""The program on the desktop, driven with xdotool: its main window, carrying the menu
strip under its toolbar, opens; Fichier/Ouvrir… opens the sample group through the desktop's file chooser;
the about window opens from the strip's first menu, opened with F10, and its OK answers
Return; F10 then Right twice reach the help menu, whose Aide de Kambrio opens the help book
installed beside the program; asking for a new group over the open group's own file brings
the program's alert, answered with Return, and the chooser is not asked again; Quitter
(F10 again) ends the run, and the preferences remember the group opened."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
# The middle of the menu strip: it lies under the main window's toolbar, 58 points high
# with its icons and labels.
STRIP_Y = 58 + 11
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")


def others(desktop, pid, known):
    return [w for w in desktop.windows(pid) if w not in known]


def answer(desktop, pid, dialog, text, keys_first=()):
    """Types text into the dialog, then Return until it goes (the entry's completion may
    take the first one)."""
    desktop.focus(dialog)
    if keys_first:
        # Drawn with its folder, then changed by the keys (the chooser's location entry).
        before = desktop.settled_pixels(dialog, "the dialog")
        desktop.xdotool("key", *keys_first)
        ds.poll(lambda: desktop.pixels(dialog), until=lambda now: now and now != before, timeout=10)
    desktop.xdotool("type", "--delay", "30", text)
    for _ in range(4):
        if dialog not in desktop.windows(pid):
            return
        desktop.focus(dialog, timeout=5)
        desktop.xdotool("key", "Return")
        # Gone, or Return again a few seconds on (its completion took this one).
        if ds.poll(lambda: dialog not in desktop.windows(pid), timeout=5):
            return


# The titles of the program's alerts, by their kind.
ALERT_TITLES = ("Attention", "Information", "Question", "Erreur")


def titled(desktop, pid, known):
    """The new shown windows that have a title of their own (dialogs, not the program's
    alerts; GTK's helper windows have none)."""
    return [w for w in others(desktop, pid, known)
            if desktop.title(w) not in ("",) + ALERT_TITLES]


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work)
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors, text=True)
    try:
        strip = desktop.wait_for(lambda: desktop.windows(program.pid, "^Kambrio$"), what="the main window")[0]
        known = {strip}

        def choose(menu_x, downs):
            """Opens the strip's menu under x and chooses the item downs steps down."""
            desktop.focus(strip)
            known_now = set(desktop.windows(program.pid))
            desktop.xdotool("mousemove", "--window", strip, str(menu_x), str(STRIP_Y), "click", "1")
            desktop.new_window(program.pid, known_now, what="the menu under x=%d" % menu_x)
            desktop.xdotool("key", "--delay", "80", *(["Down"] * downs), "Return")

        # Fichier/Ouvrir…: the file chooser, answered by typing the group's path.
        choose(110, 2)
        chooser = desktop.wait_for(lambda: titled(desktop, program.pid, known), what="the file chooser")[0]
        answer(desktop, program.pid, chooser, group, ("ctrl+l",))
        desktop.wait_for(lambda: not titled(desktop, program.pid, known), what="the chooser to close")

        # The about window, from the application's menu opened with F10; Return is its OK.
        ds.open_menu(desktop, strip, program.pid, "F10")
        desktop.xdotool("key", "--delay", "80", "Down", "Return")
        about = desktop.wait_for(lambda: titled(desktop, program.pid, known), what="the about window")[0]
        desktop.focus(about)
        desktop.xdotool("key", "Return")
        desktop.wait_for(lambda: not titled(desktop, program.pid, known), what="the about window to close")

        def alerts():
            return [w for w in others(desktop, program.pid, known)
                    if desktop.title(w) in ALERT_TITLES]

        # F10, then Right twice: the help menu; its first item opens the help book installed
        # beside the program, in a window of its own that Ctrl+W closes.
        ds.open_menu(desktop, strip, program.pid, "F10")
        desktop.xdotool("key", "--delay", "150", "Right", "Right", "Down", "Return")
        book = desktop.wait_for(lambda: desktop.titled(program.pid, "Aide de Kambrio"), timeout=60,
                                what="the help book's window")[0]
        desktop.settled_pixels(book, "the help book's page")
        desktop.focus(book)
        desktop.xdotool("key", "ctrl+w")
        desktop.wait_for(lambda: book not in desktop.windows(program.pid), what="the help book to close")

        # A new group over the open group's own file: the program's alert, answered.
        choose(110, 1)
        saver = desktop.wait_for(lambda: titled(desktop, program.pid, known), what="the save chooser")[0]
        desktop.focus(saver)
        desktop.xdotool("key", "ctrl+a")
        desktop.xdotool("type", "--delay", "30", group)
        desktop.xdotool("key", "Return")
        # The desktop's own question comes first (replace the file? its default is to replace),
        # then the program's alert: other titled windows are answered, half a second
        # apart, until the alert shows.
        def answered_until_alert():
            found = alerts()
            if found:
                return found
            for w in titled(desktop, program.pid, known):
                # A question already going may never take the keyboard: not waited for long.
                desktop.focus(w, timeout=2)
                desktop.xdotool("key", "Return")
            return None
        alert = desktop.wait_for(answered_until_alert, timeout=60, what="the program's alert", interval=0.5)[0]
        desktop.focus(alert)
        desktop.xdotool("key", "Return")
        desktop.wait_for(lambda: alert not in desktop.windows(program.pid), what="the alert to close")

        # The alert answered, the new group is not asked for again.
        again = ds.poll(lambda: desktop.titled(program.pid, "Nom du nouveau groupe :"), timeout=4)
        for left in again or []:
            desktop.focus(left)
            desktop.xdotool("key", "Escape")
            desktop.wait_for(lambda: left not in desktop.windows(program.pid), what="the save chooser to close")
        # Kambrio/Quitter (the separator is passed over).
        status = ds.quit_from_strip(desktop, strip, program)
    finally:
        ds.stop(program, 0)
    errors.seek(0)
    said = errors.read()
    print(said)
    if again:
        sys.exit("the save chooser was asked again once the alert was answered")
    if status != 0:
        sys.exit("the program ended with status %d" % status)
    if not os.path.exists(group) or os.path.getsize(group) == 0:
        sys.exit("the group's file was lost")
    prefs = os.path.join(work, "config", "kambrio", "preferences.plist")
    remembered = open(prefs, "rb").read() if os.path.exists(prefs) else b""
    if b"Exemple" not in remembered:
        sys.exit("the preferences do not remember the group opened")
print("ok")
