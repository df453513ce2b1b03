#!/usr/bin/env python3
"""Names the functions of the library's sources that are longer than 150
lines, from the first line of the signature to the closing brace, and fails
when there is one:

    check_function_lengths.py FOLDER...

Every .cpp, .c and .h under the folders is read, but for folders named 3rd
(code of other projects). A function is found as the sources are laid out:
its body opens with a brace alone at the left margin and closes with one
there, and its signature begins on the last line before the opening brace
that starts at the margin (wrapped parameters and a constructor's
initialisers are indented below it). Functions defined in a class body,
indented, and those a macro defines are not measured.
"""
import os
import sys

LIMIT = 150
ENDINGS = ('.cpp', '.c', '.h')


def sources(folders):
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != '3rd')
            for name in sorted(files):
                if name.endswith(ENDINGS):
                    yield os.path.join(root, name)


def long_functions(path):
    """(line of the signature, its text, length) of each function of the
    file longer than LIMIT."""
    with open(path, encoding='utf-8', errors='replace') as source:
        lines = source.read().splitlines()
    found = []
    start = None
    for number, line in enumerate(lines):
        if line == '{':
            start = number
            while start > 0 and lines[start - 1].strip() and lines[start - 1][0].isspace():
                start -= 1
            if start > 0:
                start -= 1
        elif line.startswith('}') and start is not None:
            length = number - start + 1
            if length > LIMIT:
                found.append((start + 1, lines[start].strip(), length))
            start = None
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    faults = 0
    for path in sources(sys.argv[1:]):
        for line, signature, length in long_functions(path):
            print(f'{path}:{line}: {signature} is {length} lines long; a function keeps to {LIMIT}')
            faults += 1
    print(f'{faults} functions longer than {LIMIT} lines')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
