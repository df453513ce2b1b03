#!/usr/bin/env python3
"""scripts/compare-font-trace.py over files where a careless comparison goes
wrong: a Type 3 font with a /Name, /Widths unlike the program's advances, an
encrypted file, a font name longer than mutool keeps, and a font restored by
Q. Every glyph must agree with mutool and every width with the width rules.

Usage: compare_font_trace_test.py <build-dir> <test-data-dir>
"""
import os
import re
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "compare-font-trace.py")


def qdf(source, target, edit):
    """`source` as qpdf's QDF text, changed by `edit`, written back as PDF."""
    text = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", source, "-"], capture_output=True,
                          check=True).stdout
    edited = edit(text)
    assert edited != text, source
    fixed = subprocess.run(["fix-qdf"], input=edited, capture_output=True, check=True).stdout
    with open(target, "wb") as f:
        f.write(fixed)


def wide_widths(text):
    """Every /Widths array of 1000s: the program's advances differ."""
    def replace(match):
        return match.group(1) + re.sub(rb"[0-9.]+", b"1000", match.group(2)) + b"]"
    return re.sub(rb"(\d+ 0 obj\n\[)([0-9.\s]+)\]", replace, text)


def named_type3(text):
    return text.replace(b"/Subtype /Type3", b"/Subtype /Type3\n  /Name /MyType3", 1)


def written(path):
    """Two unembedded fonts, one with a base name of 36 characters, and a font
    that Q restores."""
    content = (b"BT /F1 12 Tf 72 700 Td (Ab) Tj ET q BT /F2 12 Tf 72 680 Td (Cd) Tj ET Q "
               b"BT 72 660 Td (Ef) Tj ET")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        b"/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /CourierWithAVeryLongNameOfThirtySixC "
        b"/FirstChar 67 /LastChar 67 /Widths [600] >>",
    ]
    data = b"%PDF-1.4\n"
    for number, body in enumerate(objects, 1):
        data += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    data += b"trailer\n<< /Root 1 0 R >>\n%%EOF\n"
    raw = path + ".raw"
    with open(raw, "wb") as f:
        f.write(data)
    # qpdf writes the cross-reference table the text leaves out.
    subprocess.run(["qpdf", raw, path], capture_output=True)
    assert os.path.exists(path)


def main():
    build, data = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        files = [os.path.join(scratch, name) for name in ("type3.pdf", "widths.pdf", "written.pdf")]
        qdf(os.path.join(data, "pdfjs-type3-font.pdf"), files[0], named_type3)
        qdf(os.path.join(data, "pypdf-minimal-document.pdf"), files[1], wide_widths)
        written(files[2])
        files.append(os.path.join(data, "qpdf-enc-R4-aes128.pdf"))
        out = subprocess.run([sys.executable, SCRIPT, build] + files, capture_output=True, text=True).stdout
    print(out)
    lines = {line.split()[0]: line for line in out.splitlines() if line.endswith(".pdf") or ".pdf " in line}
    failures = []
    for name in ("type3.pdf", "widths.pdf", "written.pdf", "qpdf-enc-R4-aes128.pdf"):
        line = lines.get(name, "")
        if "100.00%" not in line:
            failures.append("%s: %s" % (name, line or "not counted"))
            continue
        checked = re.search(r"widths\s+(\d+) checked\s+(\d+) equal", line)
        if not checked or checked.group(1) != checked.group(2):
            failures.append("%s widths: %s" % (name, line))
    for name in ("widths.pdf", "written.pdf"):
        checked = re.search(r"widths\s+(\d+) checked", lines.get(name, ""))
        if not checked or checked.group(1) == "0":
            failures.append("%s: no width checked" % name)
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
