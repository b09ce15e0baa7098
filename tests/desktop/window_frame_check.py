#!/usr/bin/env python3
"""Windows under the window manager: the program's main window resized, maximised and
restored keeps its contents to what the screen shows (every accessible object inside the
window, no band left undrawn at the right or the bottom); a dialog moved by its title bar
opens again ten times where it was put, and in the next run too, always above the window it
came from; at twice the scale on
a 1600-pixel screen the main window fits on the screen, and the next run on a 1280 x 800
screen at the usual scale fills the work area, not the window's least size."""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
ds.rerun_in_session_bus()

import pyatspi  # noqa: E402

checks = ds.Checks()
check = checks.check


def client_rect(desktop, window):
    """x, y, width, height of the window's own area (inside the manager's frame) on the screen."""
    return ds.geometry(desktop, window)


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessage), ("pad", ctypes.c_long * 24)]


def maximise(desktop, window, on):
    """Asks the window manager to maximise the window or to put it back, as a panel's
    button does (a _NET_WM_STATE message to the root window)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(desktop.env["DISPLAY"].encode())
    try:
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.send_event = 1
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(display, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        event.xclient.data[0] = 1 if on else 0
        event.xclient.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
        event.xclient.data[2] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
        event.xclient.data[3] = 1  # from an application
        mask = (1 << 20) | (1 << 19)  # SubstructureRedirect | SubstructureNotify
        x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0, mask, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


descendants = ds.descendants
application = ds.application


def frame_named(app, name):
    try:
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == name:
                return child
    except Exception:
        pass
    return None


def outside(frame, rect):
    """The shown objects of the window whose extents reach out of rect, as text."""
    x, y, w, h = rect
    found = []
    for node in descendants(frame):
        try:
            if not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            continue
        if e.width <= 0 or e.height <= 0:
            continue
        if e.x < x - 1 or e.y < y - 1 or e.x + e.width > x + w + 1 or e.y + e.height > y + h + 1:
            found.append("%s %r at %d,%d %dx%d" % (node.getRoleName(), node.name, e.x, e.y, e.width, e.height))
    return found


def white_band(width, height, raw):
    """Whether the last columns or the last rows are pure white (drawn by nobody: the
    window's own background is not white)."""
    def white(x, y):
        i = (y * width + x) * 3
        return raw[i:i + 3] == b"\xff\xff\xff"
    right = all(white(x, y) for x in range(width - 4, width) for y in range(height // 4, height - 4))
    bottom = all(white(x, y) for y in range(height - 4, height) for x in range(width // 4, width - 4))
    return right or bottom


def placed(desktop, window, what="the window"):
    """The window's place and size once they and its picture stay alike between two looks
    (placed by the window manager and drawn by the program)."""
    return ds.settled(lambda: (client_rect(desktop, window), desktop.pixels(window)), what=what)[0]


def settle(desktop, window, what, condition):
    """Waits until the window has the place asked, then until the program has drawn it there."""
    desktop.wait_for(lambda: condition(client_rect(desktop, window)), what=what)
    placed(desktop, window, what)


with tempfile.TemporaryDirectory() as work, ds.Desktop(accessibility=True) as desktop:
    env = desktop.program_env(work)

    # The main window, resized, maximised and put back, over the sample group: its display
    # area is the program's own drawing (the home page is a white web page, which would
    # hide a band the window failed to draw).
    group = ds.make_sample(os.path.join(work, "Exemples"))
    errors = open(os.path.join(work, "stderr"), "w+")
    program = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        window = desktop.wait_for(lambda: desktop.windows(program.pid, "^Kambrio - Exemple$"), what="the main window")[0]
        app = application(program.pid)
        check(app is not None, "the program is on the accessibility bus")
        # The accessible window takes its title a little after the X window under load.
        frame = ds.poll(lambda: frame_named(app, "Kambrio - Exemple"), timeout=20) if app else None
        check(frame is not None, "its main window is there by its title")
        first = placed(desktop, window, "the main window")
        print("opened at", first)

        def inspect(step):
            rect = client_rect(desktop, window)
            away = outside(frame, rect) if frame else []
            for line in away[:20]:
                print("   outside:", line)
            check(not away, "%s: every shown object lies inside the window %s (%d outside)" % (step, rect, len(away)))
            shot = desktop.picture(window)
            check(not white_band(*shot), "%s: no white band at the right or the bottom" % step)
            return rect

        desktop.xdotool("windowsize", window, "1200", "700")
        settle(desktop, window, "the new size", lambda r: (r[2], r[3]) == (1200, 700))
        resized = inspect("resized to 1200x700")

        maximise(desktop, window, True)
        settle(desktop, window, "the maximised window", lambda r: r[2] > 1200 and r[3] > 700)
        inspect("maximised")

        maximise(desktop, window, False)
        settle(desktop, window, "the window put back", lambda r: (r[2], r[3]) == (1200, 700))
        inspect("put back")
        check(client_rect(desktop, window)[:2] == resized[:2], "put back where it was")
    finally:
        ds.stop(program)

    # A dialog: moved once by its title bar, then opened ten times, then in a new run.
    def open_dialog(shown, known):
        owner = ds.window_titled(desktop, shown.pid, "Placement")
        desktop.focus(owner)
        desktop.xdotool("mousemove", "--window", owner, "60", "45", "click", "1")
        return desktop.wait_for(lambda: [w for w in desktop.windows(shown.pid) if w not in known],
                                what="the dialog")[0]

    def close_dialog(shown, dialog):
        desktop.focus(dialog)
        desktop.xdotool("key", "Return")
        desktop.wait_for(lambda: dialog not in desktop.windows(shown.pid), what="the dialog to close")

    places = []
    # The place is kept in the preferences, for the next run.
    desktop.env["XDG_CONFIG_HOME"] = os.path.join(work, "scene-config")
    with ds.Shown(desktop, "placed") as shown:
        owner = ds.window_titled(desktop, shown.pid, "Placement")
        known = {owner}
        dialog = open_dialog(shown, known)
        # The window manager keeps it above the window it came from.
        parent = desktop.transient_for(dialog)
        check(parent == str(int(owner)), "the dialog is transient for the window it was opened from (%s)" % parent)
        x, y, w, h = placed(desktop, dialog, "the dialog")
        # Dragged by the title bar, above the dialog's own area.
        desktop.xdotool("mousemove", str(x + w // 2), str(y - 8))
        desktop.xdotool("mousedown", "1")
        for step in range(1, 11):
            desktop.xdotool("mousemove", str(x + w // 2 + 6 * step), str(y - 8 + 5 * step))
            # A hand's pace, part of what is tested: the window manager moves the window
            # with each position of the pointer it is given.
            time.sleep(0.05)
        desktop.xdotool("mouseup", "1")
        put = placed(desktop, dialog, "the dialog let go")[:2]
        check(put != (x, y), "the dialog moved by its title bar (%s to %s)" % ((x, y), put))
        close_dialog(shown, dialog)
        for _ in range(10):
            dialog = open_dialog(shown, known)
            places.append(placed(desktop, dialog, "the dialog opened again")[:2])
            close_dialog(shown, dialog)
        print("places:", places)
        check(all(p == put for p in places), "opened ten times, the dialog stays where it was put %s" % (put,))
        check(shown.close() == 0, "the scene ended cleanly")
    with ds.Shown(desktop, "placed") as shown:
        owner = ds.window_titled(desktop, shown.pid, "Placement")
        dialog = open_dialog(shown, {owner})
        again = placed(desktop, dialog, "the dialog in the next run")[:2]
        check(again == put, "in the next run the dialog opens where it was put (%s)" % (again,))
        close_dialog(shown, dialog)
        check(shown.close() == 0, "the second run ended cleanly")

# Twice the scale on a 1600 x 1000 screen: 800 x 500 points, less than the main window's
# own minimum.
with tempfile.TemporaryDirectory() as work, ds.Desktop(size="1600x1000x24") as desktop:
    env = desktop.program_env(work, GDK_SCALE="2")
    program = subprocess.Popen([ds.PROGRAM], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = desktop.wait_for(lambda: desktop.windows(program.pid, "^Kambrio$"), what="the main window")[0]

        def on_screen(rect):
            x, y, w, h = rect
            return x >= 0 and y >= 0 and x + w <= 1600 and y + h <= 1000

        # The window first shows at the size it asked for and is fitted to the screen
        # after (some seconds later on a loaded machine).
        x, y, w, h = ds.poll(lambda: client_rect(desktop, window), until=on_screen, timeout=30, interval=0.2)
        print("at scale 2:", (x, y, w, h))
        check(on_screen((x, y, w, h)),
              "at scale 2 the main window lies on the 1600 x 1000 screen (%d,%d %dx%d)" % (x, y, w, h))
        # Quit: the window's place is kept for the next run.
        desktop.focus(window)
        desktop.xdotool("key", "ctrl+q")
        check(program.wait(timeout=60) == 0, "the run at scale 2 quits cleanly")
    finally:
        ds.stop(program)

    # The next run, same settings, on a 1280 x 800 screen at the usual scale: the place
    # kept was squeezed to 800 x 500 points, less than the window's least size.
    with ds.Desktop(size="1280x800x24") as again:
        env = again.program_env(work)
        program = subprocess.Popen([ds.PROGRAM], env=env, cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            window = again.wait_for(lambda: again.windows(program.pid, "^Kambrio$"), what="the main window")[0]
            x, y, w, h = ds.poll(lambda: client_rect(again, window), until=lambda r: r[2] > 1200 and r[3] > 700,
                                 timeout=30, interval=0.2)
            print("next run on 1280 x 800:", (x, y, w, h))
            check(w > 1200 and h > 700 and x + w <= 1280 and y + h <= 800,
                  "the next run on 1280 x 800 fills the work area (%d,%d %dx%d)" % (x, y, w, h))
        finally:
            ds.stop(program)

checks.finish()
