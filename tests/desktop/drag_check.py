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


def drag(desktop, shown, path, start, end, over, awaited, steps=12):
    """Drags with the real mouse from start to end and lets go over pane over; the
    scene's journal once it tells awaited once more than before."""
    def read():
        return journal(shown.dump(path))

    before = read()
    desktop.xdotool("mousemove", str(start[0]), str(start[1]))
    desktop.xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        desktop.xdotool("mousemove", str(x), str(y))
        # A hand's pace, part of what is tested: the drag begins once the pressed pointer
        # has gone past its threshold, and each position then goes through the drag
        # protocol between the two windows, each answering the other.
        time.sleep(0.08)
    # The hand rests over the target before letting go: the drop is judged on the last
    # position the target answered (the scene cannot be asked for its journal while the
    # drag holds the pointer).
    time.sleep(0.3)
    desktop.xdotool("mouseup", "1")
    return ds.poll(read, until=lambda text: text.count(awaited) > before.count(awaited), interval=0.2)


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    with ds.Shown(desktop, "drags") as shown:
        source_window = window_of(desktop, shown.pid, "Glisser")
        target_window = window_of(desktop, shown.pid, "Dépôt")
        sx, sy = origin(desktop, source_window)
        tx, ty = origin(desktop, target_window)
        # From the source pane across pane C to pane B of the other window.
        text = drag(desktop, shown, os.path.join(work, "text.json"), (sx + 30, sy + 30), (tx + 150, ty + 40), "C",
                    "drag not dropped; ", steps=10)
        print("journal:", text)
        check("C entered items=1 accepted=0" in text and text.endswith("C left; drag not dropped; "),
              "pane C heard the drag come, refused it, and nothing was dropped")
        text = drag(desktop, shown, os.path.join(work, "text2.json"), (sx + 30, sy + 30), (tx + 40, ty + 40), "B",
                    "drag dropped; ", steps=10)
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
            text = drag(desktop, shown, os.path.join(work, "file.json"), (fx + 40, fy + 30), (tx + 40, ty + 40), "B",
                        "B drop 1 file", steps=16)
            print("journal:", text)
            check("B drop 1 file relevé.qif type=none size=11" in text, "pane B took the file as an 'hfs ' item")
        finally:
            peer.terminate()
            peer.wait()
        check(shown.close() == 0, "the drags scene ended cleanly")

checks.finish()
