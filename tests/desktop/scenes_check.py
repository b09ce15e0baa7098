#!/usr/bin/env python3
"""The kit scenes of tests/scripts shown by the desktop presenter: each script runs as
usual, and at each snapshot the window is also put on the screen; a picture of the
screen is compared, loosely, with the same golden as the headless picture."""

import glob
import os
import re
import shutil
import subprocess
import sys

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
failed = []
# The screen as large as the largest a script asks for, so that a window or menu the
# script places near its right or bottom edge is not cut by the real screen.
with ds.Desktop(size="1600x1000x24") as desktop:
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
        done = subprocess.run([ds.RUNNER, "--goldens", goldens, "--out", out] + files + ["--present", script],
                              env=desktop.env, capture_output=True, text=True, timeout=120)
        shots = [f for f in os.listdir(out) if f.endswith("-screen.png")] if os.path.isdir(out) else []
        print("%-10s status %d, %d screen pictures" % (name, done.returncode, len(shots)))
        if done.returncode != 0:
            failed.append(name)
            print(done.stderr)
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
