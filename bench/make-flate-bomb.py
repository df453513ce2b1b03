#!/usr/bin/env python3
"""Writes a one-page PDF whose content stream inflates far: MIB mebibytes of
spaces, then a line of text drawn in Helvetica.

    bench/make-flate-bomb.py OUT.pdf MIB [TEXT]

The Flate data is made in a few seconds whatever its size: a piece of one
mebibyte of spaces is compressed once, after a full flush (so that it refers
to nothing before it), and repeated; the text and the checksum end the
stream. 1,024 MiB take 1 MB, 3,000 MiB 3 MB.
"""
import sys
import zlib

PIECE = 1 << 20


def raw_deflate(data, flush):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush(flush)


def combine(adler1, adler2, length2):
    """The Adler-32 of two pieces of data from the checksum of each (zlib's
    adler32_combine)."""
    base = 65521
    rem = length2 % base
    sum1 = adler1 & 0xFFFF
    sum2 = (rem * sum1) % base
    sum1 += (adler2 & 0xFFFF) + base - 1
    sum2 += ((adler1 >> 16) & 0xFFFF) + ((adler2 >> 16) & 0xFFFF) + base - rem
    sum1 %= base
    sum2 %= base
    return (sum2 << 16) | sum1


def stream_data(mib, text):
    piece = b" " * PIECE
    body = raw_deflate(piece, zlib.Z_FULL_FLUSH)
    tail = raw_deflate(text, zlib.Z_FINISH)
    adler = 1
    piece_adler = zlib.adler32(piece)
    for _ in range(mib):
        adler = combine(adler, piece_adler, PIECE)
    adler = zlib.adler32(text, adler)
    return b"\x78\xda" + body * mib + tail + adler.to_bytes(4, "big")


def write_pdf(out, objects, version=b"1.4", end=None):
    """Writes the bodies `objects` as objects 1 to n of a PDF file, object 1
    its root; a None body is not written (an object of an object stream).
    Without `end`, a classic cross-reference table and trailer follow the
    objects; else what `end(offsets, xref)` gives for the offsets of the
    objects (None where not written) and the offset after them."""
    pdf = bytearray(b"%PDF-" + version + b"\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf) if body is not None else None)
        if body is not None:
            pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(pdf)
    if end:
        pdf += end(offsets, xref)
    else:
        pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
        for offset in offsets:
            pdf += b"%010d 00000 n \n" % offset
        pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\n" % (len(objects) + 1)
    pdf += b"startxref\n%d\n%%%%EOF\n" % xref
    with open(out, "wb") as handle:
        handle.write(pdf)


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    out, mib = sys.argv[1], int(sys.argv[2])
    text = (sys.argv[3] if len(sys.argv) == 4 else "BOMB").encode("latin-1")
    content = b"BT /F1 18 Tf 20 100 Td (" + text + b") Tj ET\n"
    data = stream_data(mib, content)
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(data) + data + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    write_pdf(out, objects)
    return 0


if __name__ == "__main__":
    sys.exit(main())
