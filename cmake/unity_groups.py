#!/usr/bin/env python3
"""Puts each target's sources into unity batches that can be compiled as one file.

Reads lines "folder<TAB>target<TAB>source" (cmake/BuildSpeed.cmake writes them) and
writes "folder<TAB>source<TAB>batch" for the sources it groups. Two sources that define
the same name at file level for themselves alone (in an unnamed namespace or static)
never share a batch: together, one would redefine, or quietly overload, the other's.
A source that includes the window system's headers (X11, GDK, GTK, GL, WebKit, ATK) is
left out: their macros (None, Bool, Status...) and their types (Font, Window, Picture...)
would meet the names of the other sources. A source already batched for an earlier target of the same folder keeps its batch (a
batch is a property of the source in its folder).
"""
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


def own_names(path):
    """The names a source defines at namespace level for itself alone, or None when it
    must be compiled on its own."""
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return set()
    if WINDOW_SYSTEM.search(text):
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
            if piece and ("anon" in stack or re.match(r"(template\s*<.*?>\s*)?static\b", piece, re.S)):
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


def main():
    batch_size = int(sys.argv[1])
    targets = defaultdict(list)
    for line in sys.stdin:
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 3:
            targets[(parts[0], parts[1])].append(parts[2])
    placed = {}  # (folder, source) -> batch
    for (folder, target), sources in targets.items():
        batches = []  # [name, names, count]
        for source in sources:
            if (folder, source) in placed or not source.endswith((".cpp", ".cc", ".cxx")):
                continue
            names = own_names(source)
            if names is None:
                continue
            for batch in batches:
                if batch[2] < batch_size and not (batch[1] & names):
                    break
            else:
                batch = ["%s_%d" % (target, len(batches) + 1), set(), 0]
                batches.append(batch)
            batch[1] |= names
            batch[2] += 1
            placed[(folder, source)] = batch[0]
    for (folder, source), batch in placed.items():
        print("%s\t%s\t%s" % (folder, source, batch))


if __name__ == "__main__":
    main()
