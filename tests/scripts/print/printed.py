"""Runs an event script in a folder of its own, so that the files it saves or prints
through the dialogs land beside it, and gives a printed file's text as poppler's
pdftotext lays it out. Any failure ends the calling check with its reason."""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
RUNNER = os.path.join(BINARY, "tests", "kambrio_script_runner")
GOLDENS = os.path.join(SOURCE, "tests", "goldens", "scripts")


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=240, **kw)


def require(*tools):
    for tool in tools:
        if not shutil.which(tool):
            sys.exit("%s is missing (poppler-utils, imagemagick)" % tool)


# What the leak checker's tracer writes when it faults on its own (scripts/run_again.py).
TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def run_script(script_path, out_name, folder, present_env=None):
    """Runs the event script (a path under tests/scripts) in folder, its pictures in
    script-output/<out_name>; with present_env, also on that desktop (--present)."""
    out = os.path.join(BINARY, "script-output", out_name)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    script = os.path.join(folder, os.path.basename(script_path))
    shutil.copy(os.path.join(SOURCE, "tests", "scripts", script_path), script)
    present = ["--present"] if present_env is not None else []
    done = run([RUNNER, "--goldens", GOLDENS, "--out", out] + present + [script], env=present_env)
    if done.returncode != 0 and all(s in done.stderr for s in TRACER_CRASH):
        # The leak checker's own tracer faults at exit in some of these print runs (a fault
        # of the sanitizer's runtime while it scans a stopped thread): the run is made again
        # once so, without the leak checker; what the script prints is checked all the same.
        env = dict(present_env if present_env is not None else os.environ)
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        done = run([RUNNER, "--goldens", GOLDENS, "--out", out] + present + [script], env=env)
    if done.returncode != 0:
        sys.exit("the script failed:\n" + done.stderr)
    return out


def print_script(script_name, pdf_name, out_name, folder, present_env=None):
    """Runs print/<script_name> in folder with its pictures in script-output/<out_name>;
    gives the printed PDF's path."""
    run_script(os.path.join("print", script_name), out_name, folder, present_env)
    pdf = os.path.join(folder, pdf_name)
    if not os.path.exists(pdf):
        sys.exit("no PDF was printed")
    return pdf


def printed_text(script_name, pdf_name, out_name, present_env=None):
    """The text of the PDF that print/<script_name> prints as pdf_name (shown on the
    desktop of present_env when given)."""
    require("pdftotext")
    with tempfile.TemporaryDirectory() as folder:
        pdf = print_script(script_name, pdf_name, out_name, folder, present_env)
        return run(["pdftotext", "-layout", pdf, "-"]).stdout


def expect_in(text, wanted):
    for w in wanted:
        if w not in text:
            sys.exit("the page lacks %r:\n%s" % (w, text))


def pages_and_text(pdf):
    """The page count poppler's pdfinfo reads in a PDF file, and its text as pdftotext
    lays it out."""
    info = run(["pdfinfo", pdf]).stdout
    pages = next((int(line.split()[1]) for line in info.splitlines() if line.startswith("Pages:")), 0)
    return pages, run(["pdftotext", "-layout", pdf, "-"]).stdout


def printed_pages_and_text(script_name, pdf_name, out_name):
    """The page count and the text of the PDF that print/<script_name> prints as pdf_name."""
    require("pdfinfo", "pdftotext")
    with tempfile.TemporaryDirectory() as folder:
        return pages_and_text(print_script(script_name, pdf_name, out_name, folder))


def printed_files(script_name, pdf_names, out_name):
    """The page count and the text of each PDF that print/<script_name> prints, by name:
    one run of the script prints them all."""
    require("pdfinfo", "pdftotext")
    with tempfile.TemporaryDirectory() as folder:
        run_script(os.path.join("print", script_name), out_name, folder)
        printed = {}
        for name in pdf_names:
            pdf = os.path.join(folder, name)
            if not os.path.exists(pdf):
                sys.exit("%s was not printed" % name)
            printed[name] = pages_and_text(pdf)
        return printed
