#!/usr/bin/env python3
"""Writes the stubs through which the program calls a set of shared libraries it does
not link: one function per name of the list, which jumps through a table. The table
first points every entry at a common path that saves the argument registers, calls
PREFIX_resolve() (ours: it loads the libraries and fills the whole table), puts the
registers back and jumps to the function found. So the libraries are loaded on the
first call of any of their functions, and each call after that costs one indirect jump.

Usage: lazy_stubs.py LIST OUTPUT.cpp PREFIX
LIST holds one C function name per line; '#' starts a comment. x86-64 ELF only."""
import re
import sys


def main() -> int:
    source, output, prefix = sys.argv[1:4]
    names = []
    with open(source) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", line):
                sys.exit(f"{source}: not a function name: {line!r}")
            names.append(line)
    if len(set(names)) != len(names):
        sys.exit(f"{source}: a name is listed twice")
    table, lazy, common = f"{prefix}_table", f"{prefix}_lazy", f"{prefix}_lazy_common"
    out = [f"// Made by cmake/lazy_stubs.py from {source.rsplit('/', 1)[-1]}: do not edit.",
           "#include <cstddef>", "",
           f'extern "C" const char* const {prefix}_names[] = {{']
    out += [f'    "{n}",' for n in names]
    out += ["};", f'extern "C" const std::size_t {prefix}_count = {len(names)};', "", 'asm(R"(']
    out += ["    .pushsection .data", "    .p2align 3", f"    .globl {table}", f"    .hidden {table}", f"{table}:"]
    out += [f"    .quad {lazy}_{i}" for i in range(len(names))]
    out += ["    .popsection", "    .pushsection .text"]
    for i, n in enumerate(names):
        # Hidden: only the program's own calls come here; a library it links (in a test)
        # binds its calls to the real functions.
        out += [f"    .globl {n}", f"    .hidden {n}", f"    .type {n}, @function", f"{n}:",
                f"    jmp *{table}+{8 * i}(%rip)", f"    .size {n}, .-{n}"]
    for i in range(len(names)):
        out += [f"{lazy}_{i}:", f"    pushq ${i}", f"    jmp {common}"]
    # On entry the caller's return address and the entry's index are on the stack. The
    # seven integer argument registers (with %rax, the vector count of a variadic call)
    # and the eight vector ones are kept while the libraries load; the call is made on a
    # 16-byte aligned stack.
    saved = ["%rdi", "%rsi", "%rdx", "%rcx", "%r8", "%r9", "%rax"]
    out += [f"{common}:"]
    out += [f"    pushq {r}" for r in saved]
    out += ["    subq $136, %rsp"]
    out += [f"    movdqu %xmm{k}, {16 * k}(%rsp)" for k in range(8)]
    out += [f"    call {prefix}_resolve@PLT"]
    out += [f"    movdqu {16 * k}(%rsp), %xmm{k}" for k in range(8)]
    out += ["    addq $136, %rsp"]
    out += [f"    popq {r}" for r in reversed(saved)]
    out += ["    popq %r11", f"    leaq {table}(%rip), %r10", "    jmp *(%r10,%r11,8)",
            "    .popsection", ')");', ""]
    with open(output, "w") as f:
        f.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
