#!/usr/bin/env python3
"""Makes a one-page PDF for the resource-lookup benchmark (bench/README.md):
    bench/make-forms-page.py OUT.pdf [FORMS [NAMES]]
a page of FORMS form XObjects (144), each with a resource dictionary of its
own naming NAMES graphics states and NAMES image XObjects (270), of which
each form uses one of each."""
import sys
F = int(sys.argv[2]) if len(sys.argv) > 2 else 144
N = int(sys.argv[3]) if len(sys.argv) > 3 else 270
objs = {}
nid = [3]
def new(body):
    i = nid[0]; nid[0] += 1; objs[i] = body; return i
def stream(d, data):
    return b"<< " + d + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"
gs = [new(b"<< /Type /ExtGState /ca 0.5 >>") for _ in range(N)]
im = [new(stream(b"/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", b"\x80")) for _ in range(N)]
res = b"<< /ExtGState << " + b" ".join(b"/G%d %d 0 R" % (k, gs[k]) for k in range(N)) + b" >> /XObject << " + b" ".join(b"/X%d %d 0 R" % (k, im[k]) for k in range(N)) + b" >> >>"
forms = []
for f in range(F):
    data = b"q /G%d gs 0 0 1 rg 0 0 10 10 re f Q q 10 0 0 10 0 0 cm /X%d Do Q" % (f % N, f % N)
    forms.append(new(stream(b"/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources " + res, data)))
content = b"".join(b"q 1 0 0 1 %d %d cm /F%d Do Q\n" % (20 * (f % 12) + 100, 20 * (f // 12) + 100, f) for f in range(F))
cid = new(stream(b"", content))
pres = b"<< /XObject << " + b" ".join(b"/F%d %d 0 R" % (f, forms[f]) for f in range(F)) + b" >> >>"
pid = new(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + pres + b" /Contents %d 0 R >>" % cid)
objs[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
objs[2] = b"<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % pid
out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
offs = {}
for i in sorted(objs):
    offs[i] = len(out)
    out += b"%d 0 obj\n" % i + objs[i] + b"\nendobj\n"
x = len(out)
n = max(objs) + 1
out += b"xref\n0 %d\n0000000000 65535 f \n" % n
for i in range(1, n):
    out += b"%010d 00000 n \n" % offs[i]
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (n, x)
open(sys.argv[1], "wb").write(out)
