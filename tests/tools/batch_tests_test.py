#!/usr/bin/env python3
"""support/batch_tests.py on small test trees: sources share a unit only
where none can see another's declarations change how it reads, and the
units it writes compile as the sources do on their own.

Usage: batch_tests_test.py <c++ compiler>
"""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "batch_tests.py")

HEADER = "#pragma once\nnamespace Lib { inline int Twice(int x) { return 2 * x; } }\n"
LIBRARY_HEADER = "#pragma once\nnamespace Lib { const int kImage = 2; }\n"

# Each case: the test tree's files, and the sources that must share a unit
# (as sets); every other source must be compiled on its own.
CASES = [
    ("helpers of different names", {
        "a/ATest.cpp": "#include \"lib/Lib.h\"\nnamespace {\nint HelperA() { return Lib::Twice(1); }\n}\n",
        "a/BTest.cpp": "#include \"lib/Lib.h\"\nnamespace {\nint HelperB() { return Lib::Twice(2); }\n}\n",
    }, [{"a/ATest.cpp", "a/BTest.cpp"}]),
    ("overloads of one helper", {
        "a/ATest.cpp": "namespace {\nint Helper(int x) { return x; }\nint UseA() { return Helper(1); }\n}\n",
        "a/BTest.cpp": "namespace {\nint Helper(double x) { return int(x); }\nint UseB() { return Helper(1); }\n}\n",
    }, []),
    ("a helper's name read from another header", {
        "a/Other.h": "#pragma once\nnamespace Lib { inline int Helper(double) { return 0; } }\n",
        "a/ATest.cpp": "namespace Lib {\nnamespace {\nint Helper(int) { return 1; }\n}\n}\n",
        "a/BTest.cpp": "#include \"Other.h\"\nnamespace Lib {\nint UseB() { return Helper(1); }\n}\n",
    }, []),
    ("the same header and alias in both", {
        "a/Support.h": "#pragma once\nnamespace Testing { inline int Make() { return 3; } }\n",
        "a/ATest.cpp": "#include \"Support.h\"\nusing Number = int;\nNumber UseA() { return Testing::Make(); }\n",
        "a/BTest.cpp": "#include \"Support.h\"\nusing Number = int;\nNumber UseB() { return Testing::Make(); }\n",
    }, [{"a/ATest.cpp", "a/BTest.cpp"}]),
    ("a second declarator after a comparison", {
        "a/ATest.cpp": "const int kLow = 1, kHigh = 2;\nconst bool kLess = kLow < kHigh, kOther = true;\n",
        "a/BTest.cpp": "int UseB(bool kOther) { return kOther; }\n",
    }, []),
    ("one extern declaration in both, one helper of one of them", {
        "a/ATest.cpp": "extern char** environ;\nint UseA() { return environ != nullptr; }\n",
        "a/BTest.cpp": "extern char** environ;\nint UseB() { return environ == nullptr; }\n",
        "a/CTest.cpp": "extern int counter;\nint UseC() { return counter; }\n",
        "a/DTest.cpp": "int counter = 1;\nint UseD() { return counter; }\n",
    }, [{"a/ATest.cpp", "a/BTest.cpp"}]),
    ("a test namespace that hides an outer one", {
        "a/Outer.h": "#pragma once\nnamespace P { namespace Testing { inline int Scratch() { return 1; } } }\n",
        "a/Inner.h": "#pragma once\nnamespace P { namespace D { namespace Testing { inline int Other() { return 2; } } } }\n",
        "a/ATest.cpp": "#include \"Inner.h\"\nnamespace P { namespace D {\nint UseA() { return Testing::Other(); }\n} }\n",
        "a/BTest.cpp": "#include \"Outer.h\"\nnamespace P { namespace D {\nint UseB() { return Testing::Scratch(); }\n} }\n",
    }, []),
    ("different using-directives", {
        "a/Support.h": "#pragma once\nnamespace T1 { inline int F1() { return 1; } }\nnamespace T2 { inline int F2() { return 2; } }\n",
        "a/ATest.cpp": "#include \"Support.h\"\nusing namespace T1;\nint UseA() { return F1(); }\n",
        "a/BTest.cpp": "#include \"Support.h\"\nusing namespace T2;\nint UseB() { return F2(); }\n",
    }, []),
    ("an enumerator that hides a library constant", {
        "a/ATest.cpp": "namespace Lib { namespace Inner {\nnamespace {\nenum Kind { kImage = 1 };\n}\n"
                       "int UseA() { return kImage; }\n} }\n",
        "a/BTest.cpp": "#include \"outside/Constants.h\"\nnamespace Lib { namespace Inner {\n"
                       "int UseB() { return kImage; }\n} }\n",
    }, []),
    ("a macro, an operator, a condition and an include after code", {
        "a/ATest.cpp": "#define TWICE(x) (2 * (x))\nint UseA() { return TWICE(1); }\n",
        "a/BTest.cpp": "struct S {};\nbool operator==(S, S) { return true; }\n",
        "a/CTest.cpp": "#if 1\nint UseC() { return 1; }\n#endif\n",
        "a/DTest.cpp": "int UseD() { return 4; }\n#include \"lib/Lib.h\"\n",
        "a/ETest.cpp": "// comments and blank lines are no code\n\n#include \"lib/Lib.h\"\nint UseE() { return 5; }\n",
    }, []),
    ("at most SIZE sources to a unit", {
        "a/ATest.cpp": "int UseA() { return 1; }\n",
        "a/BTest.cpp": "int UseB() { return 2; }\n",
        "a/CTest.cpp": "int UseC() { return 3; }\n",
    }, [{"a/ATest.cpp", "a/BTest.cpp"}]),
    ("sources of different compile options", {
        "a/ATest.cpp": "int UseA() { return 1; }\n",
        "b/BTest.cpp": "int UseB() { return 2; }\n",
    }, []),
]


def run_case(compiler, name, files, expected):
    with tempfile.TemporaryDirectory() as root:
        tree = os.path.join(root, "tests")
        for path, text in dict(files, **{"lib/Lib.h": HEADER}).items():
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), "w") as f:
                f.write(text)
        # A header of the library, outside the tests' tree.
        os.makedirs(os.path.join(root, "outside"))
        with open(os.path.join(root, "outside", "Constants.h"), "w") as f:
            f.write(LIBRARY_HEADER)
        sources = sorted(p for p in files if p.endswith(".cpp"))
        # The last case puts b/ in a group of its own.
        args = ["%s:%s" % ("1" if p.startswith("b/") else "0", os.path.join(tree, p)) for p in sources]
        out_dir = os.path.join(root, "units")
        listed = subprocess.run([sys.executable, SCRIPT, out_dir, "t", "2", tree] + args, capture_output=True,
                                text=True, check=True).stdout.split("\n")
        units = []
        alone = set()
        compiles = True
        for line in filter(None, listed):
            path = line.split("\t", 1)[1]
            if path.startswith(out_dir):
                with open(path) as f:
                    text = f.read()
                units.append({p for p in sources if '#include "%s"' % p in text})
                # The unit compiles, its headers named from the tree's root.
                compiled = subprocess.run([compiler, "-std=c++17", "-fsyntax-only", "-I", tree, "-I", root, path],
                                          capture_output=True, text=True)
                if compiled.returncode:
                    print(compiled.stderr)
                    compiles = False
            else:
                alone.add(os.path.relpath(path, tree))
        in_units = set().union(*units) if units else set()
        ok = compiles and sorted(map(sorted, units)) == sorted(map(sorted, expected)) and \
            alone == set(sources) - in_units
        print("%s: %s" % ("ok" if ok else "FAILED", name))
        if not ok:
            print("   units %s, alone %s" % (units, sorted(alone)))
        return ok


def main():
    compiler = sys.argv[1]
    results = [run_case(compiler, *case) for case in CASES]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
