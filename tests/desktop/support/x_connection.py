"""One connection to the test's display server, kept for the whole session: the questions
the desktop checks ask again and again while they wait (the shown windows of a process,
their titles, the window with the keyboard, a window's place and its pixels) answered
over it, with no process started for each. Input (keys, clicks, focus changes) stays
with xdotool. Plain Xlib (python3-xlib): no toolkit in the check's own process.

Each answer is the one the command-line tools gave: windows as decimal ids in xdotool's
search order, titles as xdotool read them, the focus as xdotool's getwindowfocus,
places as xwininfo's, pixels as ImageMagick's import gave them (8-bit RGB)."""

from Xlib import X, Xatom, display, error
from Xlib.protocol import request

# What a window that went meanwhile, or a connection that closed, raises.
GONE = (error.XError, error.ConnectionClosedError)
# The most bytes of pixels asked at once.
STRIP = 1 << 17


class Connection:
    def __init__(self, name):
        self.display = display.Display(name)
        self.root = self.display.screen().root
        atom = self.display.intern_atom
        self.net_wm_pid = atom("_NET_WM_PID")
        self.net_wm_name = atom("_NET_WM_NAME")
        self.wm_state = atom("WM_STATE")

    def close(self):
        try:
            self.display.close()
        except GONE:
            pass

    def window(self, window):
        return self.display.create_resource_object("window", int(window))

    def _property(self, window, atom):
        """The property's value, or None when the window has none (or went)."""
        try:
            found = window.get_full_property(atom, X.AnyPropertyType)
        except GONE:
            return None
        return found.value if found is not None else None

    def numbers(self, window, name):
        """The numbers a window's property holds (ids, cardinals), or None when it has
        none; window "root" is the screen's root window."""
        window = self.root if window == "root" else self.window(window)
        found = self._property(window, self.display.intern_atom(name))
        return list(found) if found is not None else None

    def windows(self, pid):
        """The viewable windows of the process (by _NET_WM_PID), as xdotool search
        --onlyvisible --pid lists them: each level's matches, then each child's windows
        in turn. The tree is read a level at a time, every window of a level asked at
        once (not a round trip each); a window under one that is not viewable is not
        viewable either: such a branch is passed over."""
        children = {}
        matches = set()
        level = [self.root.id]
        while level:
            below = []
            for window, tree in zip(level, self._ask(request.QueryTree, level)):
                children[window] = [child.id for child in tree.children] if tree is not None else []
                below += children[window]
            shown = [window for window, attributes in zip(below, self._ask(request.GetWindowAttributes, below))
                     if attributes is not None and attributes.map_state == X.IsViewable]
            owners = self._ask(request.GetProperty, shown, delete=False, property=self.net_wm_pid,
                               type=X.AnyPropertyType, long_offset=0, long_length=1)
            for window, owner in zip(shown, owners):
                if owner is not None and owner.property_type != X.NONE and owner.value[0] == 32 and \
                        len(owner.value[1]) and owner.value[1][0] == pid:
                    matches.add(window)
            level = shown
        found = []

        def walk(window):
            found.extend(str(child) for child in children[window] if child in matches)
            for child in children[window]:
                if child in children:
                    walk(child)

        walk(self.root.id)
        return found

    def _ask(self, kind, windows, **fields):
        """The replies to one request of that kind for each window, sent together; None
        for a window that went."""
        pending = [kind(display=self.display.display, defer=True, window=window, **fields) for window in windows]
        replies = []
        for asked in pending:
            try:
                asked.reply()
                replies.append(asked)
            except error.XError:
                replies.append(None)
        return replies

    def title(self, window):
        """The window's title (_NET_WM_NAME, else WM_NAME) as UTF-8 text, stripped; empty
        for a window that went."""
        window = self.window(window)
        name = self._property(window, self.net_wm_name)
        if not name:
            name = self._property(window, Xatom.WM_NAME)
        if not name:
            return ""
        if isinstance(name, str):
            return name.strip()
        return bytes(name).decode("utf-8", errors="replace").strip()

    def focused(self):
        """The window that has the keyboard, as xdotool getwindowfocus names it: the
        focus window, or its first ancestor that is a managed client (WM_STATE); "" when
        there is none."""
        try:
            window = self.display.get_input_focus().focus
        except GONE:
            return ""
        while isinstance(window, display.drawable.Window) and window.id != self.root.id:
            if self._property(window, self.wm_state) is not None:
                return str(window.id)
            try:
                window = window.query_tree().parent
            except GONE:
                return ""
        return ""

    def geometry(self, window):
        """x, y, width, height of the window's own area on the screen, as xwininfo gives
        its absolute upper-left corner and size."""
        window = self.window(window)
        attributes = window.get_geometry()
        place = self.root.translate_coords(window, -attributes.border_width, -attributes.border_width)
        return (place.x, place.y, attributes.width, attributes.height)

    def picture(self, window):
        """width, height and the 8-bit RGB bytes of the part of the window on the screen;
        0, 0, b"" while the window cannot be read (gone, or not viewable)."""
        try:
            target = self.window(window)
            if target.get_attributes().map_state != X.IsViewable:
                return 0, 0, b""
            x, y, width, height = self.geometry(window)
            screen = self.display.screen()
            left, top = max(x, 0), max(y, 0)
            right, bottom = min(x + width, screen.width_in_pixels), min(y + height, screen.height_in_pixels)
            if right <= left or bottom <= top:
                return 0, 0, b""
            # Read in bands of rows no longer than a read of the connection: one large
            # answer would be gathered piece by piece at a cost that grows with its size.
            rows = max(1, STRIP // ((right - left) * 4))
            data = b"".join(bytes(target.get_image(left - x, row - y, right - left, min(rows, bottom - row), X.ZPixmap,
                                                   0xFFFFFFFF).data) for row in range(top, bottom, rows))
        except GONE:
            return 0, 0, b""
        return right - left, bottom - top, self._rgb(data, right - left, bottom - top)

    def _rgb(self, data, width, height):
        """8-bit RGB bytes of a ZPixmap image of a true-colour screen of depth 24 (four
        bytes a pixel, blue first, rows padded to the format's scanline unit)."""
        info = self.display.display.info
        layout = next(f for f in info.pixmap_formats if f.depth == 24)
        if layout.bits_per_pixel != 32 or info.image_byte_order != X.LSBFirst:
            raise RuntimeError("the display's pixels are not 32-bit little-endian")
        stride = (width * 32 + layout.scanline_pad - 1) // layout.scanline_pad * layout.scanline_pad // 8
        if stride != width * 4:
            data = b"".join(data[row * stride:row * stride + width * 4] for row in range(height))
        out = bytearray(width * height * 3)
        out[0::3] = data[2::4]
        out[1::3] = data[1::4]
        out[2::3] = data[0::4]
        return bytes(out)
