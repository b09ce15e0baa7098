#!/usr/bin/env python3
"""Has xmllint read every XML document that the XML tests write (and the golden
export and the property tables' XML goldens), without network or DTD, and checks a
few values through XPath."""

import glob
import os
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def xmllint(*args):
    return subprocess.run(["xmllint", "--nonet", *args], capture_output=True)


def main():
    binary_dir = os.environ["KAMBRIO_BINARY_DIR"]
    source_dir = os.environ["KAMBRIO_SOURCE_DIR"]
    program = os.path.join(binary_dir, "tests", "test_core")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, KAMBRIO_XML_OUTPUT_DIR=folder)
        run = subprocess.run([program, "--gtest_filter=CPXML*"], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            fail("the test program failed:\n" + run.stdout + run.stderr)
        files = sorted(glob.glob(os.path.join(folder, "*.xml")))
        if len(files) < 3:
            fail("expected the tests to leave XML files, found %r" % files)
        files.append(os.path.join(source_dir, "tests", "fixtures", "xml_export.xml"))
        files += sorted(glob.glob(os.path.join(source_dir, "tests", "fixtures", "proptables", "*.xml")))
        for path in files:
            check = xmllint("--noout", path)
            if check.returncode != 0 or check.stderr:
                fail("%s: %s" % (os.path.basename(path), check.stderr.decode(errors="replace")))
            with open(path, "rb") as f:
                if not f.read().startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n'):
                    fail("%s: no version 1.0 / UTF-8 declaration" % path)

        export = os.path.join(folder, "sample_export.xml")
        expected = {
            "string(/vuv/@version)": "1.0",
            "string(/vuv/COMPTE/@devise)": 'EUR "<&>"',
            "string(/vuv/COMPTE/NAME)": "Société <Générale> & Cie\rNord",
            "string(/vuv/COMPTE/ID)": "-42",
            "string(/vuv/SEL_x0020_/rap_x003F_)": "1",
        }
        for xpath, value in expected.items():
            got = xmllint("--xpath", xpath, export)
            # xmllint ends what it prints with a line feed
            if got.returncode != 0 or got.stdout != value.encode() + b"\n":
                fail("%s gave %r, expected %r" % (xpath, got.stdout, value))

        # The property tables' goldens: values with their escapes, accents as UTF-8.
        proptables = os.path.join(source_dir, "tests", "fixtures", "proptables")
        expected = {
            ("operations.xml", "string(/OPERATIONS/OPER/data[1]/tier)"): "Dupont & Fils",
            ("operations.xml", "string(/OPERATIONS/OPER/data[1]/stat)"): "Point\u00e9e",
            ("operations.xml", "string(/OPERATIONS/OPER/data[1]/mont)"): "-650,50",
            ("operations.xml", "count(/OPERATIONS/OPER/data)"): "2",
            ("categories.xml", "count(/kambrio/CATE/resource)"): "3",
            ("categories.xml", "string(/kambrio/CATE/resource[3]/data/name)"): "Caf\u00e9 & th\u00e9 'bio'",
        }
        for (name, xpath), value in expected.items():
            got = xmllint("--xpath", xpath, os.path.join(proptables, name))
            if got.returncode != 0 or got.stdout != value.encode() + b"\n":
                fail("%s: %s gave %r, expected %r" % (name, xpath, got.stdout, value))
    print("xmllint read %d documents" % len(files))


main()
