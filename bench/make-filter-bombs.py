#!/usr/bin/env python3
"""Writes one-page PDFs whose streams decode far, one a filter, into DIR:

    bench/make-filter-bombs.py DIR [SCALE]

Each page draws a line of text in Helvetica after what its stream decodes to
(spaces, or zero bytes, which content reads as white space). SCALE (default
1) multiplies every size:

    lzw-1024.pdf          LZW content of 1,024 MiB of spaces (800 kB)
    lzw-3072.pdf          LZW content of 3,072 MiB, past the bound of 2 GiB
    runlength-256.pdf     RunLength content of 256 MiB of spaces (4 MB)
    ascii85z-256.pdf      ASCII85 content of 256 MiB of zero bytes, all "z",
                          itself deflated (64 MiB of "z" from 64 kB)
    asciihex-256.pdf      ASCIIHex content of 256 MiB of spaces, its 512 MiB
                          of digits deflated
    png-columns-1024.pdf  Flate content of 1,024 MiB through the PNG
                          predictor with /Columns 2,000,000,000 (one row)
    tiff-columns-1024.pdf the same through the TIFF predictor
    flate-in-flate-1024.pdf  Flate content of 1,024 MiB, deflated again
    objstm-1024.pdf       the page's font in an object stream that inflates
                          to 1,024 MiB (the font, then spaces)
    inline-image.pdf      an inline image of 100,000 x 100,000 grey samples
                          whose Flate data inflates to 1,024 MiB of zeros

Flate data is made as bench/make-flate-bomb.py makes it: one compressed
mebibyte repeated.
"""
import base64
import importlib.util
import os
import sys
import zlib

MIB = 1 << 20


def _flate_bomb():
    """bench/make-flate-bomb.py, for its raw deflate and checksum helpers."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-flate-bomb.py")
    spec = importlib.util.spec_from_file_location("make_flate_bomb", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


_FLATE = _flate_bomb()
raw_deflate = _FLATE.raw_deflate
combine = _FLATE.combine
write_pdf = _FLATE.write_pdf


def repeated_flate(piece, count, tail=b""):
    """zlib data of `piece` repeated `count` times, then `tail`."""
    body = raw_deflate(piece, zlib.Z_FULL_FLUSH)
    end = raw_deflate(tail, zlib.Z_FINISH)
    adler, piece_adler = 1, zlib.adler32(piece)
    for _ in range(count):
        adler = combine(adler, piece_adler, len(piece))
    adler = zlib.adler32(tail, adler)
    return b"\x78\xda" + body * count + end + adler.to_bytes(4, "big")


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.bits = 0

    def put(self, code, width):
        self.acc = (self.acc << width) | code
        self.bits += width
        while self.bits >= 8:
            self.bits -= 8
            self.out.append((self.acc >> self.bits) & 0xFF)
        self.acc &= (1 << self.bits) - 1

    def bytes(self):
        if self.bits:
            return bytes(self.out) + bytes([(self.acc << (8 - self.bits)) & 0xFF])
        return bytes(self.out)


def lzw_spaces_then(size, tail):
    """LZW codes (early change) of `size` spaces, then the bytes of `tail`.
    After a clear code a run of one byte is its literal code, then the codes
    258, 259, ... each one byte longer than the one before."""
    writer = BitWriter()
    state = {"next": 258, "width": 9, "fresh": True}

    def emit(code):
        writer.put(code, state["width"])
        if code == 256:
            state.update(next=258, width=9, fresh=True)
            return
        if state["fresh"]:
            state["fresh"] = False
            return
        state["next"] += 1
        for limit, width in ((2047, 12), (1023, 11), (511, 10)):
            if state["next"] == limit:
                state["width"] = width

    left = size
    while left > 0:
        emit(256)
        emit(32)
        left -= 1
        length = 2
        while left >= length and state["next"] < 4093:
            emit(state["next"])
            left -= length
            length += 1
        while left > 0 and state["next"] < 4093:
            emit(32)
            left -= 1
    emit(256)
    for byte in tail:
        emit(byte)
    emit(257)
    return writer.bytes()


def text_content(text=b"BOMB"):
    return b"\nBT /F1 18 Tf 20 100 Td (" + text + b") Tj ET\n"


def stream(dictionary, data):
    return b"<< " + dictionary + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def content_page(path, filters, data, parms=b""):
    entries = b"/Filter " + filters + (b" /DecodeParms " + parms if parms else b"")
    write_pdf(path, [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        stream(entries, data),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ])


def objstm_page(path, mib):
    font = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    header = b"5 0 "
    first = len(header)
    packed = repeated_flate(b" " * MIB, mib, b"")
    # The object stream's data: its header, the font, then the spaces.
    head = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    start = head.compress(header + font) + head.flush(zlib.Z_FULL_FLUSH)
    adler = zlib.adler32(header + font)
    piece_adler = zlib.adler32(b" " * MIB)
    for _ in range(mib):
        adler = combine(adler, piece_adler, MIB)
    data = b"\x78\xda" + start + packed[2:-4] + adler.to_bytes(4, "big")
    content = text_content()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        stream(b"", content),
        None,
        stream(b"/Type /ObjStm /N 1 /First %d /Filter /FlateDecode" % first, data),
    ]

    def xref_stream(offsets, xref):
        # Object 5 is the first of object stream 6; 7 is this stream.
        rows = bytearray(b"\x00\x00\x00\x00\x00\xff\xff")
        for number, offset in enumerate(offsets + [xref], 1):
            kind, field = (2, 6) if offset is None else (1, offset)
            rows += bytes([kind]) + field.to_bytes(4, "big") + (0).to_bytes(2, "big")
        return b"7 0 obj\n" + stream(b"/Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R", bytes(rows)) + b"\nendobj\n"

    write_pdf(path, objects, b"1.5", xref_stream)


def main():
    if len(sys.argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    out = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) == 3 else 1.0
    os.makedirs(out, exist_ok=True)

    def mib(n):
        return max(1, int(n * scale))

    text = text_content()
    for name, size in (("lzw-1024", 1024), ("lzw-3072", 3072)):
        content_page(os.path.join(out, name + ".pdf"), b"/LZWDecode", lzw_spaces_then(mib(size) * MIB, text))
    runs = b"\x81 " * (mib(256) * MIB // 128)
    content_page(os.path.join(out, "runlength-256.pdf"), b"/RunLengthDecode",
                 runs + bytes([len(text) - 1]) + text + b"\x80")
    zeros = repeated_flate(b"z" * MIB, mib(256) // 4, base64.a85encode(text) + b"~>")
    content_page(os.path.join(out, "ascii85z-256.pdf"), b"[/FlateDecode /ASCII85Decode]", zeros)
    digits = repeated_flate(b"20" * (MIB // 2), mib(256) * 2, text.hex().encode() + b">")
    content_page(os.path.join(out, "asciihex-256.pdf"), b"[/FlateDecode /ASCIIHexDecode]", digits)
    spaces = repeated_flate(b" " * MIB, mib(1024), text)
    content_page(os.path.join(out, "png-columns-1024.pdf"), b"/FlateDecode", spaces,
                 b"<< /Predictor 12 /Columns 2000000000 >>")
    content_page(os.path.join(out, "tiff-columns-1024.pdf"), b"/FlateDecode", spaces,
                 b"<< /Predictor 2 /Columns 2000000000 >>")
    content_page(os.path.join(out, "flate-in-flate-1024.pdf"), b"[/FlateDecode /FlateDecode]",
                 zlib.compress(spaces, 9))
    objstm_page(os.path.join(out, "objstm-1024.pdf"), mib(1024))
    samples = repeated_flate(b"\0" * MIB, mib(1024))
    image = (b"q 100 0 0 100 50 50 cm BI /W 100000 /H 100000 /CS /G /BPC 8 /F /Fl ID\n" + samples +
             b"\nEI Q" + text)
    write_pdf(os.path.join(out, "inline-image.pdf"), [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        stream(b"", image),
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ])
    return 0


if __name__ == "__main__":
    sys.exit(main())
