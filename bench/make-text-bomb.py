#!/usr/bin/env python3
"""Writes a one-page PDF of one text object holding PAIRS times
`(a) Tj 0.01 0 Td` in Helvetica: 2 × PAIRS small text operators whose glyphs
soon run off the page.

    bench/make-text-bomb.py OUT.pdf PAIRS

The content is Flate-compressed; 5,000,000 pairs (10^7 operators) make an
85 MB stream and a file of some 0.4 MB.
"""
import sys
import zlib


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, pairs = sys.argv[1], int(sys.argv[2])
    compressor = zlib.compressobj(9)
    body = [compressor.compress(b"BT /F1 12 Tf 10 700 Td\n")]
    chunk = b"(a) Tj 0.01 0 Td\n" * 10000
    for _ in range(pairs // 10000):
        body.append(compressor.compress(chunk))
    body.append(compressor.compress(b"(a) Tj 0.01 0 Td\n" * (pairs % 10000) + b"ET\n"))
    body.append(compressor.flush())
    stream = b"".join(body)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    data = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        data += b"%010d 00000 n \n" % offset
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
