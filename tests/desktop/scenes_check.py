#!/usr/bin/env python3
"""The kit scenes of tests/scripts shown by the desktop presenter: each script runs as
usual, and at each snapshot the window is also put on the screen; a picture of the
screen is compared, loosely, with the same golden as the headless picture."""

import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()

scripts = sorted(glob.glob(os.path.join(ds.SOURCE, "tests", "scripts", "*.kscript")))
goldens = os.path.join(ds.SOURCE, "tests", "goldens", "scripts")
failed = []
pictures = 0
with ds.Desktop() as desktop:
    for script in scripts:
        name = os.path.splitext(os.path.basename(script))[0]
        out = os.path.join(ds.BINARY, "desktop-output" + ("" if desktop.language == "C.UTF-8" else "-" + desktop.language),
                           name)
        shutil.rmtree(out, ignore_errors=True)
        done = subprocess.run([ds.RUNNER, "--goldens", goldens, "--out", out, "--present", script],
                              env=desktop.env, capture_output=True, text=True, timeout=120)
        shots = [f for f in os.listdir(out) if f.endswith("-screen.png")] if os.path.isdir(out) else []
        pictures += len(shots)
        print("%-10s status %d, %d screen pictures" % (name, done.returncode, len(shots)))
        if done.returncode != 0:
            failed.append(name)
            print(done.stderr)
# Every snapshot of the scripts is also a picture of the screen (12 when written).
if pictures < 12:
    sys.exit("only %d pictures of the screen were taken" % pictures)
if failed:
    sys.exit("failed on the screen: " + ", ".join(failed))
print("ok")
