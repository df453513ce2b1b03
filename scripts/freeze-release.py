#!/usr/bin/env python3
"""Writes the frozen lists of a release of the C interface:

    scripts/freeze-release.py MAJOR.MINOR [HEADER]

qvt/exports-MAJOR.MINOR.txt gets the names that qvt/exports.map lists under
the release's version node (QVT_3 for 3.0, QVT_3.1 for 3.1),
qvt/declarations-MAJOR.MINOR.txt the declarations of those functions in
HEADER (qvt/include/qvt.h) and every typedef the header has, one statement a
line, comments and preprocessor lines left out, and
qvt/constants-MAJOR.MINOR.txt every numeric constant the header defines
(#define QVT_NAME VALUE), a name and its value a line. test_exports.QvtExports
compares the lists with the header, qvt/exports.map and the library; it also
holds each list's fingerprint, which the script prints for its table. Run it
once, when the release is cut; a list that exists is never written again
(the lists of a release cut before a kind of list was kept are written alone
from the header it shipped, given as HEADER).
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def node_names(map_text, node):
    map_text = re.sub(r"/\*.*?\*/", " ", map_text, flags=re.S)
    match = re.search(r"(?:^|[\s;}])" + re.escape(node) + r"\s*\{(.*?)\}", map_text, flags=re.S)
    if not match:
        sys.exit(f"no version node {node} in qvt/exports.map")
    body = re.sub(r"\b(global|local)\s*:", " ", match.group(1))
    return [name for name in re.split(r"[\s;]+", body) if name and name != "*"]


def statements(header_text):
    text = re.sub(r"/\*.*?\*/", " ", header_text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))
    # extern "C" { opens the header's block of declarations for C++.
    text = text.replace('extern "C" {', " ")
    depth, start = 0, 0
    for at, char in enumerate(text):
        if char == "{":
            depth += 1
        elif char == "}":
            depth -= 1
        elif char == ";" and depth == 0:
            statement = " ".join(text[start:at + 1].split())
            start = at + 1
            if statement.startswith(("typedef ", "QVT_API ")):
                yield statement


def constants(header_text):
    """The header's numeric constants, "NAME VALUE" with the value as
    written: the names of the interface's numbers, not the guard or QVT_API."""
    text = re.sub(r"/\*.*?\*/", " ", header_text, flags=re.S)
    return [f"{m.group(1)} {m.group(2)}"
            for m in re.finditer(r"^[ \t]*#[ \t]*define[ \t]+(QVT_\w+)[ \t]+(-?(?:0[xX][0-9a-fA-F]+|\d+))[ \t]*$",
                                 text, flags=re.M)]


def fingerprint(lines):
    """FNV-1a of the list's lines, each ended by a newline: the figure the
    test's table of frozen lists holds."""
    value = 0xcbf29ce484222325
    for byte in "".join(line + "\n" for line in lines).encode():
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{value:016x}"


def main():
    if len(sys.argv) not in (2, 3) or not re.fullmatch(r"\d+\.\d+", sys.argv[1]):
        sys.exit(__doc__)
    major, minor = sys.argv[1].split(".")
    node = f"QVT_{major}" + ("" if minor == "0" else f".{minor}")
    header = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else ROOT / "qvt/include/qvt.h"
    names = node_names((ROOT / "qvt/exports.map").read_text(), node)
    wanted = set(names)
    declarations = []
    header_text = header.read_text()
    for statement in statements(header_text):
        name = re.search(r"\b(QVT\w+)\s*\(", statement) if statement.startswith("QVT_API") else None
        if statement.startswith("typedef ") or (name and name.group(1) in wanted):
            declarations.append(statement)
    release = sys.argv[1]
    lists = [
        (ROOT / f"qvt/exports-{release}.txt", sorted(names),
         f"# The functions that release {release} exported, each under the version node {node}.\n"),
        (ROOT / f"qvt/declarations-{release}.txt", declarations,
         f"# The declarations of qvt.h that release {release} shipped: its functions and the types.\n"),
        (ROOT / f"qvt/constants-{release}.txt", constants(header_text),
         f"# The numeric constants of qvt.h that release {release} shipped, each with its value.\n"),
    ]
    written = 0
    for path, lines, title in lists:
        if path.exists():
            print(f"{path.relative_to(ROOT)} exists: a release's lists are never written again", file=sys.stderr)
            continue
        path.write_text(title + "# Frozen when the release shipped: never edited, only joined by a later release's list.\n"
                        + "".join(line + "\n" for line in lines))
        print(f'{{"{path.name}", "{fingerprint(lines)}"}},')
        written += 1
    if not written:
        sys.exit("every list of the release exists already")


if __name__ == "__main__":
    main()
