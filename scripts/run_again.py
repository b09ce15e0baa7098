#!/usr/bin/env python3
"""Names the failed tests of the last ctest run that run once more:
- those that failed only because the leak checker's own tracer again at exit (a fault of
  the sanitizer's runtime, not of the test: it stops the world at exit and now and then
  faults on its own);
- the desktop checks (named desktop.*), which drive a real display server, window manager
  and accessibility bus, whose timings a loaded machine stretches.
Each runs at most four times more and must pass then (scripts/test.sh).

Usage: run_again.py BUILD_DIR
Prints a ctest -R pattern matching exactly those tests (nothing when there are none).
Exits 0 when every failure is one of them, 1 when some other failure is there too."""
import pathlib
import re
import sys

SIGNATURE = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def main() -> int:
    temporary = pathlib.Path(sys.argv[1]) / "Testing" / "Temporary"
    failed_list = temporary / "LastTestsFailed.log"
    log = temporary / "LastTest.log"
    if not failed_list.exists() or not log.exists():
        return 1
    failed = [line.split(":", 1)[1].strip() for line in failed_list.read_text().splitlines() if ":" in line]
    if not failed:
        return 1
    text = log.read_text(errors="replace")
    again = []
    for name in failed:
        match = re.search(r'^\d+/\d+ Test: ' + re.escape(name) + r'\n(.*?)^"' + re.escape(name) + r'" end time',
                          text, re.S | re.M)
        output = match.group(1) if match else ""
        # A test that failed or leaked before the crash is a real failure.
        if all(s in output for s in SIGNATURE) and "[  FAILED  ]" not in output and "ERROR: " not in output:
            print(f"{name}: the leak checker's tracer again at exit; it runs again", file=sys.stderr)
            again.append(name)
        elif name.startswith("desktop."):
            print(f"{name}: a desktop check failed; it runs again", file=sys.stderr)
            again.append(name)
    if again:
        print("^(" + "|".join(re.escape(name) for name in again) + ")$")
    return 0 if len(again) == len(failed) else 1


if __name__ == "__main__":
    sys.exit(main())
