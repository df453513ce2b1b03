#!/usr/bin/env python3
"""Writes the list of the library's functions that typical runs execute, which
the link of libqvt.so places together at the start of its code, so that a
process maps fewer pages of it (cmake/hot-code.ld, see CMakeLists.txt):

    bench/hot-code.py BUILD_DIR OUT DIR [DIR ...]

BUILD_DIR is a Release build with the benchmarks, linked without a list
(-DQVT_BENCH=ON -DQVT_HOT_CODE=OFF). The runs, each under callgrind
(valgrind; qpdf counts the pages), draw the first three pages at 72 dpi of
every PDF file in the folders (at most 200; the files of the single-page
benchmark rows are left out), and read the text of and copy a few of them. A
function that at least three runs executed is listed, those more runs
executed first. The list in the repository was made from ../shared/corpus
and /usr/share/doc/texlive-doc. Names the library no longer has are ignored
by the link, so an old list only places less code together; make it again
after large changes.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# The files of the single-page benchmark rows are left out, so that the list
# is not made from the pages it is measured on.
MEASURED = {
    "pdfjs-tracemonkey.pdf", "pdfjs-scribus-large.pdf", "pypdf-google-doc.pdf", "pypdf-libreoffice-writer.pdf",
    "pdfjs-mixedfonts.pdf", "qpdf-page-labels-and-outlines.pdf", "pypdf-wkhtmltopdf.pdf", "luatex.pdf",
    "web2c.pdf", "kpathsea.pdf", "dvips.pdf", "texlive-en.pdf", "pdftex-a.pdf", "tug2005.pdf",
}
MAX_FILES = 200
# A function fewer runs executed (the code of one file's peculiarity) is left
# where it is.
MIN_RUNS = 3
TEXT_AND_COPY = 12


def runs(build, folders, scratch):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            files += [os.path.join(root, n) for n in names if n.endswith(".pdf") and n not in MEASURED]
    files = sorted(files)[:MAX_FILES]
    bench = os.path.join(build, "bin")
    for i, path in enumerate(files):
        pages = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True).stdout.split()
        last = min(3, int(pages[0])) if pages and pages[0].isdigit() and int(pages[0]) > 0 else 1
        yield [os.path.join(bench, "bench_page_render"), path, "1-%d" % last, "72"]
        if i % (len(files) // TEXT_AND_COPY or 1) == 0:
            yield [os.path.join(bench, "bench_doc"), "text", path]
            yield [os.path.join(bench, "bench_doc"), "copy", path, os.path.join(scratch, "copy-%d.pdf" % i)]


def executed(command, out):
    """The names of the library's functions the command executed."""
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900)
    if not os.path.exists(out):
        return set()
    listing = subprocess.run(["callgrind_annotate", "--threshold=100", out], capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        match = re.search(r":(\S+) \[\S*libqvt\.so", line)
        if match and not match.group(1).startswith("0x"):
            # A recursion level is written after the name ("f'2").
            names.add(re.sub(r"'\d+$", "", match.group(1)))
    return names


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    counts = {}
    with tempfile.TemporaryDirectory() as scratch:
        commands = list(runs(build, folders, scratch))
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            results = pool.map(lambda ic: executed(ic[1], os.path.join(scratch, "cg-%d.out" % ic[0])),
                               enumerate(commands))
            for names in results:
                for name in names:
                    counts[name] = counts.get(name, 0) + 1
    names = []
    for name in sorted(counts, key=lambda n: (-counts[n], n)):
        if counts[name] < MIN_RUNS:
            break
        names.append(name)
        # A constructor or destructor is named after its complete-object form
        # (C1, D1), which is an alias of the base-object form (C2, D2) whose
        # section holds the code.
        for complete, base in (("C1E", "C2E"), ("D1E", "D2E")):
            if complete in name:
                names.append(name.replace(complete, base))
    with open(out, "w") as f:
        f.write("/* The functions typical runs execute, placed together at the start of the\n"
                "   library's code; made by bench/hot-code.py from %d runs. */\n" % len(commands))
        f.write("SECTIONS\n{\n  .text.hot.qvt :\n  {\n")
        for name in dict.fromkeys(names):
            f.write("    *(.text.%s)\n" % name)
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print("%s: %d functions from %d runs" % (out, len(names), len(commands)))


if __name__ == "__main__":
    main()
