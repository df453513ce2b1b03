#!/usr/bin/env python3
"""Writes the C++ table of the parameter names of every C function.

Usage: generate_parameter_names.py <qvt.h> <output.cpp>

The names are those of the declarations in the public header, in order; the
table is sorted by function name. An argument check that fails names the
argument it tests by its position among them (qvt/ArgumentPositions.h).
"""
import re
import sys


def declarations(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    for match in re.finditer(r"\bQVT_API\b[^;()]*?\b(QVT\w+)\s*\(([^()]*)\)\s*;", text):
        name, parameters = match.group(1), match.group(2).strip()
        names = []
        if parameters and parameters != "void":
            for parameter in parameters.split(","):
                words = re.findall(r"[A-Za-z_]\w*", parameter)
                if not words:
                    sys.exit("%s: a parameter without a name" % name)
                names.append(words[-1])
        yield name, names


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    header, output = sys.argv[1], sys.argv[2]
    table = sorted(declarations(open(header, encoding="utf-8").read()))
    if not table:
        sys.exit("no declarations in " + header)
    # One block of text holds the names, each ended by a zero byte; the
    # table gives their offsets, so that it holds no pointer the loader
    # would relocate at every start.
    text, offsets = [], []
    size = 0
    for name, names in table:
        entry = []
        for part in (name, " ".join(names)):
            entry.append(size)
            text.append(part)
            size += len(part) + 1
        offsets.append(entry)
    lines = [
        "// Generated from qvt/include/qvt.h by qvt/generate_parameter_names.py.",
        '#include "qvt/ArgumentPositions.h"',
        "",
        "namespace Talvorennick {",
        "namespace QVT {",
        "",
        "const char kParameterText[] =",
    ]
    for part in text:
        lines.append('    "%s\\0"' % part)
    lines[-1] += ";"
    lines.append("const FunctionParameters kFunctionParameters[] = {")
    for function, names in offsets:
        lines.append("    {%d, %d}," % (function, names))
    lines += [
        "};",
        "const std::size_t kFunctionParametersCount = sizeof(kFunctionParameters) / sizeof(kFunctionParameters[0]);",
        "",
        "} // namespace QVT",
        "} // namespace Talvorennick",
        "",
    ]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
