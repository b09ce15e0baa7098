#!/usr/bin/env python3
"""Dead keys on the desktop: with a keyboard map that has them (US international),
"Caf", a dead acute and "e" typed into a small note land as "Café", one composed
letter, and a dead key followed by a space gives the accent alone."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()


def note_text(dump):
    """The text of the note's text view, from the window server's dump."""
    return ds.dump_values(dump, "class", "PlatformTextView")


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    desktop.run("setxkbmap", "-layout", "us", "-variant", "intl")
    keymap = desktop.run("xmodmap", "-pke").stdout
    if "dead_acute" not in keymap:
        sys.exit("the keyboard map has no dead acute")
    with ds.Shown(desktop, "note") as note:
        window = desktop.wait_for(lambda: desktop.windows(note.pid, "^Note$"), what="the note window")[0]
        desktop.focus(window)
        desktop.xdotool("type", "--delay", "40", "Caf")
        desktop.xdotool("key", "--delay", "40", "dead_acute", "e")
        desktop.xdotool("key", "--delay", "40", "space", "dead_grave", "space")
        texts = ds.poll(lambda: note_text(note.dump(os.path.join(work, "note.json"))),
                        until=lambda found: found and found[0].startswith("Café `"), interval=0.2)
        print("note:", texts)
        if not texts or not texts[0].startswith("Café `"):
            sys.exit("the note reads %r, not 'Café `'" % (texts[0] if texts else None))
        if note.close() != 0:
            sys.exit("the note's run failed")
print("ok")
