#!/usr/bin/env python3
"""The bank's site of an account with the desktop web engine, on a display managed by the
window manager and in the desktop's locale: the engine's bank-site tests
(tests/platform/webkit/WebKitBankSite_test.cpp) play there. Their local bank site speaks
TLS with a certificate of the test's own, refused until the test trusts it for 127.0.0.1
alone; then an address is typed, the login typed only into the bank's secure login page,
the balance read and the internet reconciliation shows it. Then the program itself on the
sample group, by mouse and keys: the account's bank site reached by its row; a site whose
certificate nobody trusts refused before any request; the check's own site (its
certificate trusted for 127.0.0.1 through the engine's test settings) typed into the
address field, kept as the bank's; the login typed into the page's field, selected and
remembered; back on the home page the login button types it into the form, which the
site receives; the balance double-clicked on the accounts' page, read and kept for the
account; the reconciliation then shows it (a picture of the screen is left in
desktop-output[-LANG]/webbank/)."""

import http.server
import os
import re
import ssl
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import desktop_session as ds  # noqa: E402

ds.skip_without_display_server()
program = os.path.join(ds.BINARY, "tests", "test_webkit")
if not os.path.exists(program):
    # Built only where WebKitGTK is installed (scripts/deps.sh installs it).
    print("SKIP: the desktop web engine's tests are not built (no WebKitGTK)")
    sys.exit(0)

SAMPLE = os.path.join(ds.BINARY, "program", "Exemples")
if not os.path.isdir(SAMPLE):
    sys.exit("the sample group is not built (target kambrio_sample)")


class BankSite:
    """A bank's login page over TLS on 127.0.0.1 with a certificate made here; the paths asked."""

    def __init__(self, folder, name):
        self.certificate = os.path.join(folder, name + ".pem")
        key = os.path.join(folder, name + "-key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", self.certificate, "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
        self.asked = []
        asked = self.asked

        class Page(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                asked.append(self.path)
                if self.path == "/":
                    body = ("<html><head><meta charset='utf-8'><title>Banque locale</title></head><body>"
                            "<form action='/comptes.html'><label>Identifiant <input id='identifiant' "
                            "name='identifiant' autofocus></label></form>"
                            "<script>document.getElementById('identifiant').focus();</script></body></html>")
                else:
                    body = ("<html><head><meta charset='utf-8'><title>Mes comptes</title></head><body>"
                            "<p>Compte courant</p><p style='font-size:24px'>Solde : 1234,56 EUR</p></body></html>")
                body = body.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.certificate, key)
        self.server.socket = context.wrap_socket(self.server.socket, server_side=True)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.home = "https://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


checks = ds.Checks()
check = checks.check
with tempfile.TemporaryDirectory() as work, ds.Desktop(size="1600x1000x24") as desktop:
    # The tests take the desktop's locale as the program does (tests/support/TestLocale.h).
    env = dict(desktop.env, KAMBRIO_TEST_LOCALE=desktop.language if desktop.language != "C.UTF-8" else "")
    done = subprocess.run([program, "--gtest_filter=WebKitBankSite.*", "--gtest_brief=1"], env=env,
                          capture_output=True, text=True, timeout=300)
    print(done.stdout[-4000:])
    if done.returncode != 0:
        print(done.stderr[-4000:])
    passed = re.search(r"\[  PASSED  \] (\d+) test", done.stdout)
    check(done.returncode == 0 and passed is not None and int(passed.group(1)) >= 1 and "FAILED" not in done.stdout,
          "the bank's site test with the desktop engine passes under the window manager")

    bank, stranger = BankSite(work, "banque"), BankSite(work, "inconnu")
    group = ds.make_sample(os.path.join(work, "Exemples"))
    env = desktop.program_env(work, KAMBRIO_TEST_WEB_CERTIFICATE=bank.certificate,
                              KAMBRIO_TEST_WEB_CERTIFICATE_HOST="127.0.0.1")
    errors = open(os.path.join(work, "stderr"), "w+")
    kambrio = subprocess.Popen([ds.PROGRAM, group], env=env, cwd=work, stdout=subprocess.PIPE, stderr=errors,
                               text=True)
    out = os.path.join(ds.BINARY, "desktop-output" + ("" if desktop.language == "C.UTF-8" else "-" + desktop.language),
                       "webbank")
    os.makedirs(out, exist_ok=True)
    try:
        main = ds.open_first_account(desktop, kambrio)
        desktop.settled_pixels(main, "the account's operations")

        def click(x, y, times=1):
            """Clicks at a place of the screen, given as in its picture shrunk to 1389 wide."""
            desktop.xdotool("mousemove", str(int(x * 1600 / 1389)), str(int(y * 1600 / 1389)))
            desktop.xdotool("click", "--repeat", str(times), "--delay", "80", "1")

        def answer(title, key="Return"):
            """Answers the program's window of that title with a key; whether it came."""
            shown = ds.poll(lambda: desktop.titled(kambrio.pid, title), timeout=20)
            if shown:
                desktop.focus(shown[0])
                desktop.xdotool("key", key)
                desktop.wait_for(lambda: shown[0] not in desktop.windows(kambrio.pid), what="the answered window to go")
                # The keyboard back to the main window before the next keys (handed back late
                # on a loaded machine).
                desktop.focus(main)
            return bool(shown)

        def typed_address(address):
            """The address field emptied, the address typed into it and Return pressed."""
            desktop.focus(main)
            click(870, 101)
            desktop.xdotool("key", "End")
            desktop.xdotool("key", "--repeat", "60", "--delay", "10", "BackSpace")
            desktop.xdotool("type", "--delay", "20", address)
            desktop.xdotool("key", "Return")

        # "Site web de la banque" in the side pane's displays; its address field is empty.
        click(105, 363)
        time.sleep(3)
        typed_address(stranger.home)
        # A failed load asks too whether to keep the address: no.
        answer("Question", "Escape")
        check(stranger.asked == [], "a site whose certificate nobody trusts is refused before any request")
        typed_address(bank.home)
        check(answer("Question"), "the program offers to keep the typed address as the bank's: yes")
        check(bank.asked == ["/"], "the check's own bank site gives its login page (asked %s)" % bank.asked)
        # The login typed into the page's field (a click gives the page the keys), selected
        # with a double click and remembered by the login button.
        click(330, 131)
        desktop.xdotool("type", "--delay", "30", "jdupont")
        click(300, 131, 2)
        click(420, 101)
        check(answer("Question"), "the login selected in the page is offered to be remembered: yes")
        # The home page afresh: the login button types the login into the focused field,
        # and Return in the page sends the form.
        click(263, 101)
        ds.poll(lambda: len(bank.asked) >= 2, timeout=20)
        time.sleep(2)
        click(420, 101)
        time.sleep(1)
        click(400, 131)
        desktop.xdotool("key", "Return")
        ds.poll(lambda: len(bank.asked) >= 3, timeout=20)
        check(bank.asked[-1:] == ["/comptes.html?identifiant=jdupont"],
              "the login typed by the program reaches the bank's secure form (asked %s)" % bank.asked)
        # The balance double-clicked and read, kept for the current account (the first offered).
        time.sleep(2)
        click(300, 172, 2)
        click(459, 101)
        check(answer("Indiquez le compte pour ce relevé électronique"), "the balance read asks for its account")
        check(answer("Attention"), "the program says the balance is kept")
        before = desktop.pixels(main)
        # "Rapprochement Internet": its balances strip shows the bank's balance.
        click(105, 380)
        desktop.wait_for(lambda: desktop.pixels(main) not in (b"", before), what="the reconciliation")
        # The row is highlighted first; the display and its lists come a moment later.
        time.sleep(4)
        desktop.settled_pixels(main, "the reconciliation")
        desktop.run("import", "-window", "root", os.path.join(out, "webbank-rapprochement-screen.png"))
        status = ds.quit_from_strip(desktop, main, kambrio)
        check(status == 0, "the program quits (status %s)" % status)
    finally:
        ds.stop(kambrio, 0)
        bank.close()
        stranger.close()
    errors.seek(0)
    print(errors.read()[-3000:])
checks.finish()
