#!/usr/bin/env python3
"""The listing without a script only looks: it opens the group and its accounts for
reading, prints them and leaves every file as it was, byte for byte and with its dates,
and makes no journal (the accounts' full check, due long after the script's clock,
happens in memory). Its settings stay as they were, and a first look, with no settings
folder yet, makes none."""
import os
import subprocess
import sys
import tempfile

from program_run import BIN, CREATE, run


def snapshot(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = (f.read(), os.stat(path).st_mtime_ns)
    return files


def main():
    if not os.path.exists(BIN):
        sys.exit(f"{BIN} is missing")
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "home"))
        run(folder, "create", CREATE)
        before = snapshot(folder)

        def look(config):
            env = dict(os.environ, XDG_CONFIG_HOME=config, HOME=os.path.join(folder, "home"),
                       KAMBRIO_WEBSITE="http://127.0.0.1:1/")
            done = subprocess.run([BIN, "--headless", os.path.join(folder, "Famille")], capture_output=True,
                                  text=True, env=env, timeout=120)
            assert done.returncode == 0, done.stderr
            assert "Courant : 2 opération(s), solde 1487.50" in done.stdout, done.stdout
            assert "Épargne : 1 opération(s), solde 200.00" in done.stdout, done.stdout

        settings = os.path.join(folder, "config", "kambrio")
        kept = snapshot(settings)
        look(os.path.join(folder, "config"))
        assert snapshot(settings) == kept
        first = os.path.join(folder, "first")
        look(first)
        assert not os.path.exists(first), [os.path.join(d, n) for d, _, names in os.walk(first) for n in names]
        after = snapshot(folder)
        assert sorted(after) == sorted(before), (sorted(before), sorted(after))
        for name in before:
            assert after[name] == before[name], f"{name} changed"
    print("ok")


if __name__ == "__main__":
    main()
