#!/usr/bin/env python3
"""Another desktop program, for the desktop tests: a GTK client that knows nothing of
Kambrio. Commands:
  read-clipboard                  prints the clipboard's text (or "<none>")
  own-clipboard TEXT SECONDS      puts TEXT on the clipboard and serves it for SECONDS
  drag-files X Y SECONDS PATH...  shows a window at X,Y that drags the files' URIs when
                                  pressed and moved, and serves them for SECONDS"""

import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402


def clipboard():
    return Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)


def main(argv):
    command = argv[1]
    if command == "read-clipboard":
        text = clipboard().wait_for_text()
        print(text if text is not None else "<none>")
        return 0
    if command == "own-clipboard":
        clipboard().set_text(argv[2], -1)
        clipboard().store()
        GLib.timeout_add(int(float(argv[3]) * 1000), Gtk.main_quit)
        print("owned", flush=True)
        Gtk.main()
        return 0
    if command == "drag-files":
        x, y, seconds = int(argv[2]), int(argv[3]), float(argv[4])
        uris = [GLib.filename_to_uri(p, None) for p in argv[5:]]
        window = Gtk.Window(title="Fichiers")
        window.move(x, y)
        box = Gtk.EventBox()
        box.set_size_request(120, 80)
        box.add(Gtk.Label(label="Fichiers"))
        window.add(box)
        box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
        box.drag_source_add_uri_targets()
        box.connect("drag-data-get", lambda w, ctx, data, info, time: data.set_uris(uris))
        window.connect("destroy", Gtk.main_quit)
        window.show_all()
        GLib.timeout_add(int(seconds * 1000), Gtk.main_quit)
        print("shown", flush=True)
        Gtk.main()
        return 0
    print("unknown command " + command, file=sys.stderr)
    return 2


sys.exit(main(sys.argv))
