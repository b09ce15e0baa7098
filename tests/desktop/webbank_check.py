#!/usr/bin/env python3
"""The bank's site of an account with the desktop web engine, on a display managed by the
window manager and in the desktop's locale: the engine's bank-site tests
(tests/platform/webkit/WebKitBankSite_test.cpp) play there. Their local bank site speaks
TLS with a certificate of the test's own, refused until the test trusts it for 127.0.0.1
alone; then an address is typed, the login typed only into the bank's secure login page,
the balance read and the internet reconciliation shows it."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
program = os.path.join(ds.BINARY, "tests", "test_webkit")
if not os.path.exists(program):
    # Built only where WebKitGTK is installed (scripts/deps.sh installs it).
    print("SKIP: the desktop web engine's tests are not built (no WebKitGTK)")
    sys.exit(0)

with ds.Desktop() as desktop:
    # The tests take the desktop's locale as the program does (tests/support/TestLocale.h).
    env = dict(desktop.env, KAMBRIO_TEST_LOCALE=desktop.language if desktop.language != "C.UTF-8" else "")
    done = subprocess.run([program, "--gtest_filter=WebKitBankSite.*", "--gtest_brief=1"], env=env,
                          capture_output=True, text=True, timeout=300)
    print(done.stdout[-4000:])
    if done.returncode != 0:
        print(done.stderr[-4000:])
        sys.exit("the bank's site with the desktop engine failed under the window manager (%s)" % desktop.language)
    if "[  PASSED  ] 1 test" not in done.stdout:
        sys.exit("the bank's site test did not run")
print("ok")
