#!/usr/bin/env python3
"""The desktop's large libraries come with their first use: the program's main window
shows with the presenter's module (GTK), and its display area's web view brings the web
engine (kambrio-webkit.so with WebKitGTK), but not the off-screen GL; a chart of the
scenes, with no web view, is drawn with neither the web engine nor GL (the 3-D pie's
renderer is loaded with its first scene: tests/platform/GLContext_test.cpp). Without the
web engine's module (a module folder holding only the presenter's), the program names the
missing module on standard error, shows its pages in the built-in engine, and quits
normally. A main window showing no web page (its pages not installed beside the program)
never loads the web engine."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

def mapped(pid):
    """The file names mapped into the process."""
    names = set()
    with open("/proc/%d/maps" % pid) as maps:
        for line in maps:
            if "/" in line:
                names.add(line.rsplit("/", 1)[1].strip())
    return names


def has(pid, prefix):
    return any(name.startswith(prefix) for name in mapped(pid))


checks = ds.Checks()
with tempfile.TemporaryDirectory() as work, ds.Desktop() as desktop:
    for with_web_engine in (True, False):
        env = desktop.program_env(work)
        if not with_web_engine:
            modules = os.path.join(work, "modules")
            os.makedirs(modules, exist_ok=True)
            os.symlink(os.path.abspath(os.path.join(ds.BINARY, "program", "kambrio-desktop.so")),
                       os.path.join(modules, "kambrio-desktop.so"))
            env["KAMBRIO_MODULE_DIR"] = modules
        errors = open(os.path.join(work, "stderr-%d" % with_web_engine), "w+")
        program = subprocess.Popen([ds.PROGRAM], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            window = ds.window_titled(desktop, program.pid, "Kambrio")
            checks.check(has(program.pid, "kambrio-desktop.so") and has(program.pid, "libgtk-3"),
                         "the main window shows with the presenter's module and GTK")
            if with_web_engine:
                checks.check(ds.poll(lambda: has(program.pid, "kambrio-webkit.so")
                                        and has(program.pid, "libwebkit2gtk")),
                             "the display area's web view loads the web engine")
            else:
                def said():
                    errors.flush()
                    errors.seek(0)
                    return errors.read()
                checks.check(ds.poll(lambda: "kambrio-webkit.so ne peut pas être chargée" in said()
                                        and "moteur web" in said()),
                             "the missing web engine's module is named: " + said().strip())
            checks.check(not has(program.pid, "libOSMesa"), "no off-screen GL before the first GL scene")
            if not with_web_engine:
                checks.check(program.poll() is None and not has(program.pid, "libwebkit2gtk"),
                             "without it the program goes on")
            status = ds.quit_from_strip(desktop, window, program)
            checks.check(status == 0, "the program quits normally (status %s)" % status)
        finally:
            ds.stop(program, 0)

    # The same program where its pages are not installed beside it: the main window shows
    # no web page, and its web engine is never loaded.
    alone = os.path.join(work, "sans-pages")
    os.makedirs(alone)
    program_alone = os.path.join(alone, "kambrio")
    try:
        os.link(os.path.realpath(ds.PROGRAM), program_alone)
    except OSError:
        shutil.copy2(ds.PROGRAM, program_alone)
    env = desktop.program_env(work, KAMBRIO_MODULE_DIR=os.path.abspath(os.path.join(ds.BINARY, "program")))
    program = subprocess.Popen([program_alone], env=env, cwd=work, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = ds.window_titled(desktop, program.pid, "Kambrio")
        # Drawn and left alone: a web page would have been asked for by then.
        desktop.settled_pixels(window, "the main window")
        checks.check(has(program.pid, "kambrio-desktop.so"), "the main window shows with the presenter's module")
        checks.check(not has(program.pid, "kambrio-webkit.so") and not has(program.pid, "libwebkit2gtk"),
                     "a main window without a web page does without the web engine")
        status = ds.quit_from_strip(desktop, window, program)
        checks.check(status == 0, "the program quits normally (status %s)" % status)
    finally:
        ds.stop(program, 0)

    # A chart of the scenes, self-drawn: neither the web engine nor the off-screen GL.
    with ds.Shown(desktop, "chart") as shown:
        chart = ds.window_titled(desktop, shown.pid, "Graphique")
        desktop.settled_pixels(chart, "the chart")
        checks.check(has(shown.pid, "kambrio-desktop.so") and not has(shown.pid, "libwebkit2gtk"),
                     "a window without a web view does without the web engine")
        checks.check(not has(shown.pid, "libOSMesa") and not has(shown.pid, "libLLVM"),
                     "bars are drawn without the off-screen GL")

checks.finish()
