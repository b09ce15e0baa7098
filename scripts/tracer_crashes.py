#!/usr/bin/env python3
"""Says whether every test of the last ctest run that failed failed only because the
leak checker's own tracer crashed at exit (a fault of the sanitizer's runtime, not of the
test: it stops the world at exit and now and then faults on its own).

Usage: tracer_crashes.py BUILD_DIR
Exits 0 when there were failures and each one is that crash, 1 otherwise."""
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
    for name in failed:
        match = re.search(r'^\d+/\d+ Test: ' + re.escape(name) + r'\n(.*?)^"' + re.escape(name) + r'" end time',
                          text, re.S | re.M)
        if not match:
            return 1
        output = match.group(1)
        # A test that failed or leaked before the crash is a real failure.
        if not all(s in output for s in SIGNATURE) or "[  FAILED  ]" in output or "ERROR: " in output:
            return 1
    for name in failed:
        print(f"{name}: the leak checker's tracer crashed at exit; it runs once more")
    return 0


if __name__ == "__main__":
    sys.exit(main())
