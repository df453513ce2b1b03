#!/usr/bin/env python3
"""Compares, per shown code, the Unicode text and the width that the
library's font models give with what `mutool draw -F trace` reports
(`<g unicode= adv=>`) for the same glyphs.

Usage: scripts/compare-font-trace.py <build-dir> <pdf-or-folder>... [-v]

build/bin/font_trace_dump lists every glyph the pages show, with its text
and width; the glyphs are lined up, font by font and in content order, with
mutool's glyphs of the same font name. A glyph matches when both give the
same text; its width matches when the two differ by at most 0.001 (counted
for embedded fonts, whose widths do not depend on the installed fonts).
mutool also draws annotation appearances, which the dump does not walk; its
extra glyphs are not counted. Prints one line per file and the total; -v
lists mismatches.
"""
import difflib
import html
import os
import re
import subprocess
import sys
from collections import defaultdict

SPAN = re.compile(r'<span font="([^"]*)"')
GLYPH = re.compile(r'<g unicode="([^"]*)"(?: glyph="([^"]*)")?.*? adv="([^"]*)"')
PAGE = re.compile(r"<page ")


def mutool_glyphs(path):
    """{page: {font: [(text, adv), ...]}}; an entry without a glyph (or with
    glyph -1) continues the text of the glyph before it (several characters
    for one glyph, such as a ligature)."""
    out = subprocess.run(["mutool", "draw", "-F", "trace", "-o", "-", path], capture_output=True,
                         text=True, errors="replace").stdout
    pages = defaultdict(lambda: defaultdict(list))
    page, font = 0, None
    for line in out.split("\n"):
        if PAGE.search(line):
            page += 1
            continue
        m = SPAN.search(line)
        if m:
            font = html.unescape(m.group(1))
            continue
        m = GLYPH.search(line)
        if m and font is not None:
            text = html.unescape(m.group(1))
            glyphs = pages[page][font]
            if m.group(2) in (None, "-1") and glyphs:
                glyphs[-1] = (glyphs[-1][0] + text, glyphs[-1][1])
            else:
                glyphs.append((text, float(m.group(3))))
    return pages


def utf16_text(units):
    data = b"".join(int(u, 16).to_bytes(2, "big") for u in units.split())
    return data.decode("utf-16-be", errors="replace")


def our_glyphs(dump, resources, path):
    out = subprocess.run([dump, resources, path], capture_output=True, text=True, errors="replace",
                         env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout
    pages = defaultdict(lambda: defaultdict(list))
    for line in out.split("\n"):
        if not line:
            continue
        page, font, embedded, code, units, width = line.split("\t")
        pages[int(page)][font].append((code, utf16_text(units), float(width), embedded == "1"))
    return pages


def strip_subset(name):
    """The name without a subset prefix; mutool calls a font without a base
    name (a Type 3 font) "Unnamed-T3"."""
    return re.sub(r"^[A-Z]{6}\+", "", name) or "Unnamed-T3"


def compare(dump, resources, path, verbose):
    ours, theirs = our_glyphs(dump, resources, path), mutool_glyphs(path)
    counts = defaultdict(int)
    mismatches = []
    for page, fonts in ours.items():
        by_name = defaultdict(list)
        for font, glyphs in theirs.get(page, {}).items():
            by_name[strip_subset(font)] += glyphs
        for font, glyphs in fonts.items():
            # mutool names a Type 3 font "Unnamed-T3" even when it has a
            # name of its own.
            other = by_name.get(strip_subset(font)) or by_name.get("Unnamed-T3", [])
            mine = [text for _, text, _, _ in glyphs]
            counts["total"] += len(mine)
            matcher = difflib.SequenceMatcher(None, mine, [text for text, _ in other], autojunk=False)
            for tag, i1, i2, j1, j2 in matcher.get_opcodes():
                if tag == "equal":
                    counts["text"] += i2 - i1
                    for k in range(i2 - i1):
                        code, _, width, embedded = glyphs[i1 + k]
                        if not embedded:
                            continue
                        counts["embedded"] += 1
                        if abs(width - other[j1 + k][1]) <= 0.001:
                            counts["width"] += 1
                        else:
                            mismatches.append((page, font, code, "width %g, mutool %g" % (width, other[j1 + k][1])))
                elif tag in ("replace", "delete"):
                    for k in range(i1, i2):
                        theirs_text = other[j1 + k - i1][0] if tag == "replace" and j1 + k - i1 < j2 else None
                        mismatches.append((page, font, glyphs[k][0], "text %r, mutool %r" % (glyphs[k][1],
                                                                                            theirs_text)))
    if verbose:
        for page, font, code, what in mismatches[:40]:
            print("    p%d %s code %s: %s" % (page, font, code, what))
    return counts


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv
    build = args[0]
    dump = os.path.join(build, "bin", "font_trace_dump")
    resources = os.path.join(build, "res")
    files = []
    for arg in args[1:]:
        if os.path.isdir(arg):
            files += sorted(os.path.join(arg, f) for f in os.listdir(arg) if f.endswith(".pdf"))
        else:
            files.append(arg)
    totals = defaultdict(int)
    for path in files:
        counts = compare(dump, resources, path, verbose)
        if counts["total"]:
            print("%-45s %6d glyphs %6d text %6.2f%%  %6d embedded %6d width" % (
                os.path.basename(path), counts["total"], counts["text"], 100.0 * counts["text"] / counts["total"],
                counts["embedded"], counts["width"]))
        for key, value in counts.items():
            totals[key] += value
    if totals["total"]:
        print("TOTAL %d glyphs, text matches %.2f%%" % (totals["total"], 100.0 * totals["text"] / totals["total"]))
    if totals["embedded"]:
        print("Embedded fonts: %d glyphs with matching text, widths within 0.001: %.2f%%" % (
            totals["embedded"], 100.0 * totals["width"] / totals["embedded"]))


if __name__ == "__main__":
    main()
