#!/usr/bin/env python3
"""The desktop presenter beside other programs: keys reach the program going down and
up; a cursor of the program's resources shows with its own pixels and hot spot; text
copied in the program is read by another GTK program, and text that program offers is
pasted in; under GDK_SCALE=2 a window is drawn at twice its size, its text drawn anew
rather than its pixels doubled."""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
GTK_PYTHON = ds.gtk_python_or_exit()
checks = ds.Checks()
check = checks.check


def values(dump, ident):
    return ds.dump_values(dump, "id", ident)


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def cursor_shown(display_name):
    """(width, height, hot x, hot y, ARGB pixels) of the cursor the X server shows."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    try:
        image = xfixes.XFixesGetCursorImage(display)
        c = image.contents
        pixels = [c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height)]
        shown = (c.width, c.height, c.xhot, c.yhot, pixels)
        x11.XFree(image)
        return shown
    finally:
        x11.XCloseDisplay(display)


def hand_rows():
    """The pointing hand's source rows and hot spot (resources/cursors/993-main.cur)."""
    rows, hot = [], None
    with open(os.path.join(ds.SOURCE, "resources", "cursors", "993-main.cur"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("hotspot"):
                v, h = line.split()[1].split(",")
                hot = (int(h), int(v))
            elif line and not line.startswith("#"):
                rows.append(line)
    return rows, hot


window_of = ds.window_titled
geometry = ds.geometry


def peer(desktop, *args, **kw):
    return subprocess.run([GTK_PYTHON, ds.PEER] + list(args), env=desktop.env, capture_output=True, text=True,
                          timeout=30, **kw)


def picture(desktop, window, path):
    desktop.run("import", "-window", window, "-depth", "8", "png:" + path)
    gray = subprocess.run(["convert", path, "-depth", "8", "gray:-"], env=desktop.env, check=True,
                          capture_output=True).stdout
    size = desktop.run("identify", "-format", "%w %h", path).stdout.split()
    return int(size[0]), int(size[1]), gray


with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    # Keys down and up, and the cursors, in a window of the window server alone.
    with ds.Shown(desktop, "pointers") as shown:
        window = window_of(desktop, shown.pid, "Pointeurs")
        desktop.focus(window)
        desktop.xdotool("key", "--window", window, "a")
        desktop.xdotool("keydown", "shift", "keydown", "b", "keyup", "b", "keydown", "Left", "keyup", "Left",
                        "keyup", "shift")
        # The three keys let go ('a', 'B' and Left each heard going up).
        log = ds.poll(lambda: values(shown.dump(os.path.join(work, "keys.json")), "touches"),
                      until=lambda found: found and found[0].count("up '") >= 3, interval=0.2)
        print("keys:", log)
        # A typed character carries its case rather than Shift; a key without one keeps it.
        check(log and log[0].startswith("down 'a' m=0x0; up 'a' m=0x0; down 'B' m=0x0; up 'B' m=0x0; "
                                        "down '?' m=0x200; up '?' m=0x200;"),
              "each key arrives down then up, with the same modifiers")

        x, y, width, height = geometry(desktop, window)
        rows, hot = hand_rows()
        desktop.xdotool("mousemove", str(x + 40), str(y + 60))
        desktop.xdotool("mousemove", str(x + 50), str(y + 60))
        w, h, hx, hy, pixels = ds.poll(lambda: cursor_shown(desktop.env["DISPLAY"]),
                                       until=lambda c: (c[0], c[1]) == (16, 16))
        check((w, h) == (16, 16) and (hx, hy) == hot, "the hand shows at 16 x 16 with its hot spot %s (%s)" %
              (hot, (w, h, hx, hy)))
        if (w, h) == (16, 16):
            expected = {"#": 0xFF000000, "o": 0xFFFFFFFF, ".": 0}
            wrong = [(r, c) for r in range(16) for c in range(16)
                     if pixels[r * 16 + c] != expected[rows[r][c]]]
            check(not wrong, "the hand's pixels are the resource's (%d differ)" % len(wrong))
        desktop.xdotool("mousemove", str(x + width - 40), str(y + 60))
        desktop.xdotool("mousemove", str(x + width - 30), str(y + 60))
        w2, h2, _, _, pixels2 = ds.poll(lambda: cursor_shown(desktop.env["DISPLAY"]),
                                        until=lambda c: (c[0], c[1], c[4]) != (w, h, pixels))
        check((w2, h2, pixels2) != (w, h, pixels), "the right half shows the desktop's text cursor instead")
        check(shown.close() == 0, "the pointers scene ended cleanly")

    # The clipboard, both ways, with a program that knows nothing of this one.
    with ds.Shown(desktop, "keys") as shown:
        window = window_of(desktop, shown.pid, "Clavier")
        desktop.focus(window)
        x, y, _, _ = geometry(desktop, window)
        desktop.xdotool("mousemove", str(x + 60), str(y + 22), "click", "1")
        desktop.xdotool("key", "ctrl+a", "ctrl+c")
        read = ds.poll(lambda: peer(desktop, "read-clipboard").stdout.strip(), until=lambda text: text == "Loyer")
        check(read == "Loyer", "another program reads the copied text (%r)" % read)

        owner = subprocess.Popen([GTK_PYTHON, ds.PEER, "own-clipboard", "Épargne d'été", "8"], env=desktop.env,
                                 stdout=subprocess.PIPE, text=True)
        check(owner.stdout.readline().strip() == "owned", "the other program offers its text")
        desktop.focus(window)
        desktop.xdotool("mousemove", str(x + 260), str(y + 22), "click", "1")
        desktop.xdotool("key", "ctrl+a", "ctrl+v")
        pasted = ds.poll(lambda: values(shown.dump(os.path.join(work, "paste.json")), "montant"),
                         until=lambda found: found and found[0].startswith("Épargne d'été "), interval=0.2)
        print("montant:", pasted)
        check(pasted and pasted[0].startswith("Épargne d'été "), "its text is pasted in, accents and all")
        owner.terminate()
        owner.wait()
        check(shown.close() == 0, "the keys scene ended cleanly")

    # HiDPI: the same window at scale 1 and 2.
    pictures = {}
    for scale in ("1", "2"):
        desktop.env["GDK_SCALE"] = scale
        with ds.Shown(desktop, "keys") as shown:
            window = window_of(desktop, shown.pid, "Clavier")
            pictures[scale] = ds.settled(lambda: picture(desktop, window, os.path.join(work, "scale%s.png" % scale)),
                                         what="the window at scale " + scale)
            shown.close()
    desktop.env.pop("GDK_SCALE")
    (w1, h1, one), (w2, h2, two) = pictures["1"], pictures["2"]
    check((w2, h2) == (2 * w1, 2 * h1), "at scale 2 the window has twice the pixels (%dx%d, %dx%d)" %
          (w1, h1, w2, h2))
    if (w2, h2) == (2 * w1, 2 * h1):
        # Each 2 x 2 block against the pixel it stands for: close on average, and many
        # blocks are not uniform (edges drawn at the finer grid, not a pixel doubled).
        diff = 0
        mixed = 0
        for yy in range(h1):
            for xx in range(w1):
                block = [two[(2 * yy + dy) * w2 + 2 * xx + dx] for dy in (0, 1) for dx in (0, 1)]
                diff += abs(sum(block) / 4 - one[yy * w1 + xx])
                mixed += max(block) - min(block) > 40
        mean = diff / (w1 * h1)
        print("mean difference %.2f, mixed blocks %d" % (mean, mixed))
        check(mean < 12, "the scale-2 picture shows what the scale-1 one does (mean difference %.1f)" % mean)
        check(mixed > 200, "text and lines are drawn at the finer grid (%d mixed blocks)" % mixed)

checks.finish()
