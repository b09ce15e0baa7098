#!/usr/bin/env python3
"""The kit scenes of tests/scripts shown by the desktop presenter: each script runs as
usual, and at each snapshot the window is also put on the screen; a picture of the
screen is compared, loosely, with the same golden as the headless picture. The scripts
play one after another in one runner process, each from the state one alone starts
from; a runner that stops or stalls on a script is followed by a new one for the rest."""

import glob
import os
import re
import select
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

scripts = sorted(glob.glob(os.path.join(ds.SOURCE, "tests", "scripts", "*.kscript")))
# The scripts tests/CMakeLists.txt runs in a files folder of their own.
with open(os.path.join(ds.SOURCE, "tests", "CMakeLists.txt"), encoding="utf-8") as f:
    FOLDER_SCRIPTS = re.search(r"set\(KAMBRIO_FOLDER_SCRIPTS ([^)]*)\)", f.read()).group(1).split()
# KAMBRIO_CHECK_SCRIPTS=a,b plays only those scripts, by name (a run of one scene by hand).
only = os.environ.get("KAMBRIO_CHECK_SCRIPTS")
if only:
    wanted = set(only.split(","))
    scripts = [s for s in scripts if os.path.splitext(os.path.basename(s))[0] in wanted]
# KAMBRIO_CHECK_SHARD=k/n plays every n-th script from the k-th (ctest runs the shards side by side).
shard = os.environ.get("KAMBRIO_CHECK_SHARD")
if shard:
    k, n = (int(part) for part in shard.split("/"))
    scripts = scripts[k - 1::n]
goldens = os.path.join(ds.SOURCE, "tests", "goldens", "scripts")
# The most one script may take.
TIMEOUT = 120
# What the runner writes on standard error after each script when it plays several.
PLAYED = re.compile(r"kambrio_script_runner: played (.*), status (\d+)$")


def play(batch, env):
    """Plays the scripts of batch ((name, script, arguments) each) in one runner process; the
    (name, status, standard error) of each it got through, in order: every one, or up to
    the one it ended on (the process's status) or stalled on (status None)."""
    command = [ds.RUNNER, "--goldens", goldens, "--present"]
    for _, _, arguments in batch:
        command += arguments
    played, lines, pending = [], [], b""
    with subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as runner:
        deadline = time.monotonic() + TIMEOUT
        while True:
            ready, _, _ = select.select([runner.stderr], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                # Stalled on a script, or on the way out after the last one.
                runner.kill()
                if len(played) < len(batch):
                    played.append((batch[len(played)][0], None, "\n".join(lines)))
                else:
                    played[-1] = (played[-1][0], None, "\n".join([played[-1][2]] + lines))
                return played
            chunk = os.read(runner.stderr.fileno(), 1 << 16)
            if not chunk:
                break
            *complete, pending = (pending + chunk).split(b"\n")
            for line in complete:
                text = line.decode(errors="replace")
                mark = PLAYED.match(text)
                if mark and len(played) < len(batch):
                    played.append((batch[len(played)][0], int(mark.group(2)), "\n".join(lines)))
                    lines = []
                    deadline = time.monotonic() + TIMEOUT
                else:
                    lines.append(text)
        if pending:
            lines.append(pending.decode(errors="replace"))
        status = runner.wait()
    if len(played) < len(batch):
        played.append((batch[len(played)][0], status, "\n".join(lines)))
    elif status != max(s for _, s, _ in played):
        # Stopped after its last script (on the way out): counted against that script.
        name, last, errors = played[-1]
        played[-1] = (name, last or status, "\n".join([errors] + lines))
    return played


failed = []
# The screen as large as the largest a script asks for, so that a window or menu the
# script places near its right or bottom edge is not cut by the real screen.
with ds.Desktop(size="1600x1000x24") as desktop:
    todo = []
    for script in scripts:
        name = os.path.splitext(os.path.basename(script))[0]
        out = os.path.join(ds.BINARY, "desktop-output" + ("" if desktop.language == "C.UTF-8" else "-" + desktop.language),
                           name)
        shutil.rmtree(out, ignore_errors=True)
        # The scenes that save files do so in a folder of their own run, as ctest runs them,
        # never beside the scripts.
        files = []
        if name in FOLDER_SCRIPTS:
            files = ["--files", os.path.join(out, "files")]
            os.makedirs(files[1])
        todo.append((name, script, ["--out", out] + files + [script]))
    scenes = {name: (script, arguments[1]) for name, script, arguments in todo}
    while todo:
        played = play(todo, desktop.env)
        todo = todo[len(played):]
        for name, status, errors in played:
            script, out = scenes[name]
            shots = [f for f in os.listdir(out) if f.endswith("-screen.png")] if os.path.isdir(out) else []
            if status is None:
                print("%-10s did not end in %d s, %d screen pictures" % (name, TIMEOUT, len(shots)))
            else:
                print("%-10s status %d, %d screen pictures" % (name, status, len(shots)))
            if status != 0:
                failed.append(name)
                print(errors)
            # A script that takes snapshots also takes pictures of the screen.
            with open(script, encoding="utf-8") as text:
                snapshots = sum(1 for line in text if line.strip().startswith("snapshot"))
            if snapshots and not shots:
                failed.append(name)
                print("%s took %d snapshots and no picture of the screen" % (name, snapshots))
if not scripts:
    sys.exit("no script to play")
if failed:
    sys.exit("failed on the screen: " + ", ".join(failed))
print("ok")
