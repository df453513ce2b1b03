"""What the trace comparisons share: mutool's glyphs of a PDF, the dumps'
UTF-16 text, subset tags and the files named on the command line."""
import html
import os
import re
import subprocess
from collections import defaultdict

SPAN = re.compile(r'<span font="([^"]*)"')
GLYPH = re.compile(r'<g unicode="([^"]*)"(?: glyph="([^"]*)")?.*? adv="([^"]*)"')
PAGE = re.compile(r"<page ")


def mutool_glyphs(path, password=None):
    """{page: {font: [(text, adv), ...]}} from `mutool draw -F trace`; an
    entry without a glyph (or with glyph -1) continues the text of the glyph
    before it (several characters for one glyph, such as a ligature)."""
    command = ["mutool", "draw", "-F", "trace", "-o", "-"]
    if password is not None:
        command += ["-p", password]
    out = subprocess.run(command + [path], capture_output=True, text=True, errors="replace").stdout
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


def dump_run(dump, resources, path, password=None):
    """The exit status of a dump and its non-empty output lines."""
    command = [dump, resources, path] + ([password] if password is not None else [])
    run = subprocess.run(command, capture_output=True, text=True, errors="replace",
                         env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return run.returncode, [line for line in run.stdout.split("\n") if line]


def dump_lines(dump, resources, path):
    return dump_run(dump, resources, path)[1]


def strip_subset(name):
    """The name without a subset prefix; mutool calls a font without a base
    name (a Type 3 font) "Unnamed-T3"."""
    return re.sub(r"^[A-Z]{6}\+", "", name) or "Unnamed-T3"


def pdf_files(args):
    files = []
    for arg in args:
        if os.path.isdir(arg):
            files += sorted(os.path.join(arg, f) for f in os.listdir(arg) if f.endswith(".pdf"))
        else:
            files.append(arg)
    return files
