#!/usr/bin/env python3
"""Writes the frozen lists of a release of the C interface:

    scripts/freeze-release.py MAJOR.MINOR [HEADER]

qvt/exports-MAJOR.MINOR.txt gets the names that qvt/exports.map lists under
the release's version node (QVT_3 for 3.0, QVT_3.1 for 3.1), and
qvt/declarations-MAJOR.MINOR.txt the declarations of those functions in
HEADER (qvt/include/qvt.h) and every typedef the header has, one statement a
line, comments and preprocessor lines left out. test_exports.QvtExports
compares the lists with the header, qvt/exports.map and the library; it also
holds each list's fingerprint, which the script prints for its table. Run it
once, when the release is cut; the lists are never written again after.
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
    for statement in statements(header.read_text()):
        name = re.search(r"\b(QVT\w+)\s*\(", statement) if statement.startswith("QVT_API") else None
        if statement.startswith("typedef ") or (name and name.group(1) in wanted):
            declarations.append(statement)
    exports = ROOT / f"qvt/exports-{sys.argv[1]}.txt"
    frozen = ROOT / f"qvt/declarations-{sys.argv[1]}.txt"
    for path in (exports, frozen):
        if path.exists():
            sys.exit(f"{path.relative_to(ROOT)} exists: a release's lists are never written again")
    exports.write_text(
        f"# The functions that release {sys.argv[1]} exported, each under the version node {node}.\n"
        "# Frozen when the release shipped: never edited, only joined by a later release's list.\n"
        + "".join(name + "\n" for name in sorted(names)))
    frozen.write_text(
        f"# The declarations of qvt.h that release {sys.argv[1]} shipped: its functions and the types.\n"
        "# Frozen when the release shipped: never edited, only joined by a later release's list.\n"
        + "".join(line + "\n" for line in declarations))
    print(f'{{"{exports.name}", "{fingerprint(sorted(names))}"}},')
    print(f'{{"{frozen.name}", "{fingerprint(declarations)}"}},')


if __name__ == "__main__":
    main()
