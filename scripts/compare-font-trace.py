#!/usr/bin/env python3
"""Compares, per shown code, the Unicode text and the width that the
library's font models give with what `mutool draw -F trace` reports for the
same glyphs, and the widths with the width rules of the PDF format.

Usage: scripts/compare-font-trace.py <build-dir> <pdf-or-folder>... [-v]

build/bin/font_trace_dump lists every glyph the pages show, with its text and
width, building each font through a font cache of the library (so that an
unembedded font gets the installed font the library matches); the glyphs are
lined up, font by font and in content order, with mutool's glyphs of the same
font name (mutool keeps 31 bytes of a name and calls a Type 3 font by its
/Name, else "Unnamed-T3"; subset tags are dropped on both sides). A glyph
matches when both give the same text.

Widths are checked for glyphs whose text matches: against the width the font
dictionary gives for the code (/Widths or /MissingWidth, /W or /DW of
Identity-H fonts, Type 3 widths through /FontMatrix) and, where the dictionary
leaves the width to the font program, against mutool's advance, which is the
program's, for embedded programs only. Two widths agree within 0.001.

Encrypted files are opened with the user password from a MANIFEST.tsv beside
them (the empty password otherwise). A file of which mutool shows no glyph is
not counted. Glyphs that cannot be compared count as mismatches: all of mutool's glyphs of a file the library cannot open, and
mutool's glyphs of a font the library cannot build, on the pages where it is
shown. mutool also draws annotation appearances, which the dump does not
walk; its extra glyphs are not counted. Prints one line per file and the
totals; -v lists mismatches.
"""
import csv
import difflib
import os
import re
import sys
from collections import defaultdict

from mutool_trace import dump_run, mutool_glyphs, pdf_files, strip_subset, utf16_text

WIDTH_TOLERANCE = 0.001


def trace_key(name):
    """The name as mutool shows it (31 bytes at most), without a subset tag."""
    return strip_subset(name.encode("latin-1", "replace")[:31].decode("latin-1"))


def corpus_passwords(files):
    """{path: password bytes} from the MANIFEST.tsv of each file's folder."""
    passwords = {}
    for folder in {os.path.dirname(path) for path in files}:
        manifest = os.path.join(folder, "MANIFEST.tsv")
        if not os.path.exists(manifest):
            continue
        with open(manifest, encoding="utf-8") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                value = row.get("user_password", "-")
                if value in ("-", "(empty)", ""):
                    continue
                raw = re.sub(r"\\x([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), value)
                passwords[os.path.join(folder, row["file"])] = raw.encode("latin-1")
    return passwords


def our_glyphs(lines):
    """({page: {key: [glyph]}}, {(page, key)}): the glyphs and the fonts that
    could not be built."""
    pages = defaultdict(lambda: defaultdict(list))
    failed = set()
    for line in lines:
        fields = line.split("\t")
        if fields[0] == "failed":
            failed.add((int(fields[1]), trace_key(fields[2])))
            continue
        page, font, embedded, code, units, width, horizontal, rule = fields
        # mutool gives the advance of a vertical glyph downwards as positive;
        # the models give the vertical displacement, negative downwards.
        advance = float(width) if horizontal == "1" else -float(width)
        pages[int(page)][trace_key(font)].append(
            {"code": code, "text": utf16_text(units), "width": advance, "embedded": embedded == "1",
             "rule": rule})
    return pages, failed


def check_width(glyph, their_advance, counts, mismatches, where):
    rule = glyph["rule"]
    if rule == "?":
        return
    if rule == "-":
        # The program's advance: comparable only for the program in the file.
        if not glyph["embedded"]:
            return
        expected, source = their_advance, "mutool"
    else:
        expected, source = float(rule), "dictionary"
    counts["width checked"] += 1
    if abs(glyph["width"] - expected) <= WIDTH_TOLERANCE:
        counts["width equal"] += 1
    else:
        mismatches.append(where + ("width %g, %s %g" % (glyph["width"], source, expected),))


def compare(dump, resources, path, password, verbose):
    password = None if password is None else os.fsdecode(password)
    status, lines = dump_run(dump, resources, path, password)
    # mutool takes a password as UTF-8 text; the dump as the bytes.
    theirs = mutool_glyphs(path, None if password is None else os.fsencode(password).decode("latin-1"))
    counts = defaultdict(int)
    mismatches = []
    if not theirs:
        # Nothing to compare with (mutool cannot read the file, or it has no text).
        if any(not line.startswith("failed\t") for line in lines):
            counts["no reference"] = 1
        return counts
    if status != 0:
        # The library could not open the file: every glyph mutool shows is lost.
        counts["total"] = counts["file failed"] = sum(len(g) for fonts in theirs.values() for g in fonts.values())
        return counts
    ours, failed = our_glyphs(lines)
    for page, key in failed:
        lost = sum(len(g) for font, g in theirs.get(page, {}).items() if trace_key(font) == key)
        counts["total"] += lost
        counts["font failed"] += lost
    for page, fonts in ours.items():
        by_key = defaultdict(list)
        for font, glyphs in theirs.get(page, {}).items():
            by_key[trace_key(font)] += glyphs
        for key, glyphs in fonts.items():
            other = by_key.get(key, [])
            mine = [glyph["text"] for glyph in glyphs]
            counts["total"] += len(mine)
            matcher = difflib.SequenceMatcher(None, mine, [text for text, _ in other], autojunk=False)
            for tag, i1, i2, j1, j2 in matcher.get_opcodes():
                if tag == "equal":
                    counts["text"] += i2 - i1
                    for k in range(i2 - i1):
                        glyph = glyphs[i1 + k]
                        check_width(glyph, other[j1 + k][1], counts, mismatches, (page, key, glyph["code"]))
                elif tag in ("replace", "delete"):
                    for k in range(i1, i2):
                        theirs_text = other[j1 + k - i1][0] if tag == "replace" and j1 + k - i1 < j2 else None
                        mismatches.append((page, key, glyphs[k]["code"],
                                           "text %r, mutool %r" % (glyphs[k]["text"], theirs_text)))
    if verbose:
        for page, key, code, what in mismatches[:40]:
            print("    p%d %s code %s: %s" % (page, key, code, what))
    return counts


def percent(part, whole):
    return 100.0 * part / whole if whole else 0.0


def main():
    args = [a for a in sys.argv[1:] if a != "-v"]
    verbose = "-v" in sys.argv
    if len(args) < 2:
        sys.exit(__doc__)
    build = args[0]
    dump = os.path.join(build, "bin", "font_trace_dump")
    resources = os.path.join(build, "res")
    files = pdf_files(args[1:])
    passwords = corpus_passwords(files)
    totals = defaultdict(int)
    for path in files:
        counts = compare(dump, resources, path, passwords.get(path), verbose)
        if counts["total"]:
            note = " (file not opened)" if counts["file failed"] else (
                " (%d in fonts not built)" % counts["font failed"] if counts["font failed"] else "")
            print("%-45s %7d glyphs %7d text %6.2f%%  widths %7d checked %7d equal%s" % (
                os.path.basename(path), counts["total"], counts["text"], percent(counts["text"], counts["total"]),
                counts["width checked"], counts["width equal"], note))
        elif counts["no reference"]:
            print("%-45s mutool shows no glyph: not counted" % os.path.basename(path))
        for key, value in counts.items():
            totals[key] += value
        totals["files"] += 1 if counts["total"] else 0
    print("TOTAL %d glyphs in %d files, text matches %.2f%% (%d glyphs of files not opened, %d of fonts not built; "
          "%d files without mutool glyphs not counted)"
          % (totals["total"], totals["files"], percent(totals["text"], totals["total"]),
             totals["file failed"], totals["font failed"], totals["no reference"]))
    print("Widths of glyphs with matching text: %d checked, %.2f%% within %g of the width rules" % (
        totals["width checked"], percent(totals["width equal"], totals["width checked"]), WIDTH_TOLERANCE))


if __name__ == "__main__":
    main()
