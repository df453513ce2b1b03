#!/usr/bin/env python3
"""Writes the list of the library's functions that typical runs execute, which
the link of libqvt.so places together at the start of its code
(cmake/hot-code.ld, see CMakeLists.txt):

    bench/make-large-files.sh CORPUS_DIR MADE_DIR
    bench/hot-code.py BUILD_DIR OUT CORPUS_DIR MADE_DIR

BUILD_DIR is a Release build with the benchmarks linked without a list
(-DQVT_BENCH=ON -DQVT_HOT_CODE=OFF): callgrind names no function of a section
that the list adds. Each run, under callgrind
(valgrind; qpdf counts the pages), draws pages of a PDF file at 72 or 150
dpi with its annotations and fields, or reads the text of or copies one: the
first three pages of each file of CORPUS_DIR (../shared/corpus: files of many
producers), and pages at the start and in the middle of the documents that
bench/make-large-files.sh made in MADE_DIR (pdfTeX, dvipdfmx, groff with
Ghostscript, dvips with bitmap fonts, the colour set). Every function that a
run executed is listed (a function's cold part, which the compiler puts in a
section .text.unlikely.NAME, as well): first those at least half the runs
executed, those more runs executed first; then run by run, the run whose
functions not yet listed are the smallest share of its code first, its new
functions (those more runs executed first).
The benchmark documents (bench/fetch-docs.sh) are not among the runs, so
that the figures of bench/README.md are taken on files the list was not made
from.

Why: the kernel maps a library's code in 64 KiB windows around each page a
process executes, and a draw runs some 600 KB of functions spread over most
of the library's 7 MB; gathered, they take a third of the windows. Listed by
how many runs executed them alone, the functions of one kind of document (a
font format, a filter, a writer) lie among those of other kinds as common,
and a run maps a window for each few of them; taking the runs one after the
other, nearest first, keeps each run's functions in fewer windows (laid out
by the functions' sizes from a list made of half the corpus, the other
half's draws at 72 dpi fall in 20 windows on average where the order by
count alone puts them in 23, their text in 23 where 31, their copies in 28
where 27). A name the code no longer has matches nothing, and its function
stays where it was compiled: make the list again after large changes and
before a release.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

# Every function some run executed is listed: one left out stands alone
# among code that no run executes, where it maps a window of its own.
MIN_RUNS = 1
TEXT_AND_COPY_EVERY = 6
HIGH_DPI_EVERY = 3
MADE = ["tex-manual.pdf", "handbook-dvipdfmx.pdf", "office-groff.pdf", "type3-50.pdf", "colour.pdf", "unit.pdf"]
JOBS = 3


def page_count(path):
    pages = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True).stdout.split()
    return int(pages[0]) if pages and pages[0].isdigit() else 0


def runs(build, corpus, made, scratch):
    bench = os.path.join(build, "bin")
    render = os.path.join(bench, "bench_page_render")
    doc = os.path.join(bench, "bench_doc")
    files = sorted(os.path.join(corpus, n) for n in os.listdir(corpus) if n.endswith(".pdf"))
    for i, path in enumerate(files):
        last = max(1, min(3, page_count(path)))
        yield [render, path, "1-%d" % last, "72"]
        if i % HIGH_DPI_EVERY == 0:
            yield [render, path, "1-%d" % last, "150"]
        if i % TEXT_AND_COPY_EVERY == 0:
            yield [doc, "text", path]
            yield [doc, "copy", path, os.path.join(scratch, "copy-%d.pdf" % i)]
    for i, name in enumerate(MADE):
        path = os.path.join(made, name)
        if not os.path.exists(path):
            continue
        pages = max(1, page_count(path))
        middle = max(1, pages // 2)
        yield [render, path, "1-%d" % min(3, pages), "72"]
        yield [render, path, "%d-%d" % (middle, min(pages, middle + 2)), "72"]
        yield [render, path, "%d-%d" % (middle, middle), "150"]
        yield [doc, "text", path]
        yield [doc, "copy", path, os.path.join(scratch, "made-%d.pdf" % i)]


def executed(command, out):
    """The names of the library's functions the command executed."""
    try:
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
    except subprocess.TimeoutExpired:
        pass
    if not os.path.exists(out):
        return set()
    listing = subprocess.run(["callgrind_annotate", "--threshold=100", out], capture_output=True,
                             text=True).stdout
    os.remove(out)
    names = set()
    for line in listing.splitlines():
        match = re.search(r":(\S+) \[\S*libqvt\.so", line)
        if match and not match.group(1).startswith("0x"):
            # A recursion level is written after the name ("f'2").
            names.add(re.sub(r"'\d+$", "", match.group(1)))
    return names


def order(results, sizes, aliases):
    """The listed names: those at least half the runs executed, those more
    runs executed first; then each run's names not yet listed, taking next
    the run whose names not yet listed are the smallest share of its code
    (sizes: bytes by name), so that a feature's functions lie together; each
    followed by its aliases (the other names of its code)."""
    total = {}
    for names in results:
        for name in names:
            total[name] = total.get(name, 0) + 1
    by_count = lambda n: (-total[n], n)
    listed = sorted((n for n in total if 2 * total[n] >= len(results) and total[n] >= MIN_RUNS), key=by_count)
    seen = set(listed)
    code = [sum(sizes.get(n, 0) for n in names) + 1 for names in results]
    left = set(range(len(results)))
    while left:
        run = min(left, key=lambda i: (sum(sizes.get(n, 0) for n in results[i] - seen) / code[i], i))
        left.remove(run)
        new = sorted((n for n in results[run] - seen if total[n] >= MIN_RUNS), key=by_count)
        listed += new
        seen.update(new)
    names = []
    for name in listed:
        names.append(name)
        # A constructor or destructor is named after its complete-object form
        # (C1, D1), an alias at the address of the base-object form (C2, D2)
        # whose section holds the code.
        names += sorted(aliases.get(name, ()))
    return list(dict.fromkeys(names))


def symbols_of(library):
    """The bytes of code of each function of the library by name, and the
    other names of each function's code (at its address, of its size)."""
    out = subprocess.run(["nm", "-S", "--defined-only", library], capture_output=True, text=True).stdout
    sizes, at = {}, {}
    for fields in (line.split() for line in out.splitlines()):
        if len(fields) == 4 and fields[2] in "tTwW":
            sizes[fields[3]] = sizes.get(fields[3], 0) + int(fields[1], 16)
            at.setdefault((fields[0], fields[1]), set()).add(fields[3])
    aliases = {}
    for names in at.values():
        for name in names:
            aliases.setdefault(name, set()).update(names - {name})
    return sizes, aliases


def write(out, names, count, sizes):
    with open(out, "w") as f:
        f.write("/* The functions typical runs execute, placed together at the start of the\n"
                "   library's code; made by bench/hot-code.py from %d runs. The code of\n"
                "   Anti-Grain Geometry's library, compiled as one section a file, goes\n"
                "   first; a static constructor's section is named .text.startup, a\n"
                "   function's cold part .text.unlikely.NAME, and so is a function\n"
                "   compiled whole as unlikely. */\n" % count)
        f.write("SECTIONS\n{\n  .text.hot.qvt :\n  {\n    *libagg.a:*(.text .text.*)\n")
        for name in names:
            if name.endswith(".cold"):
                f.write("    *(.text.unlikely.%s)\n" % name[:-len(".cold")])
            elif name + ".cold" in sizes:
                f.write("    *(.text.%s .text.startup.%s)\n" % (name, name))
            else:
                # A source whose every call of a function the compiler judged
                # unlikely compiles the whole function to .text.unlikely.NAME
                # (a local copy, a run may execute it); with no cold part
                # named after it, that section holds only such copies.
                f.write("    *(.text.%s .text.startup.%s .text.unlikely.%s)\n" % (name, name, name))
        f.write("  }\n}\nINSERT BEFORE .text;\n")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    build, out, corpus, made = sys.argv[1:]
    library = os.path.join(build, "lib", "libqvt.so")
    sections = subprocess.run(["readelf", "-S", "-W", library],
                              capture_output=True, text=True).stdout
    if ".text.hot.qvt" in sections:
        sys.exit("%s links the library with a list: configure it with -DQVT_HOT_CODE=OFF" % build)
    with tempfile.TemporaryDirectory() as scratch:
        commands = list(runs(build, corpus, made, scratch))
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            results = list(pool.map(lambda ic: executed(ic[1], os.path.join(scratch, "cg-%d.out" % ic[0])),
                                    enumerate(commands)))
    sizes, aliases = symbols_of(library)
    names = order(results, sizes, aliases)
    write(out, names, len(commands), sizes)
    print("%s: %d functions from %d runs" % (out, len(names), len(commands)))


if __name__ == "__main__":
    main()
