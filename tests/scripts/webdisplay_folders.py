#!/usr/bin/env python3
"""The web display's event script (tests/scripts/webdisplay.kscript) run three times at
once, two of the runs under the same temporary folder ($TMPDIR) and one under another:
every run passes, shows its pages from a folder of its own under its $TMPDIR, and leaves
nothing behind; a folder of the old fixed name (another checkout's) is left alone."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "scripts")
SCRIPT = os.path.join(SOURCE, "tests", "scripts", "webdisplay.kscript")
OUT = os.path.join(BINARY, "script-output", "webdisplay-folders")


def addresses(dump):
    """Every value of the view "adresse" in a JSON dump."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("id") == "adresse" and "value" in node:
                found.append(node["value"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    walk(dump)
    return found


failures = []
shutil.rmtree(OUT, ignore_errors=True)
with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
    # Another checkout's folder, of the name every run once shared.
    other = os.path.join(first, "kambrio-fenetre")
    os.makedirs(other)
    with open(os.path.join(other, "index.html"), "w") as page:
        page.write("<html></html>")
    runs = []
    for number, tmp in enumerate((first, first, second)):
        out = os.path.join(OUT, str(number))
        env = dict(os.environ, TMPDIR=tmp)
        runs.append((tmp, out, subprocess.Popen([RUNNER, "--goldens", GOLDENS, "--out", out, SCRIPT], env=env,
                                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)))
    folders = []
    for tmp, out, run in runs:
        _, errors = run.communicate(timeout=240)
        if run.returncode != 0:
            failures.append("a run under %s failed:\n%s" % (tmp, errors))
            continue
        with open(os.path.join(out, "web-home.json")) as dump:
            shown = addresses(json.load(dump))
        prefix = "file://" + os.path.join(tmp, "kambrio-fenetre-")
        if not shown or not all(a.startswith(prefix) for a in shown):
            failures.append("a run under %s showed %s, not a page under %s…" % (tmp, shown, prefix))
            continue
        folders.append(shown[0][len("file://"):].split("/app/")[0])
    if len(set(folders)) != len(folders):
        failures.append("runs shared a folder: %s" % folders)
    if not os.path.exists(os.path.join(other, "index.html")):
        failures.append("a run removed another checkout's folder %s" % other)
    for tmp in (first, second):
        left = sorted(name for name in os.listdir(tmp) if name != "kambrio-fenetre")
        if left:
            failures.append("runs left %s in %s" % (left, tmp))

if failures:
    sys.exit("\n".join(failures))
print("three runs at once, each in a folder of its own")
