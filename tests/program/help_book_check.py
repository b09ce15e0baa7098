#!/usr/bin/env python3
"""The user guide installed beside the program is its help book: every keyword the
windows' help buttons ask for (resources/help/aide.txt) is in the book's index, every
target of the index and every link between the pages reaches a page and an anchor that
exist, each page is French with a title, and "Aide de Kambrio" in the program a person
starts opens the book's first page in its window, saying nothing is missing."""
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

SOURCE = os.environ.get("KAMBRIO_SOURCE_DIR", ".")
BINARY = os.environ.get("KAMBRIO_BINARY_DIR", "build/ci")
BIN = os.path.join(BINARY, "program", "kambrio")
HTML = os.path.join(BINARY, "program", "Documentation", "html")


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links, self.lang, self.title, self._in_title = set(), [], None, "", False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "html":
            self.lang = attrs.get("lang")
        if tag == "a" and "href" in attrs:
            self.links.append(attrs["href"])
        if tag == "title":
            self._in_title = True

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False

    def handle_data(self, data):
        if self._in_title:
            self.title += data


def read_page(path, pages):
    if path not in pages:
        page = Page()
        with open(path, encoding="utf-8") as f:
            page.feed(f.read())
        pages[path] = page
    return pages[path]


def check_target(base, target, pages, errors, where):
    """A page (and its anchor) relative to base, inside the book."""
    name, _, anchor = target.partition("#")
    path = os.path.normpath(os.path.join(base, urllib.parse.unquote(name)))
    if not path.startswith(os.path.normpath(HTML) + os.sep) or not os.path.isfile(path):
        errors.append("%s: %s is not a page of the book" % (where, target))
        return
    if path.endswith(".html") and anchor and anchor not in read_page(path, pages).ids:
        errors.append("%s: no anchor '%s' in %s" % (where, anchor, name))


def main():
    index = os.path.join(HTML, "index-aide.txt")
    if not os.path.isfile(index):
        sys.exit(index + " is missing: the help book is not installed")
    errors, pages, keywords, first = [], {}, set(), None
    with open(index, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            kind, target, rest = (line.split(None, 2) + ["", ""])[:3]
            if kind == "keyword":
                keywords.add(rest.lower())
            elif kind == "page":
                target, rest = rest, target
                if rest == "0":
                    first = target
            check_target(HTML, target, pages, errors, "index-aide.txt:%d" % number)

    with open(os.path.join(SOURCE, "resources", "help", "aide.txt"), encoding="utf-8") as f:
        asked = set(m.group(1) for m in re.finditer(r'kind=4 "#([^"]+)"', f.read()))
    for keyword in sorted(asked):
        if keyword.lower() not in keywords:
            errors.append("the help keyword '%s' is not in the book's index" % keyword)
    if not first:
        errors.append("the index names no first page")

    # Every page of the guide: French, titled, its links reaching pages and anchors.
    guide = os.path.join(HTML, "documentation")
    for name in sorted(os.listdir(guide)):
        if not name.endswith(".html"):
            continue
        page = read_page(os.path.join(guide, name), pages)
        if page.lang != "fr" or not page.title.strip():
            errors.append("%s: not a titled French page" % name)
        for link in page.links:
            if not re.match(r"^[a-z]+:", link):
                check_target(guide, link or name, pages, errors, name)
    if errors:
        sys.exit("\n".join(errors))

    # The help command of the program a person starts opens the book.
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "aide.kscript")
        with open(script, "w", encoding="utf-8") as f:
            f.write('menu cmd=9603\nexpect window "Aide de Kambrio"\nquit\n')
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(folder, "config"), HOME=os.path.join(folder, "config"),
                   KAMBRIO_WEBSITE="http://127.0.0.1:1/")
        done = subprocess.run([BIN, "--script", script, "--out", folder], capture_output=True, text=True,
                              env=env, timeout=120)
        if done.returncode != 0 or "install" in done.stderr:
            sys.exit("the help command: exit %d\n%s\n%s" % (done.returncode, done.stdout, done.stderr))
    print("the help book: %d pages, %d keywords, all reached" % (len(pages), len(keywords)))


if __name__ == "__main__":
    main()
