#!/usr/bin/env python3
"""The product's sources the fuzz targets reach, kept in fuzz/reached.txt.

A build that serves the tests and the fuzzers at once (-DKAMBRIO_FUZZ_WITH_TESTS=ON)
optimises only these sources: the fuzzers need speed in the code they run, and the rest
of the product, more than half of it, compiles in a third of the time unoptimised. Every
source keeps the fuzzer's coverage, so a fuzzer that comes to reach one more still learns
from it, and is slower there only.

Usage: fuzz_reached.py BUILD_DIR [SECONDS]
Runs every fuzz target of BUILD_DIR over its seed corpus for SECONDS (20 by default, one
target per core at a time) and adds the sources they reached to fuzz/reached.txt (a
source once listed stays while it exists). Run it again after adding a fuzz target, or
seeds that reach further: a source missing from the list is fuzzed all the same, slower.
"""
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
LIST = ROOT / "fuzz" / "reached.txt"
# The folders whose sources make the product's libraries (the top CMakeLists.txt).
PRODUCT = ("platform", "graphics", "cocoa", "core", "database", "script", "ui", "records", "business",
           "account", "group", "app", "mainwindow", "register", "accountmodules", "import", "contacts",
           "accounting", "displays", "prefs", "groupreports", "sync")
HEADER = """\
# The product's sources the fuzz targets reach, one a line, from the checkout's root.
# Made by scripts/fuzz_reached.py: a build serving the tests and the fuzzers optimises
# these and compiles the rest of the product unoptimised.
"""
COVERED = re.compile(r"^COVERED_FUNC: .* (\S+):\d+$", re.M)


def product_source(path):
    """The source's path from the checkout's root when it is one of the product's .cpp."""
    path = os.path.normpath(path)
    root = str(ROOT) + os.sep
    if path.startswith(root):
        path = path[len(root):]
    elif os.path.isabs(path):
        # Another clone of the checkout (a compiler cache's objects name the folder they
        # were first compiled in): the longest tail that is one of this checkout's files.
        parts = path.split(os.sep)
        tails = (os.sep.join(parts[i:]) for i in range(1, len(parts)))
        path = next((tail for tail in tails if (ROOT / tail).is_file()), None)
        if path is None:
            return None
    if not path.endswith(".cpp") or path.split(os.sep)[0] not in PRODUCT or path.endswith("_test.cpp"):
        return None
    return path


def reached_in(text):
    return {source for source in map(product_source, COVERED.findall(text)) if source}


def read_list():
    if not LIST.exists():
        return set()
    return {line.strip() for line in LIST.read_text().splitlines() if line.strip() and not line.startswith("#")}


def run_target(target, seconds):
    name = target.name[len("fuzz_"):]
    corpus = ROOT / "fuzz" / "corpus" / name
    with tempfile.TemporaryDirectory() as found:
        # New inputs go to the first folder, the seeds are only read.
        command = [str(target), f"-max_total_time={seconds}", "-print_coverage=1", "-rss_limit_mb=2048",
                   "-print_final_stats=0", found]
        if corpus.is_dir():
            command.append(str(corpus))
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             errors="replace")
    if "COVERED_FUNC" not in run.stdout:
        print(f"{target.name}: no coverage printed (exit {run.returncode})", file=sys.stderr)
    return reached_in(run.stdout)


def update(build, seconds):
    targets = sorted(pathlib.Path(build, "fuzz").glob("fuzz_*"))
    targets = [t for t in targets if t.is_file() and os.access(t, os.X_OK)]
    if not targets:
        sys.exit(f"no fuzz target in {build}/fuzz")
    reached = {source for source in read_list() if (ROOT / source).exists()}
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for found in pool.map(lambda t: run_target(t, seconds), targets):
            reached |= found
    LIST.write_text(HEADER + "".join(source + "\n" for source in sorted(reached)))
    print(f"{len(reached)} sources reached by {len(targets)} fuzz targets: {LIST.relative_to(ROOT)}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    update(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 20)
    return 0


if __name__ == "__main__":
    sys.exit(main())
