#!/usr/bin/env python3
"""Puts each target's sources into unity batches that can be compiled as one file.

Reads lines "folder<TAB>target<TAB>source<TAB>kind" (cmake/BuildSpeed.cmake writes them;
kind is "product", "tests" or "tests_pch"; a fifth field "alone" marks a test source kept
out of the batches) and writes "folder<TAB>source<TAB>batch" for the sources it groups.
Two sources that define
the same name at file level for themselves alone (in an unnamed namespace or static)
never share a batch: together, one would redefine, or quietly overload, the other's.
Nor does a source share one with a source whose headers (the project's, followed through
their includes) declare a name it defines for itself: read first, the header's name
would make its own ambiguous.
A source that includes the window system's headers (X11, GDK, GTK, GL, WebKit, ATK) is
left out: their macros (None, Bool, Status...) and their types (Font, Window, Picture...)
would meet the names of the other sources. A source already batched for an earlier target of the same folder keeps its batch (a
batch is a property of the source in its folder).

The test programs' sources are held to more: they lean on helpers of the tests' headers
(Text, Day, Bytes...) that a neighbour's own helper of the same name would hide or
overload, and some open namespaces for the rest of the file. So a test source never
shares a batch with one whose headers (the project's, followed through their includes)
declare a name it defines for itself; sources that open namespaces (`using namespace`
outside a function) share batches only with sources opening the same ones; a source
that defines macros is compiled on its own. Among the sources that may meet, a batch
takes those that share the most headers, which it then reads once.

The test programs' precompiled header takes, beside GoogleTest's, the project's headers
that at least a third of their sources read (kind "tests_pch": the sources compiled with
it), so that no batch parses them again. It is read before every one of those sources,
so it takes only a header that none of them can mind: one that declares no name a source
defines for itself (unless that source reads the header already), defines no macro but
the project's own (CP_, VUV_, KAMBRIO_...), reads no window-system header, tests no
KAMBRIO_ definition (some programs' builds define their own), and a source
that defines a macro before its own includes leaves it the test framework's alone. The
chosen headers are written as lines "pch<TAB>header".
"""
import os
import re
import sys
from collections import defaultdict

KEYWORDS = {
    "operator", "return", "if", "for", "while", "switch", "sizeof", "alignof", "decltype", "alignas",
    "static_assert", "using", "namespace", "const", "constexpr", "static", "inline", "char", "short", "int",
    "long", "unsigned", "signed", "bool", "float", "double", "void", "auto", "noexcept", "override", "final",
    "enum", "struct", "class", "union", "typename", "template",
}


def strip(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r"'(\\.|[^'\\])'", "' '", text)
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"^\s*#[^\n]*(\\\n[^\n]*)*", " ", text, flags=re.M)


TYPE = re.compile(r"(template\s*<.*?>\s*)?(struct|class|union|enum)\b", re.S)
WINDOW_SYSTEM = re.compile(r'^\s*#\s*include\s*[<"](X11|gtk|gdk|GL|webkit2|atk)/', re.M)


def own_names(path, opened=None, every=False, window_system=False):
    """The names a source defines at namespace level for itself alone, or None when it
    must be compiled on its own (unless window_system: read through the window system's
    headers). opened, a set, receives the namespaces the source opens for the rest of the
    file (`using namespace`); with every, the names are all the namespace-level names the
    text declares (a header's)."""
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return set()
    if WINDOW_SYSTEM.search(text) and not every and not window_system:
        return None
    text = strip(text)
    names = set()
    # The constants of unscoped enumerations, wherever the source defines them.
    for body in re.findall(r"\benum\s*(?!class\b|struct\b)(?:\w+\s*)?(?::\s*[\w:]+\s*)?\{([^{}]*)\}", text):
        names |= set(re.findall(r"(?:^|,)\s*([A-Za-z_]\w*)", body))
    stack = []  # per open brace: "anon", "ns" or "block"
    last = 0
    for match in re.finditer(r"namespace\s*\{|namespace\s+[\w:]+\s*\{|\{|\}|;", text):
        token = match.group(0)
        at_namespace_level = all(kind != "block" for kind in stack)
        if at_namespace_level and token in ("{", ";"):
            piece = text[last:match.start()].strip()
            directive = re.match(r"using\s+namespace\s+([\w:]+)$", piece)
            declaration = re.match(r"using\s+[\w:]*::(\w+)$", piece)
            if (opened is not None or every) and re.match(r"enum\s*:", piece):
                pass  # an unnamed enumeration: its constants are read above
            elif opened is not None and directive:
                opened.add(directive.group(1))
            elif opened is not None and declaration:
                # A using-declaration brings its name in for the rest of the file.
                names.add(declaration.group(1))
            elif piece and (every or "anon" in stack or re.match(r"(template\s*<.*?>\s*)?static\b", piece, re.S)):
                names |= declared(piece)
            elif piece and (token == "{" and TYPE.match(piece) or re.match(r"using\s+\w+\s*=", piece)):
                # A type of the source's own, even outside an unnamed namespace.
                names |= declared(piece)
        if at_namespace_level or token in "{}":
            last = match.end()
        if token.startswith("namespace"):
            stack.append("anon" if re.match(r"namespace\s*\{", token) else "ns")
        elif token == "{":
            stack.append("block")
        elif token == "}" and stack:
            stack.pop()
    return names


def declared(piece):
    found = re.match(r"(?:template\s*<.*?>\s*)?(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)", piece, re.S)
    if found:
        return {found.group(1)}
    found = re.match(r"using\s+(\w+)\s*=", piece)
    if found:
        return {found.group(1)}
    names = set()
    # A function's or a variable's name ends the text before its parameters or value;
    # further variables of the declaration follow commas.
    head = re.split(r"[(=]", piece, maxsplit=1)[0]
    head = re.sub(r"<[^<>]*>", " ", re.sub(r"<[^<>]*>", " ", head))
    words = re.findall(r"[A-Za-z_]\w*", head)
    if words:
        names.add(words[-1])
    if "(" not in piece.split("=")[0]:
        names |= set(re.findall(r",\s*([A-Za-z_]\w*)\s*(?:=|\[|,|$)", piece))
    # A macro's use (TEST_F(...)) names nothing.
    macro = re.match(r"([A-Z][A-Z_0-9]+)\s*\(", piece)
    return {name for name in names if name not in KEYWORDS and not (macro and name == macro.group(1))}


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
MACRO = re.compile(r"^\s*#\s*(define|undef)\b", re.M)


class Headers:
    """The project's headers a file reads, followed through their own includes, and the
    names each of them declares."""

    def __init__(self, root):
        self.root = root
        self.includes = {}
        self.names = {}

    def direct(self, path):
        if path not in self.includes:
            found = []
            try:
                text = open(path, encoding="utf-8", errors="replace").read()
            except OSError:
                text = ""
            for name in INCLUDE.findall(text):
                for base in (os.path.dirname(path), self.root):
                    candidate = os.path.normpath(os.path.join(base, name))
                    if os.path.isfile(candidate):
                        found.append(candidate)
                        break
            self.includes[path] = found
        return self.includes[path]

    def read(self, path):
        seen = set()
        todo = list(self.direct(path))
        while todo:
            header = todo.pop()
            if header not in seen:
                seen.add(header)
                todo.extend(self.direct(header))
        return seen

    def declared(self, headers):
        names = set()
        for header in headers:
            if header not in self.names:
                self.names[header] = own_names(header, set(), every=True)
            names |= self.names[header]
        return names


def test_batches(target, sources, batch_size, headers, placed, folder):
    """Batches of a test program's sources (see the top of this file)."""
    facts = {}
    for source in sources:
        if (folder, source) in placed or not source.endswith((".cpp", ".cc", ".cxx")):
            continue
        try:
            text = open(source, encoding="utf-8", errors="replace").read()
        except OSError:
            continue
        if MACRO.search(strip_keeping_directives(text)):
            continue
        opened = set()
        names = own_names(source, opened)
        if names is None:
            continue
        read = headers.read(source)
        facts[source] = (names, frozenset(opened), read, headers.declared(read))
    left = [source for source in sources if source in facts]
    count = 0
    while left:
        first = left.pop(0)
        names, opened, read, declared = facts[first]
        members = [first]
        names, read, declared = set(names), set(read), set(declared)
        while len(members) < batch_size:
            best, best_score = None, None
            for source in left:
                other, other_opened, other_read, other_declared = facts[source]
                if other_opened != opened or other & names or other & declared or names & other_declared:
                    continue
                score = len(other_read & read) - len(other_read - read)
                if best is None or score > best_score:
                    best, best_score = source, score
            if best is None:
                break
            left.remove(best)
            members.append(best)
            other, _, other_read, other_declared = facts[best]
            names |= other
            read |= other_read
            declared |= other_declared
        if len(members) > 1:
            count += 1
            for source in members:
                placed[(folder, source)] = "%s_%d" % (target, count)


OWN_MACRO = re.compile(r"^\s*#\s*define\s+(?!(?:CP|VUV|KAMBRIO)_)(\w+)", re.M)
# A header that reads differently with a build's own definition (the on-file test
# programs' KAMBRIO_ACCOUNT_ON_FILE): the precompiled header would give every program one form.
BUILD_CONDITION = re.compile(r"^\s*#\s*(?:if|ifdef|ifndef|elif)\b.*\bKAMBRIO_\w+", re.M)


def precompiled(sources, headers, share=3):
    """The project's headers for the precompiled header read before every one of sources
    (see the top of this file): those that at least 1/share of them read, the most read
    first, each with the headers it reads."""
    facts = []
    for source in sources:
        try:
            text = strip_keeping_directives(open(source, encoding="utf-8", errors="replace").read())
        except OSError:
            continue
        define, include = MACRO.search(text), INCLUDE.search(text)
        if define and include and define.start() < include.start():
            return []
        facts.append((own_names(source, window_system=True) or set(), headers.read(source)))
    readers = defaultdict(int)
    for _, read in facts:
        for header in read:
            readers[header] += 1
    chosen, taken = [], set()
    for header in sorted(readers, key=lambda header: (-readers[header], header)):
        if readers[header] * share < len(facts) or header in taken:
            continue
        added = (headers.read(header) | {header}) - taken
        texts = [open(path, encoding="utf-8", errors="replace").read() for path in added]
        if any(WINDOW_SYSTEM.search(text) or BUILD_CONDITION.search(text) or
               any(not name.endswith("_H") for name in OWN_MACRO.findall(text)) for text in texts):
            continue
        if any(names & headers.declared(added - read) for names, read in facts if added - read):
            continue
        chosen.append(header)
        taken |= added
    # Only the headers no other chosen one reads: the rest come with them.
    return [header for header in chosen if not any(header in headers.read(other) for other in chosen)]


def strip_keeping_directives(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def main():
    batch_size = int(sys.argv[1])
    test_batch_size = int(sys.argv[2]) if len(sys.argv) > 2 else batch_size
    headers = Headers(sys.argv[3]) if len(sys.argv) > 3 else None
    targets = defaultdict(list)
    kinds = {}
    alone = []  # sources outside every batch, read after the precompiled header
    for line in sys.stdin:
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 5:
            alone.append(parts[2])
        elif len(parts) in (3, 4):
            targets[(parts[0], parts[1])].append(parts[2])
            kinds[(parts[0], parts[1])] = parts[3] if len(parts) == 4 else "product"
    placed = {}  # (folder, source) -> batch
    for (folder, target), sources in targets.items():
        if kinds[(folder, target)].startswith("tests"):
            if headers is not None:
                test_batches(target, sources, test_batch_size, headers, placed, folder)
            continue
        batches = []  # [name, own names, count, names the members' headers declare]
        for source in sources:
            if (folder, source) in placed or not source.endswith((".cpp", ".cc", ".cxx")):
                continue
            names = own_names(source)
            if names is None:
                continue
            # A name of its own must not meet one a neighbour's header declares either:
            # read before it, the header's would make it ambiguous.
            declared = headers.declared(headers.read(source)) if headers is not None else set()
            for batch in batches:
                if batch[2] < batch_size and not (batch[1] & names or batch[3] & names or declared & batch[1]):
                    break
            else:
                batch = ["%s_%d" % (target, len(batches) + 1), set(), 0, set()]
                batches.append(batch)
            batch[1] |= names
            batch[2] += 1
            batch[3] |= declared
            placed[(folder, source)] = batch[0]
    for (folder, source), batch in placed.items():
        print("%s\t%s\t%s" % (folder, source, batch))
    if headers is not None:
        with_pch = sorted({source for key, sources in targets.items() if kinds[key] == "tests_pch"
                           for source in sources if source.endswith((".cpp", ".cc", ".cxx"))} | set(alone))
        for header in precompiled(with_pch, headers):
            print("pch\t%s" % os.path.relpath(header, headers.root))


if __name__ == "__main__":
    main()
