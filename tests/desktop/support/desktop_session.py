"""A private X display (Xvfb on a free display number) with a window manager on it
(openbox: title bars, borders, placement, maximising, as a person's desktop has) for
the desktop tests, and, when asked, a private session bus with the accessibility bus
beside it. Everything started here is stopped when the session ends."""

import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
PROGRAM = os.path.join(BINARY, "program", "kambrio")


def skip_without_display_server():
    """Ends the test as skipped when the virtual display is not installed (never on CI,
    where scripts/deps.sh installs it). The session asks the display server through the
    X client library: a script started by an interpreter without it runs again, in this
    process, under one that has it."""
    if shutil.which("xvfb-run") is None or shutil.which("Xvfb") is None:
        print("SKIP: xvfb-run is not installed (bash scripts/deps.sh installs it)")
        sys.exit(0)
    python = python_with("Xlib")
    if python is None:
        sys.exit("the X client library for Python (python3-xlib) is missing: bash scripts/deps.sh installs it")
    if python != sys.executable:
        os.execv(python, [python, os.path.abspath(sys.argv[0])] + sys.argv[1:])


def window_manager_or_exit():
    """The window manager's program (scripts/deps.sh installs it)."""
    path = shutil.which("openbox")
    if path is None:
        sys.exit("the window manager (openbox) is missing: bash scripts/deps.sh installs it")
    return path


def python_with(module):
    """An interpreter that has the module: this one when it finds it (without loading it
    here, where it may not be used), else the system's when it loads it; None if neither."""
    import importlib.util
    if sys.executable and importlib.util.find_spec(module) is not None:
        return sys.executable
    for candidate in ("/usr/bin/python3",):
        if subprocess.run([candidate, "-c", "import " + module], capture_output=True).returncode == 0:
            return candidate
    return None


def python_with_atspi():
    """An interpreter that has the accessibility client library."""
    return python_with("pyatspi")


def python_with_gtk():
    """An interpreter that has GTK's introspection bindings (for tests/desktop/support/gtk_peer.py)."""
    for candidate in (sys.executable, "/usr/bin/python3"):
        if candidate and subprocess.run([candidate, "-c", "import gi; gi.require_version('Gtk', '3.0')"],
                                        capture_output=True).returncode == 0:
            return candidate
    return None


PEER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtk_peer.py")


def gtk_python_or_exit():
    python = python_with_gtk()
    if python is None:
        sys.exit("GTK's Python bindings (python3-gi, gir1.2-gtk-3.0) are missing: bash scripts/deps.sh installs them")
    return python


def poll(read, until=bool, timeout=20, interval=0.1):
    """Reads read() again, a short pause between reads, until until(value) holds or the
    time is up; the last value read, for the caller's check to say what never came."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if until(value) or time.monotonic() > deadline:
            return value
        time.sleep(interval)


def settled(capture, timeout=20, interval=0.5, what="the picture"):
    """What capture() gives once two captures in a row, interval apart, are alike and not
    empty (a window drawn and left alone for that long); an error naming what if it is
    still changing when the time is up."""
    previous = capture()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        time.sleep(interval)
        current = capture()
        if current and current == previous:
            return current
        previous = current
    raise AssertionError("%s never settled in %d s" % (what, timeout))


class Checks:
    """check(condition, what) prints each step; finish() ends the test with the failures."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what)
        if not condition:
            self.failures.append(what)
        return condition

    def finish(self):
        if self.failures:
            sys.exit("failed: " + "; ".join(self.failures))
        print("ok")


def dump_values(dump, key, wanted):
    """The values of the views of a window server dump whose key (id, class) is wanted."""
    import json
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get(key) == wanted:
                found.append(node.get("value", ""))
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(json.loads(dump))
    return found


def window_titled(desktop, pid, title, timeout=20):
    """The X window of the process with that title, once it shows."""
    return desktop.wait_for(lambda: desktop.titled(pid, title), timeout=timeout, what="the window " + title)[0]


def open_first_account(desktop, program, account="Compte courant"):
    """In the main window of a program started on the sample group, from the keyboard:
    Tab past the toolbar's three controls and its search field to the documents pane, and
    Down to the group's first account; the main window once its title names the account."""
    main = window_titled(desktop, program.pid, "Kambrio")
    # The group's documents listed and drawn before the keys come.
    desktop.settled_pixels(main, "the main window showing the group")
    desktop.focus(main)
    desktop.xdotool("key", "Tab", "Tab", "Tab", "Tab", "Tab", "Down")
    return window_titled(desktop, program.pid, "Kambrio - " + account)


def new_operation_typed(desktop, program, register, label, amount):
    """From the register, control-Return opens a new operation whose label (one Tab on) and
    amount (four fields further) are typed; the form's window, focus on the amount."""
    desktop.focus(register)
    desktop.xdotool("key", "ctrl+Return")
    dialog = window_titled(desktop, program.pid, "Nouvelle opération", timeout=30)
    desktop.focus(dialog)
    desktop.xdotool("key", "Tab")
    desktop.xdotool("type", "--delay", "40", label)
    desktop.xdotool("key", "Tab", "Tab", "Tab", "Tab")
    desktop.xdotool("type", "--delay", "40", amount)
    return dialog


def decline_blank_forms(desktop, program, title="Nouvelle opération"):
    """The next blank form an entry shows once one is recorded, declined with Escape
    (pressed again when it comes before the form has the keyboard)."""
    for _ in range(3):
        forms = desktop.titled(program.pid, title)
        if not forms:
            break
        desktop.focus(forms[0])
        desktop.xdotool("key", "Escape")
        if poll(lambda: not desktop.titled(program.pid, title), timeout=10):
            break
    desktop.wait_for(lambda: not desktop.titled(program.pid, title), what="the form to close")


def geometry(desktop, window):
    """x, y, width, height of an X window's own area on the screen (inside the window
    manager's frame: xdotool's geometry would give the frame's place)."""
    return desktop.x.geometry(window)


def rerun_in_session_bus():
    """Runs this script again inside a private session bus (dbus-run-session), with an
    interpreter that can speak to the accessibility bus; returns in the second run."""
    if os.environ.get("KAMBRIO_IN_SESSION_BUS") == "1":
        return
    python = python_with_atspi()
    if python is None:
        sys.exit("the accessibility client (python3-pyatspi) is missing: bash scripts/deps.sh installs it")
    env = dict(os.environ, KAMBRIO_IN_SESSION_BUS="1")
    done = subprocess.run(["dbus-run-session", "--", python, os.path.abspath(sys.argv[0])] + sys.argv[1:], env=env)
    sys.exit(done.returncode)


def desktop_language():
    """The locale the programs get, as a desktop session gives it (LANG): "C.UTF-8", or
    KAMBRIO_DESKTOP_LANG for the runs in the French locale. A locale the C library does
    not have ends the test as failed: GTK would quietly fall back to "C"."""
    wanted = os.environ.get("KAMBRIO_DESKTOP_LANG", "C.UTF-8")
    import locale
    previous = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, wanted)
    except locale.Error:
        sys.exit("the locale " + wanted + " is not installed: as root, bash scripts/deps.sh makes it")
    finally:
        locale.setlocale(locale.LC_ALL, previous)
    return wanted


class Desktop:
    """with Desktop(accessibility=True) as d: d.env has DISPLAY (and the buses)."""

    def __init__(self, accessibility=False, size="1280x800x24"):
        self.accessibility = accessibility
        self.size = size
        self.processes = []
        self.homes = []
        self.env = dict(os.environ)
        self.x = None

    def __enter__(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", self.size, "-nolisten", "tcp",
                                 "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            self.__exit__(None, None, None)
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.strip().decode()
        self.env.pop("WAYLAND_DISPLAY", None)
        import x_connection
        self.x = x_connection.Connection(self.env["DISPLAY"])
        # The programs are built with the sanitizers; GTK's own caches are not leaks of ours.
        self.env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1"
        # A GTK or ATK critical is a widget used after the kit let it go, or a call the
        # kit refuses: the program stops on it (its message on standard error) and the
        # check fails, rather than going on over a broken window.
        self.env["G_DEBUG"] = "fatal-criticals"
        self.env["GTK_A11Y"] = "atspi" if self.accessibility else "none"
        self.env["NO_AT_BRIDGE"] = "0" if self.accessibility else "1"
        self.env["GDK_BACKEND"] = "x11"
        self.env["GTK_IM_MODULE"] = "gtk-im-context-simple"
        self.language = desktop_language()
        self.env["LANG"] = self.env["LC_ALL"] = self.language
        # Files the program hands to the desktop are recorded, not opened in other
        # programs whose windows would cover the next scene.
        tools = tempfile.mkdtemp(prefix="kambrio-desktop-tools-")
        self.homes.append(tools)
        self.opened = os.path.join(tools, "opened.txt")
        with open(os.path.join(tools, "xdg-open"), "w") as stub:
            stub.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened)
        os.chmod(os.path.join(tools, "xdg-open"), 0o755)
        self.env["PATH"] = tools + os.pathsep + self.env.get("PATH", "")
        self.start_window_manager()
        if self.accessibility:
            launcher = "/usr/libexec/at-spi-bus-launcher"
            self.processes.append(subprocess.Popen([launcher, "--launch-immediately"], env=self.env,
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            self.wait_for(self.accessibility_bus_running, what="the accessibility bus (org.a11y.Bus)")
        return self

    def accessibility_bus_running(self):
        """Whether the accessibility bus's launcher has taken its name on the session bus."""
        found = self.run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus",
                         check=False).stdout
        return "boolean true" in found

    def start_window_manager(self):
        """Starts openbox with its stock configuration and waits until it manages the
        screen (it names itself on the root window)."""
        manager = window_manager_or_exit()
        # Its own empty home: no configuration of the person running the tests.
        home = tempfile.mkdtemp(prefix="kambrio-openbox-")
        self.homes.append(home)
        env = dict(self.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        self.processes.append(subprocess.Popen([manager, "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.window_manager_running():
                return
            if self.processes[-1].poll() is not None:
                break
            time.sleep(0.1)
        self.__exit__(None, None, None)
        raise RuntimeError("the window manager did not start")

    def window_manager_running(self):
        return self.x.numbers("root", "_NET_SUPPORTING_WM_CHECK") is not None

    def __exit__(self, *exc):
        if self.x is not None:
            self.x.close()
            self.x = None
        for p in reversed(self.processes):
            stop(p, 5)
        self.processes.clear()
        for home in self.homes:
            shutil.rmtree(home, ignore_errors=True)
        self.homes.clear()
        return False

    def run(self, *args, check=True, timeout=60):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True, text=True, timeout=timeout)

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check)

    def windows(self, pid, name=None):
        """The shown X windows of a process (those whose title matches the pattern name,
        when given), as decimal ids."""
        found = self.x.windows(pid)
        if name is not None:
            found = [w for w in found if re.search(name, self.title(w))]
        return found

    def title(self, window):
        """The X window's title; empty once it went."""
        return self.x.title(window)

    def titled(self, pid, title):
        """The shown X windows of a process with exactly that title."""
        return [w for w in self.windows(pid) if self.title(w) == title]

    def titles(self, pid):
        """The titles of the shown X windows of a process."""
        return [self.title(w) for w in self.windows(pid)]

    def transient_for(self, window):
        """The X window the window manager keeps this one above (WM_TRANSIENT_FOR), or ""."""
        owner = self.x.numbers(window, "WM_TRANSIENT_FOR")
        return str(owner[0]) if owner else ""

    def focused(self):
        """The X window that has the keyboard (the client window holding it), or ""."""
        return self.x.focused()

    def wait_for(self, condition, timeout=20, what="the condition", interval=0.1):
        """condition()'s value once it is true; an error naming what if it never is."""
        value = poll(condition, timeout=timeout, interval=interval)
        if not value:
            raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))
        return value

    def new_window(self, pid, known, what="a new window", timeout=20):
        """The first shown X window of the process not among known, once there is one
        (menus and pop-ups are windows of their own)."""
        return self.wait_for(lambda: [w for w in self.windows(pid) if w not in known], timeout=timeout,
                             what=what)[0]

    def pixels(self, window):
        """The window's pixels as 8-bit RGB bytes; empty while the window cannot be read
        (gone, or not on screen)."""
        return self.x.picture(window)[2]

    def picture(self, window):
        """width, height and pixels (8-bit RGB bytes) of the window; 0, 0, b"" while it
        cannot be read."""
        return self.x.picture(window)

    def settled_pixels(self, window, what="the window's picture", timeout=20):
        """The window's pixels once two captures in a row are alike (drawn and left alone)."""
        return settled(lambda: self.pixels(window), timeout=timeout, what=what)

    def program_env(self, work, **more):
        """The program's environment on this display: its settings and home under work
        (the home made), and a web site that answers nobody."""
        env = dict(self.env, XDG_CONFIG_HOME=os.path.join(work, "config"), HOME=os.path.join(work, "home"),
                   KAMBRIO_WEBSITE="http://127.0.0.1:1/", **more)
        os.makedirs(env["HOME"], exist_ok=True)
        return env

    def focus(self, window, timeout=20):
        """Gives the window the keyboard and waits until the display server says it has
        it (keys sent after this reach it, queued behind its focus change); whether it has."""
        try:
            # --sync waits for as long as the window cannot take the keyboard.
            self.run("xdotool", "windowfocus", "--sync", window, check=False, timeout=timeout)
        except subprocess.TimeoutExpired:
            return False
        # Read back: a window that went meanwhile, or whose keyboard a child holds, is not
        # waited for long.
        return poll(lambda: self.focused() == str(window), timeout=min(timeout, 5))


def descendants(node):
    """Every accessible object under node, depth first; those that went meanwhile are passed over."""
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    """Whether the accessible object is on the screen now."""
    import pyatspi
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find_named(root, role, name, timeout=10, shown=False):
    """The first accessible object under root with that role and name (and on the screen,
    when shown), looked for again until it is there or the time is up (then None)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for node in descendants(root):
            try:
                if node.getRoleName() == role and node.name == name and (not shown or showing(node)):
                    return node
            except Exception:
                pass
        time.sleep(0.2)
    return None


def press(node, names=("press", "click")):
    """Runs the accessible object's first action among names, as a reader's user does;
    whether the bus took it."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            return action.doAction(i)
    return False


def focus_heard(new):
    """A step's default wait in run_heard: a new focus heard since the step."""
    return bool(new)


def heard(role=None, name=None):
    """A step's wait in run_heard: a focus heard on an object of that role and name."""
    return lambda new: any((role is None or r == role) and (name is None or n == name) for r, n, _ in new)


def run_heard(app, steps, timeout=60):
    """Runs steps one by one in the accessibility client's loop, hearing each new focus
    as (role, name, text of an entry); what was heard. A step is an action, or (action,
    awaited): the next step comes once awaited(what was heard since the action) holds,
    by default once a new focus was heard; a step whose wait is None needs none. The loop
    ends after the last step's wait, or when the time is up."""
    import pyatspi
    from gi.repository import GLib
    heard = []

    def focused(event):
        if event.detail1 == 1:
            try:
                source = event.source
                role = source.getRoleName()
                text = source.queryText().getText(0, -1) if role == "entry" else ""
                heard.append((role, source.name, text))
            except Exception:
                pass

    pending = [step if isinstance(step, tuple) else (step, focus_heard) for step in steps]
    waiting = {"awaited": None, "from": 0}

    def tick():
        awaited = waiting["awaited"]
        if awaited is not None and not awaited(heard[waiting["from"]:]):
            return True
        if not pending:
            pyatspi.Registry.stop()
            return False
        action, waiting["awaited"] = pending.pop(0)
        waiting["from"] = len(heard)
        action()
        return True

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    # A round trip to the program after the registration: the registry announces a new
    # listener to the programs as it registers it, and the program reads its bus in order,
    # so its answer comes after it has heard of the listener (it sends no focus event
    # nobody listens to). Asked for its attributes, which no client caches, so that the
    # question really travels to the program.
    try:
        app.getAttributes()
    except Exception:
        pass
    sources = [GLib.timeout_add(50, tick), GLib.timeout_add(timeout * 1000, lambda: pyatspi.Registry.stop() or False)]
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
    for source in sources:
        if GLib.MainContext.default().find_source_by_id(source):
            GLib.source_remove(source)
    return heard


def application(pid, timeout=20):
    """The accessible application of that process once it is on the bus, or None."""
    import pyatspi
    deadline = time.time() + timeout
    while time.time() < deadline:
        root = pyatspi.Registry.getDesktop(0)
        for i in range(root.childCount):
            app = root.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def stop(process, timeout=15):
    """Ends a process that is still running: asked first, killed when it does not go."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def press_menu_path(app, checks, *titles):
    """Presses a menu of the strip, then each item along titles, on the accessibility bus
    as a reader's user does; whether every press was taken (each step checked)."""
    for n, title in enumerate(titles):
        node = find_named(app, "menu" if n == 0 else "menu item", title, timeout=20, shown=True)
        if not checks.check(node is not None and press(node), "%s is pressed" % title):
            return False
    return True


def answer_file_chooser(desktop, pid, checks, title, path, save=False):
    """The desktop's file chooser of that title answered as a person does: the path typed
    (after Ctrl+L in an open chooser, over the proposed name in a save chooser), shown
    whole, then Return; whether the chooser took it and closed (checked)."""
    found = poll(lambda: desktop.titled(pid, title))
    if not checks.check(bool(found), "the chooser %s comes (windows: %s)" % (title, desktop.titles(pid))):
        return False
    chooser = found[0]
    desktop.focus(chooser)
    before = desktop.settled_pixels(chooser, "the file chooser")
    desktop.xdotool("key", "ctrl+a" if save else "ctrl+l")
    poll(lambda: desktop.pixels(chooser), until=lambda now: now and now != before, timeout=10)
    desktop.xdotool("type", "--delay", "20", path)
    # The path shown whole before Return: the chooser completes names as they come.
    desktop.settled_pixels(chooser, "the typed path")
    desktop.xdotool("key", "Return")
    return checks.check(poll(lambda: chooser not in desktop.windows(pid), timeout=10),
                        "the chooser takes " + os.path.basename(path))


def open_menu(desktop, window, pid, *keys, timeout=20):
    """Gives the window the keyboard, presses keys (F10: the strip's first menu) and
    waits for the menu's own window; that window."""
    desktop.focus(window)
    known = set(desktop.windows(pid))
    deadline = time.monotonic() + timeout
    # Keys that reach the window just as a dialog's grab ends, or before a window just
    # closed hands the keyboard back, can go unheard: with no menu a few seconds on, they
    # are pressed again.
    while True:
        desktop.xdotool("key", *keys)
        left = deadline - time.monotonic()
        opened = poll(lambda: [w for w in desktop.windows(pid) if w not in known], timeout=min(8, max(left, 0)))
        if opened:
            return opened[0]
        if time.monotonic() >= deadline:
            raise AssertionError("timed out after %d s waiting for the menu opened by %s" % (timeout, " ".join(keys)))
        desktop.focus(window, timeout=5)


def quit_from_strip(desktop, window, program):
    """Kambrio/Quitter from the menu strip (F10, then its last item past the separator);
    the program's exit status."""
    # open_menu presses F10 again when no menu came (a window just closed may hand the
    # keyboard back late); a run still going after a while has its menus closed with
    # Escape and is asked again.
    for _ in range(3):
        open_menu(desktop, window, program.pid, "F10")
        desktop.xdotool("key", "--delay", "80", "Down", "Down", "Return")
        try:
            return program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            desktop.xdotool("key", "Escape", check=False)
            desktop.xdotool("key", "Escape", check=False)
    return program.wait(timeout=30)


def make_sample(folder):
    """Makes the sample group afresh in folder (folder/Exemple), as the build makes its own:
    a copy of the build's would be a moved group whose old place still holds the accounts,
    which the program rightly points out before anything else."""
    os.makedirs(folder, exist_ok=True)
    config = os.path.join(folder, ".config")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_CONFIG_HOME=config, HOME=config)
    subprocess.run([PROGRAM, "--script", os.path.join(SOURCE, "resources", "sample", "Exemple.kscript"), "--files",
                    folder], env=env, cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(folder, "Exemple")


class Shown:
    """kambrio_script_runner --show SCENE...: the scenes on the display, taking "dump"
    and "quit" on standard input."""

    def __init__(self, desktop, *scenes):
        self.desktop = desktop
        self.process = subprocess.Popen([RUNNER, "--show"] + list(scenes), env=desktop.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if line.strip() != "shown":
            raise AssertionError("the scenes did not open: " + repr(line))

    @property
    def pid(self):
        return self.process.pid

    def dump(self, path, timeout=60):
        self.process.stdin.write("dump " + path + "\n")
        self.process.stdin.flush()
        if not select.select([self.process.stdout], [], [], timeout)[0]:
            raise AssertionError("the scenes did not answer a dump in %d s" % timeout)
        answer = self.process.stdout.readline().strip()
        if answer != "dumped " + path:
            raise AssertionError("no dump: " + repr(answer))
        with open(path, encoding="utf-8") as f:
            return f.read()

    def dump_when(self, path, condition, what, timeout=20):
        """The window server's dump once condition(dump) holds, dumped again until then;
        an error naming what if it never does."""
        found = poll(lambda: self.dump(path), until=condition, timeout=timeout, interval=0.2)
        if not condition(found):
            raise AssertionError("timed out after %d s waiting for %s" % (timeout, what))
        return found

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
            except BrokenPipeError:
                pass
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
