#!/usr/bin/env python3
"""Drags on the desktop: a text dragged with the real mouse from a pane to a pane of
another window (entered, left, dropped, as the event script shows headless), and a
file dragged from another GTK program onto a pane, which gets it as an 'hfs ' item."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
GTK_PYTHON = ds.gtk_python_or_exit()
checks = ds.Checks()
check = checks.check


def journal(dump):
    found = ds.dump_values(dump, "id", "journal")
    return found[0] if found else ""


window_of = ds.window_titled


def origin(desktop, window):
    return ds.geometry(desktop, window)[:2]


def drag(desktop, start, end, steps=12):
    desktop.xdotool("mousemove", str(start[0]), str(start[1]))
    time.sleep(0.2)
    desktop.xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        desktop.xdotool("mousemove", str(x), str(y))
        time.sleep(0.08)
    time.sleep(0.3)
    desktop.xdotool("mouseup", "1")
    time.sleep(0.8)


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    with ds.Shown(desktop, "drags") as shown:
        source_window = window_of(desktop, shown.pid, "Glisser")
        target_window = window_of(desktop, shown.pid, "Dépôt")
        sx, sy = origin(desktop, source_window)
        tx, ty = origin(desktop, target_window)
        # From the source pane across pane C to pane B of the other window.
        drag(desktop, (sx + 30, sy + 30), (tx + 150, ty + 40), steps=10)
        text = journal(shown.dump(os.path.join(work, "text.json")))
        print("journal:", text)
        check("C entered items=1 accepted=0" in text and text.endswith("C left; drag not dropped; "),
              "pane C heard the drag come, refused it, and nothing was dropped")
        drag(desktop, (sx + 30, sy + 30), (tx + 40, ty + 40), steps=10)
        text = journal(shown.dump(os.path.join(work, "text2.json")))
        print("journal:", text)
        check("B entered items=1 accepted=1" in text and "B left; B drop 1 text Épargne pane=0 window=0 copy=0; drag dropped;"
              in text, "pane B took the text from the other window")

        # A file from another program.
        dropped = os.path.join(work, "relevé.qif")
        with open(dropped, "w", encoding="utf-8") as f:
            f.write("!Type:Bank\n")
        peer = subprocess.Popen([GTK_PYTHON, ds.PEER, "drag-files", "40", "400", "20", dropped], env=desktop.env,
                                stdout=subprocess.PIPE, text=True)
        try:
            check(peer.stdout.readline().strip() == "shown", "the other program shows its files")
            files = window_of(desktop, peer.pid, "Fichiers")
            fx, fy = origin(desktop, files)
            drag(desktop, (fx + 40, fy + 30), (tx + 40, ty + 40), steps=16)
            text = journal(shown.dump(os.path.join(work, "file.json")))
            print("journal:", text)
            check("B drop 1 file relevé.qif type=none size=11" in text, "pane B took the file as an 'hfs ' item")
        finally:
            peer.terminate()
            peer.wait()
        check(shown.close() == 0, "the drags scene ended cleanly")

checks.finish()
