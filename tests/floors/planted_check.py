"""scripts/check_floors fails on an include planted in any folder against the floors (one
floor up or more, or against its own floor's order), names it, and lets includes of the same
floor (as its kind allows) and of the floors below pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "scripts", "check_floors")


def table_folders():
    run = subprocess.run([sys.executable, CHECK, "--links"], capture_output=True, text=True, check=True)
    return [line.split("=", 1)[0] for line in run.stdout.splitlines()]


# One include refused in every folder: (file, include, how the check names it).
REFUSED = [
    ("platform/PlatformTypes.h", '#include "core/CPString.h"', "(floor 2) from floor 1"),
    ("core/CPString.h", '#include "ui/CPPane.h"', "(floor 6) from floor 2"),
    ("script/Planted.cpp", '#include "database/Planted.h"', "(floor 3) from script/, below it in floor 3's order"),
    ("database/Planted.cpp", '#include "graphics/CPGraph.h"',
     "(floor 3) from database/, below it in floor 3's order"),
    ("graphics/CPGraph.h", '#include "records/Operation.h"', "(floor 4) from floor 3"),
    ("records/Operation.cpp", '#include "account/VUVCompte.h"', "(floor 5) from floor 4"),
    ("account/Planted.cpp", '#include "ui/CPPane.h"', "(floor 6) from floor 5"),
    ("group/VUVUserSets.cpp", '#  include "register/VUVCompteList.h"', "(floor 8) from floor 5"),
    ("app/Planted.cpp", '#include "cocoa/CocoaMenuBar.h"', "(floor 6) from floor 5"),
    ("ui/Planted.cpp", '#include "mainwindow/VUVModule.h"', "(floor 7) from floor 6"),
    ("cocoa/Planted.cpp", '#include "register/VUVCompteList.h"', "(floor 8) from floor 6"),
    ("mainwindow/Planted.cpp", '#include "register/VUVCompteList.h"', "(floor 8) from floor 7"),
    ("register/VUVCompteList.cpp", '#include "accountmodules/VUVCompteModule.h"', "(floor 9) from floor 8"),
    ("contacts/Planted.cpp", '#include "import/Planted.h"', "(floor 9) from contacts/, below it in floor 9's order"),
    ("import/Planted.cpp", '#include "accountmodules/Planted.h"',
     "(floor 9) from import/, below it in floor 9's order"),
    ("accountmodules/Planted.h", '#include "prefs/Planted.h"',
     "(floor 9) from accountmodules/, below it in floor 9's order"),
    ("business/Planted.cpp", '#include "sync/shop/VUVProDownloadPimbrelData.h"',
     "(floor 9) from business/, below it in floor 9's order"),
    ("sync/shop/Planted.cpp", '#include "groupreports/Planted.h"',
     "(floor 9) from sync/, below it in floor 9's order"),
    ("groupreports/Planted.cpp", '#include "accounting/Planted.h"',
     "(floor 9) from groupreports/, below it in floor 9's order"),
    ("accounting/Planted.h", '#include "prefs/Planted.h"',
     "(floor 9) from accounting/, below it in floor 9's order"),
    ("prefs/Planted.cpp", '#include "devtools/Planted.h"', "(floor 9) from prefs/, below it in floor 9's order"),
    ("devtools/Planted.cpp", '#include "displays/Planted.h"', "(floor 10) from floor 9"),
    ("displays/Planted.cpp", '#include "calendarbridge/Planted.h"', "(floor 10) from displays/, beside it on floor 10"),
    ("calendarbridge/Planted.cpp", '#include "program/VUVInstallWindows.h"', "(floor 11) from floor 10"),
]

# Includes every folder may make: its own floor as the floor's kind allows, and below.
ALLOWED = [
    ("platform/Planted.cpp", '#include "platform/Files.h"'),
    ("core/Planted.cpp", '#include "platform/Files.h"'),
    ("script/Planted.cpp", '#include "core/CPString.h"'),
    ("database/Planted.cpp", '#include "script/Planted.h"'),
    ("graphics/Planted.cpp", '#include "database/Planted.h"'),
    ("records/Operation.cpp", '#include <ui/CPPane.h>'),
    ("account/VUVCompte.cpp", '#include "group/VUVUserPreferences.h"'),
    ("group/VUVUserSets.cpp", '#include "app/VUVContainer.h"'),
    ("app/Planted.cpp", '#include "account/VUVCompte.h"'),
    ("ui/CPPane.cpp", '#include "cocoa/CocoaMenuBar.h"'),
    ("cocoa/Planted.cpp", '#include "ui/CPPane.h"'),
    ("mainwindow/Planted.cpp", '#include "cocoa/CocoaMenuBar.h"'),
    ("register/VUVCompteList.cpp", '#include "mainwindow/VUVModule.h"'),
    ("contacts/Planted.cpp", '#include "register/VUVCompteList.h"'),
    ("import/Planted.cpp", '#include "contacts/Planted.h"'),
    ("accountmodules/Planted.cpp", '#include "import/Planted.h"'),
    ("business/Planted.cpp", '#include "accountmodules/Planted.h"'),
    ("sync/shop/Planted.cpp", '#include "business/VUVUserFactures.h"'),
    ("groupreports/Planted.cpp", '#include "sync/Planted.h"'),
    ("accounting/Planted.cpp", '#include "groupreports/Planted.h"'),
    ("prefs/Planted.cpp", '#include "accounting/Planted.h"'),
    ("devtools/Planted.cpp", '#include "prefs/Planted.h"'),
    ("displays/Planted.cpp", '#include "devtools/Planted.h"'),
    ("calendarbridge/Planted.cpp", '#include "contacts/Planted.h"'),
    ("program/Planted.cpp", '#include "displays/Planted.h"'),
]


class PlantedIncludes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A copy of the product folders' sources as they stand.
        cls.tree = tempfile.mkdtemp(prefix="floors-")
        for folder in table_folders():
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

    def test_every_folder_refuses_what_is_above_it(self):
        # Every folder of the table has a case, so a new folder gets one too.
        self.assertEqual(sorted({path.split("/")[0] for path, _, _ in REFUSED} | {"program"}),
                         sorted(table_folders()))
        # All planted at once: each is named, and nothing else is.
        for path, line, _ in REFUSED:
            self.plant(path, line)
        run = self.run_check()
        self.assertEqual(run.returncode, 1)
        named = run.stdout.splitlines()
        for path, line, where in REFUSED:
            with self.subTest(path=path):
                header = line.split('"')[1]
                self.assertIn(f'{path}:1: "{header}" {where}', named)
        self.assertEqual(len(named), len(REFUSED), run.stdout)

    def test_same_floor_as_its_kind_allows_and_below_pass(self):
        for path, line in ALLOWED:
            self.plant(path, line)
        run = self.run_check()
        self.assertEqual(run.returncode, 0, run.stdout)

    def test_a_folder_without_floor_fails(self):
        self.plant("newfolder/Thing.h", "#pragma once")
        run = self.run_check()
        self.assertEqual(run.returncode, 1)
        self.assertIn("newfolder/: a product folder with no floor", run.stdout)


if __name__ == "__main__":
    unittest.main()
