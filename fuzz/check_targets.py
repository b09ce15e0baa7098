#!/usr/bin/env python3
"""The fuzz program's targets: started under a name that is no target's, it runs nothing
and lists the targets, which are the fuzz_*.cpp sources; and beside it, fuzz_<name> links
to it for each of them, by a relative path.

Usage: check_targets.py PROGRAM FUZZ_SOURCE_FOLDER
"""
import os
import pathlib
import subprocess
import sys
import tempfile

program = pathlib.Path(sys.argv[1]).absolute()
sources = {p.stem for p in pathlib.Path(sys.argv[2]).glob("fuzz_*.cpp")}
faults = []

with tempfile.TemporaryDirectory() as folder:
    unknown = pathlib.Path(folder, "fuzz_no_such_target")
    unknown.symlink_to(program)
    # An input the fuzzer would run if a target were chosen.
    seed = pathlib.Path(folder, "seed")
    seed.write_bytes(b"x")
    for started_as in (program, unknown):
        run = subprocess.run([str(started_as), str(seed)], capture_output=True, text=True, timeout=120)
        listed = {line for line in run.stderr.splitlines() if line.startswith("fuzz_")}
        if run.returncode == 0 or "Running:" in run.stderr:
            faults.append(f"{started_as.name}: ran, exit {run.returncode}")
        if listed != sources:
            faults.append(f"{started_as.name}: lists {sorted(listed ^ sources)} against the sources")

for name in sorted(sources):
    link = program.parent / name
    if not link.is_symlink() or os.readlink(link) != program.name:
        faults.append(f"{link}: not a relative link to {program.name}")

print("\n".join(faults) or f"{len(sources)} fuzz targets, each with its link")
sys.exit(1 if faults else 0)
