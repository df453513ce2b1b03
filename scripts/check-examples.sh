#!/usr/bin/env bash
# Runs every example program of a build folder on the sample that qvt-example
# makes, and checks what each one produced with the peers' tools:
#     scripts/check-examples.sh BUILD_DIR
set -euo pipefail
bin=$1/bin
work=$(mktemp -d /tmp/qvt-examples-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# Without an input qvt-example makes its sample in a folder of its own.
LC_ALL=C.UTF-8 "$bin/qvt-example" | tee "$work/example.out"
sample=$(sed -n 's/^created the sample //p' "$work/example.out")
[ -f "$sample" ] || fail "qvt-example made no sample"
trap 'rm -rf "$work" "$(dirname "$sample")"' EXIT
grep -q "Title:    Café menu" "$work/example.out" || fail "qvt-example did not print the title 'Café menu'"
# Text goes out as UTF-8 also in the "C" locale of a program that sets none.
LC_ALL=C "$bin/qvt-example" "$sample" "$work/copy.pdf" | tee "$work/example-c.out"
grep -q "Title:    Café menu" "$work/example-c.out" || fail "qvt-example did not print 'Café menu' in the C locale"

"$bin/qvt-render-page" "$sample" 1 "$work/page.png"
python3 - "$work/page.png" <<'PY' || fail "qvt-render-page did not write a 612 x 792 PNG"
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
assert data[:8] == b'\x89PNG\r\n\x1a\n' and data[12:16] == b'IHDR'
assert struct.unpack('>II', data[16:24]) == (612, 792)
PY

for locale in C.UTF-8 C; do
  LC_ALL=$locale "$bin/qvt-print-text" "$sample" | tee "$work/text.out"
  grep -q "Soup of the day: café" "$work/text.out" || fail "qvt-print-text did not print the page's text ($locale)"

  rm -f "$work/filled.pdf"
  LC_ALL=$locale "$bin/qvt-fill-form" "$sample" "$work/filled.pdf" "name=Zoë Müller"
  qpdf --json --json-key=acroform "$work/filled.pdf" | python3 -c '
import json, sys
fields = json.load(sys.stdin)["acroform"]["fields"]
assert [f["value"] for f in fields if f["fullname"] == "name"] == ["u:Zoë Müller"], fields' \
    || fail "qpdf does not read the filled value ($locale)"
  # Nothing to fill is a failure, said so.
  if LC_ALL=$locale "$bin/qvt-fill-form" "$sample" "$work/unfilled.pdf" "nosuchfield=x" 2>"$work/fill.err"; then
    fail "qvt-fill-form reported success with nothing filled ($locale)"
  fi
  [ -s "$work/fill.err" ] || fail "qvt-fill-form filled nothing without a message ($locale)"
  [ ! -e "$work/unfilled.pdf" ] || fail "qvt-fill-form saved a copy with nothing filled ($locale)"
done

"$bin/qvt-annotate" "$sample" 1 "$work/annotated.pdf"
python3 - "$work/annotated.pdf" <<'PY' || fail "qpdf does not list the highlight and the note"
import json, subprocess, sys
doc = json.loads(subprocess.run(['qpdf', '--json', '--json-key=qpdf', sys.argv[1]], capture_output=True, check=True).stdout)
objects = doc['qpdf'][1]
subtypes = sorted(v['value'].get('/Subtype') for v in objects.values()
                  if isinstance(v, dict) and isinstance(v.get('value'), dict) and v['value'].get('/Type') == '/Annot')
assert '/Highlight' in subtypes and '/Text' in subtypes, subtypes
PY
echo "all examples ran and their output checks out"
