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
import os
import sys
from collections import defaultdict

from mutool_trace import dump_lines, mutool_glyphs, pdf_files, strip_subset, utf16_text


def our_glyphs(dump, resources, path):
    pages = defaultdict(lambda: defaultdict(list))
    for line in dump_lines(dump, resources, path):
        page, font, embedded, code, units, width, horizontal = line.split("\t")
        # mutool gives the advance of a vertical glyph downwards as positive;
        # the models give the vertical displacement, negative downwards.
        advance = float(width) if horizontal == "1" else -float(width)
        pages[int(page)][font].append((code, utf16_text(units), advance, embedded == "1"))
    return pages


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
    files = pdf_files(args[1:])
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
