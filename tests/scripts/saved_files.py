#!/usr/bin/env python3
"""Every file an event script saves or prints lands in its own run's folder, so that two
checkouts testing at once never write the same file: the names are relative (the runner
puts the run's folder before them), and a script that ctest runs directly and saves is
given a folder of its own (KAMBRIO_FOLDER_SCRIPTS in tests/CMakeLists.txt); the scripts
of files/ and print/ run in a temporary folder of their checks."""

import glob
import os
import re
import shlex
import sys

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
SCRIPTS = os.path.join(SOURCE, "tests", "scripts")

cmake = open(os.path.join(SOURCE, "tests", "CMakeLists.txt"), encoding="utf-8").read()
found = re.search(r"set\(KAMBRIO_FOLDER_SCRIPTS ([^)]*)\)", cmake)
if not found:
    sys.exit("KAMBRIO_FOLDER_SCRIPTS is not set in tests/CMakeLists.txt")
own_folder = set(found.group(1).split())


def saved_names(path):
    """The file names the script answers save requests and print to PDF with."""
    names = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        words = shlex.split(line, comments=True)
        if len(words) >= 3 and words[:2] == ["answer", "save"] and words[2] != "cancel":
            names.append((number, words[2]))
        names += [(number, w[4:]) for w in words[1:] if words[0] == "answer" and w.startswith("pdf=")]
    return names


faults = []
for path in sorted(glob.glob(os.path.join(SCRIPTS, "**", "*.kscript"), recursive=True)):
    shown = os.path.relpath(path, SOURCE)
    names = saved_names(path)
    for number, name in names:
        if os.path.isabs(name) or ".." in name.split("/"):
            faults.append("%s:%d: %s is outside the run's folder" % (shown, number, name))
    top = os.path.dirname(path) == SCRIPTS
    script = os.path.splitext(os.path.basename(path))[0]
    if top and names and script not in own_folder:
        faults.append("%s saves files but has no folder of its own (KAMBRIO_FOLDER_SCRIPTS)" % shown)
if faults:
    sys.exit("\n".join(faults))
print("ok")
