"""scripts/check_floors fails on an include planted one floor up or more, names it, and
lets includes of the same floor and of the floors below pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "scripts", "check_floors")
PRODUCT = ["platform", "core", "graphics", "script", "records", "account", "group", "app", "ui", "cocoa",
           "mainwindow", "register", "accountmodules", "import", "business", "accounting", "contacts"]


class PlantedIncludes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A copy of the product folders' sources as they stand.
        cls.tree = tempfile.mkdtemp(prefix="floors-")
        for folder in PRODUCT:
            if os.path.isdir(os.path.join(SOURCE, folder)):
                shutil.copytree(os.path.join(SOURCE, folder), os.path.join(cls.tree, folder),
                                ignore=shutil.ignore_patterns("*.png", "*.rsrc", "*.pdf"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree)

    def run_check(self):
        return subprocess.run([sys.executable, CHECK, "--root", self.tree], capture_output=True, text=True)

    def plant(self, path, line):
        file = os.path.join(self.tree, path)
        os.makedirs(os.path.dirname(file), exist_ok=True)
        before = None
        if os.path.exists(file):
            with open(file, encoding="utf-8") as source:
                before = source.read()
        self.addCleanup(self.restore, file, before)
        with open(file, "w", encoding="utf-8") as source:
            source.write(line + "\n" + (before or ""))

    @staticmethod
    def restore(file, text):
        if text is None:
            os.remove(file)
            return
        with open(file, "w", encoding="utf-8") as source:
            source.write(text)

    def test_copy_passes(self):
        run = self.run_check()
        self.assertEqual(run.returncode, 0, run.stdout)

    def test_upward_includes_fail_and_are_named(self):
        cases = [
            ("core/CPString.h", '#include "ui/CPPane.h"', "floor 6) from floor 2"),
            ("records/Operation.cpp", '#include "account/VUVCompte.h"', "floor 5) from floor 4"),
            ("group/VUVUserSets.cpp", '#  include "register/VUVCompteList.h"', "floor 8) from floor 5"),
            ("platform/PlatformTypes.h", '#include "core/CPString.h"', "floor 2) from floor 1"),
            ("register/VUVCompteList.cpp", '#include "accountmodules/VUVCompteModule.h"', "floor 9) from floor 8"),
            ("graphics/CPGraph.h", '#include "records/Operation.h"', "floor 4) from floor 3"),
        ]
        for path, line, where in cases:
            with self.subTest(path=path):
                self.plant(path, line)
                run = self.run_check()
                self.assertEqual(run.returncode, 1)
                header = line.split('"')[1]
                self.assertIn(f'{path}:1: "{header}" ({where}', run.stdout)
                self.doCleanups()

    def test_same_floor_and_below_pass(self):
        for path, line in [("account/VUVCompte.cpp", '#include "group/VUVUserPreferences.h"'),
                           ("group/VUVUserSets.cpp", '#include "app/VUVContainer.h"'),
                           ("ui/CPPane.cpp", '#include "cocoa/CocoaMenuBar.h"'),
                           ("register/VUVCompteList.cpp", '#include "mainwindow/VUVModule.h"'),
                           ("records/Operation.cpp", '#include <ui/CPPane.h>')]:
            with self.subTest(path=path):
                self.plant(path, line)
                run = self.run_check()
                self.assertEqual(run.returncode, 0, run.stdout)
                self.doCleanups()

    def test_a_folder_without_floor_fails(self):
        self.plant("newfolder/Thing.h", "#pragma once")
        run = self.run_check()
        self.assertEqual(run.returncode, 1)
        self.assertIn("newfolder/: a product folder with no floor", run.stdout)


if __name__ == "__main__":
    unittest.main()
