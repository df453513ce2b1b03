#!/usr/bin/env python3
"""Compares the Unicode text that the library's CMaps give for the glyphs of
PDF pages with what `mutool draw -F trace` reports for the same glyphs.

Usage: scripts/compare-cmap-trace.py <build-dir> <pdf-or-folder>... [-v]

For every page, the glyphs that build/bin/cmap_trace_dump prints (those shown
in a font with a /ToUnicode CMap or in a Type0 font) are lined up, font by
font and in content order, with mutool's glyphs of the same font name, and a
glyph counts as matching when both give the same text. mutool also draws
annotation appearances, which the dump does not walk; its extra glyphs are
not counted. Prints one line per file and the total; -v lists mismatches.
"""
import difflib
import os
import sys
from collections import defaultdict

from mutool_trace import dump_lines, mutool_glyphs, pdf_files, strip_subset, utf16_text


def our_glyphs(dump, resources, path):
    pages = defaultdict(lambda: defaultdict(list))
    for line in dump_lines(dump, resources, path):
        page, font, code, units = line.split("\t")
        pages[int(page)][font].append((code, None if units == "-" else utf16_text(units)))
    return pages


def compare(dump, resources, path, verbose):
    ours, theirs = our_glyphs(dump, resources, path), mutool_glyphs(path)
    total = matched = unmapped = 0
    mismatches = []
    for page, fonts in ours.items():
        by_name = defaultdict(list)
        for font, glyphs in theirs.get(page, {}).items():
            by_name[strip_subset(font)] += [text for text, _ in glyphs]
        for font, glyphs in fonts.items():
            other = by_name.get(strip_subset(font), [])
            mine = [text if text is not None else "\0unmapped" for _, text in glyphs]
            total += len(mine)
            unmapped += sum(1 for _, text in glyphs if text is None)
            matcher = difflib.SequenceMatcher(None, mine, other, autojunk=False)
            for tag, i1, i2, j1, j2 in matcher.get_opcodes():
                if tag == "equal":
                    matched += i2 - i1
                elif tag in ("replace", "delete"):
                    for k in range(i1, i2):
                        theirs_text = other[j1 + k - i1] if tag == "replace" and j1 + k - i1 < j2 else None
                        mismatches.append((page, font, glyphs[k][0], glyphs[k][1], theirs_text))
    if verbose:
        for page, font, code, mine, other in mismatches[:40]:
            print("    p%d %s code %s: ours %r, mutool %r" % (page, font, code, mine, other))
    return total, matched, unmapped


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv
    build = args[0]
    dump = os.path.join(build, "bin", "cmap_trace_dump")
    resources = os.path.join(build, "res")
    files = pdf_files(args[1:])
    all_total = all_matched = all_unmapped = 0
    for path in files:
        total, matched, unmapped = compare(dump, resources, path, verbose)
        if total:
            print("%-45s %6d glyphs %6d match %6.2f%% %6d unmapped" % (os.path.basename(path), total, matched,
                                                                      100.0 * matched / total, unmapped))
        all_total += total
        all_matched += matched
        all_unmapped += unmapped
    if all_total:
        print("TOTAL %d glyphs, %d match: %.2f%%" % (all_total, all_matched, 100.0 * all_matched / all_total))
        # Codes that a font's CMap leaves without a mapping (a code-space
        # range and no entry for it) get their text from the font's simple
        # encoding, which is the font model's business, not the CMaps'.
        mapped = all_total - all_unmapped
        if mapped:
            print("Of the %d glyphs the CMaps map: %.2f%% match" % (mapped, 100.0 * all_matched / mapped))


if __name__ == "__main__":
    main()
