#!/usr/bin/env python3
"""Names the functions that the hot-code list (cmake/hot-code.ld) places but
that a built library does not hold, and fails when there is one:

    tests/tools/check_hot_code.py LIBRARY cmake/hot-code.ld

LIBRARY is a libqvt.so linked without sanitizers (each function then has a
section of its own, named after its symbol). A name the code no longer has
matches nothing at the link, and its function, renamed, stays where it was
compiled: delete its line, or make the list again (bench/hot-code.py).
"""
import re
import subprocess
import sys


def listed(path):
    names = []
    with open(path) as script:
        for line in script:
            match = re.match(r"\s*\*\(\.text\.(\S+) \.text\.startup\.\S+(?: \.text\.unlikely\.\S+)?\)\s*$", line)
            if match:
                names.append(match.group(1))
            # A function's cold part, named NAME.cold, is compiled to a
            # section of its own.
            match = re.match(r"\s*\*\(\.text\.unlikely\.(\S+)\)\s*$", line)
            if match:
                names.append(match.group(1) + ".cold")
    return names


def defined(library):
    out = subprocess.run(["nm", "--defined-only", library], capture_output=True, text=True, check=True).stdout
    return {fields[2] for fields in (line.split() for line in out.splitlines()) if len(fields) >= 3}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    names = listed(sys.argv[2])
    if not names:
        sys.exit("no function listed in " + sys.argv[2])
    symbols = defined(sys.argv[1])
    if not symbols:
        sys.exit(sys.argv[1] + " has no symbol table")
    missing = [name for name in names if name not in symbols]
    for name in missing:
        print("listed in %s, not in %s: %s" % (sys.argv[2], sys.argv[1], name))
    print("%d of %d listed functions are not in the library" % (len(missing), len(names)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
