"""cmake/unity_groups.py batches test sources only where they cannot change each other's
meaning: a source's own helper never meets a header name of a neighbour, namespaces
opened for the rest of a file stay with sources opening the same, a source defining
macros stays alone; sources that may meet share a batch, those reading the same
headers first."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
GROUPS = os.path.join(SOURCE, "cmake", "unity_groups.py")

HEADERS = {
    "support/Text.h": "#pragma once\n#include <string>\nstd::string Text(const char* s);\n",
    "support/Days.h": "#pragma once\nnamespace days {\nint Day(int d, int m);\nenum : unsigned { kFirst = 1 };\n}\n",
    "support/Big.h": '#pragma once\n#include "support/Text.h"\nstruct Big { int x; };\n',
    "support/Other.h": "#pragma once\nstruct Other { int y; };\n",
}


class TestBatches(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="unity-groups-")
        self.addCleanup(shutil.rmtree, self.root)
        for name, text in HEADERS.items():
            self.write(name, text)

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)
        return path

    def batches(self, sources, size=8):
        """The batch of each source (None: compiled on its own)."""
        paths = [self.write("t/" + name, text) for name, text in sources]
        lines = "".join("%s\ttest_x\t%s\ttests\n" % (self.root, path) for path in paths)
        run = subprocess.run([sys.executable, GROUPS, "16", str(size), self.root], input=lines,
                             capture_output=True, text=True, check=True)
        placed = dict(line.split("\t")[1:] for line in run.stdout.splitlines())
        return [placed.get(path) for path in paths]

    def test_what_keeps_sources_apart(self):
        plain = '#include "support/Text.h"\nTEST(A, B) { Text("x"); }\n'
        cases = [
            # (why, first source, second source, together)
            ("a helper named as a neighbour's header function",
             'namespace {\nstd::string Text(int n) { return ""; }\n}\n', plain, False),
            ("a helper named as a function of a header's namespace",
             'namespace {\nint Day(int d) { return d; }\n}\n', '#include "support/Days.h"\nint f() { return 0; }\n', False),
            ("a header's name reached through another header",
             'static int Text = 3;\n', '#include "support/Big.h"\nint g() { return 0; }\n', False),
            ("two helpers of one name",
             'namespace {\nint Helper() { return 1; }\n}\n', 'static int Helper() { return 2; }\n', False),
            ("a namespace opened for the rest of one file",
             '#include "support/Days.h"\nusing namespace days;\nint a() { return Day(1, 2); }\n', plain, False),
            ("a namespace opened in an unnamed namespace",
             '#include "support/Days.h"\nnamespace {\nusing namespace days;\n}\n', plain, False),
            ("the same namespace opened in both",
             '#include "support/Days.h"\nusing namespace days;\nint a() { return Day(1, 2); }\n',
             '#include "support/Days.h"\nusing namespace days;\nint b() { return Day(3, 4); }\n', True),
            ("a macro defined for the rest of the file", '#define FIELD(x) x\nint c() { return 0; }\n', plain, False),
            ("an unnamed enumeration's type is no name of the source",
             '#include "support/Days.h"\nint d() { return days::kFirst; }\n',
             'namespace {\nenum : unsigned { kMine = 2 };\n}\n', True),
            ("nothing in common", plain, '#include "support/Other.h"\nnamespace {\nint Own() { return 1; }\n}\n', True),
        ]
        for why, first, second, together in cases:
            with self.subTest(why):
                a, b = self.batches([("a_test.cpp", first), ("b_test.cpp", second)])
                if together:
                    self.assertIsNotNone(a)
                    self.assertEqual(a, b)
                else:
                    self.assertTrue(a is None or a != b, (a, b))

    def test_sources_reading_the_same_headers_share_a_batch(self):
        big = '#include "support/Big.h"\nnamespace {\nint %s() { return 1; }\n}\n'
        other = '#include "support/Other.h"\nnamespace {\nint %s() { return 1; }\n}\n'
        sources = [("s%d_test.cpp" % i, (big if i % 2 == 0 else other) % ("F%d" % i)) for i in range(8)]
        placed = self.batches(sources, size=4)
        self.assertEqual(len(set(placed[0::2])), 1, placed)
        self.assertEqual(len(set(placed[1::2])), 1, placed)
        self.assertNotEqual(placed[0], placed[1])

    def test_batches_hold_at_most_their_size(self):
        sources = [("s%d_test.cpp" % i, "namespace {\nint F%d() { return 1; }\n}\n" % i) for i in range(10)]
        placed = self.batches(sources, size=4)
        counts = [placed.count(batch) for batch in set(placed)]
        self.assertEqual(sorted(counts), [2, 4, 4])


if __name__ == "__main__":
    unittest.main()
