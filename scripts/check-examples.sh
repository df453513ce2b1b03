#!/usr/bin/env bash
# Runs every example program of a build folder on the sample that qvt-example
# makes, on turned and cropped variants of it and on a few files of
# tests/data, and checks what each one produced:
#     scripts/check-examples.sh [--require-peers] BUILD_DIR
# The peers' tools (qpdf, mutool, pdftoppm, pdftotext) and the build's
# render_compare judge the output. A check whose tool is missing is skipped
# with a note that names the tool and how to get it (scripts/install-deps.sh
# --test installs the peers' tools; scripts/run-example.sh builds
# render_compare), or fails with --require-peers (as the test suite runs it).
set -euo pipefail
require=0
if [ "${1:-}" = --require-peers ]; then
  require=1
  shift
fi
build=$1
bin=$build/bin
data=$(cd "$(dirname "$0")/../tests/data" && pwd)
work=$(mktemp -d /tmp/qvt-examples-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# peers TOOL... -- WHAT: true when every tool is there, else says that WHAT
# is skipped for the first tool missing and how to get it (or fails, with
# --require-peers), and counts it. A tool given by its path is the build's.
skipped=0
hints=()
peers() {
  local tools=() tool hint
  while [ "$1" != -- ]; do tools+=("$1"); shift; done
  shift
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      case "$tool" in
        */*) hint="cmake --build $build --target $(basename "$tool") builds it" ;;
        *) hint="scripts/install-deps.sh --test installs it" ;;
      esac
      [ $require = 0 ] || fail "$tool is missing for $* ($hint)"
      echo "skipped: $* ($tool is missing; $hint)"
      skipped=$((skipped + 1))
      [[ " ${hints[*]} " == *" $hint "* ]] || hints+=("$hint")
      return 1
    fi
  done
}
# The width and height of a PNG or binary PPM file.
image_size() {
  python3 - "$1" <<'PY'
import re, struct, sys
data = open(sys.argv[1], 'rb').read(64)
if data[:8] == b'\x89PNG\r\n\x1a\n':
    print(*struct.unpack('>II', data[16:24]))
else:
    print(*(int(n) for n in re.match(rb'P6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)', data).groups()))
PY
}

# Without an input qvt-example makes its sample in a folder of its own.
LC_ALL=C.UTF-8 "$bin/qvt-example" | tee "$work/example.out"
sample=$(sed -n 's/^created the sample //p' "$work/example.out")
[ -f "$sample" ] || fail "qvt-example made no sample"
trap 'rm -rf "$work" "$(dirname "$sample")"' EXIT
grep -q "Title:    Café menu" "$work/example.out" || fail "qvt-example did not print the title 'Café menu'"
# Text goes out as UTF-8 also in the "C" locale of a program that sets none.
LC_ALL=C "$bin/qvt-example" "$sample" "$work/copy.pdf" | tee "$work/example-c.out"
grep -q "Title:    Café menu" "$work/example-c.out" || fail "qvt-example did not print 'Café menu' in the C locale"

# A failure is told in words, with the error's data.
if "$bin/qvt-render-page" "$work/missing.pdf" 1 "$work/missing.png" 2>"$work/missing.err"; then
  fail "qvt-render-page reported success for a missing file"
fi
cat "$work/missing.err"
grep -q "the file cannot be opened: No such file or directory" "$work/missing.err" &&
  grep -q "error 3037, data \"$work/missing.pdf\"" "$work/missing.err" ||
  fail "qvt-render-page did not say why the file did not open"

"$bin/qvt-render-page" "$sample" 1 "$work/page.png"
[ "$(image_size "$work/page.png")" = "612 792" ] || fail "qvt-render-page did not write a 612 x 792 PNG"

# Pages as viewers show them: the crop box cut to the media box, turned by
# /Rotate, at the given resolution; the same size as mutool draw's and the
# same pixels by the renderer's comparison metric. The variants are page 1 of
# the sample with a /CropBox (x1,y1,x2,y2, or - for none) and a /Rotate.
if peers qpdf fix-qdf mutool -- "the turned and cropped pages"; then
  pixels=0
  if peers pdftoppm "$bin/render_compare" -- "the pixels of the turned and cropped pages"; then pixels=1; fi
  for variant in "turned - 90 72" "cropped -20,100,500,900 0 72" "cropped-turned 36,300,400,750 270 100"; do
    read -r name crop rotate dpi <<<"$variant"
    python3 - "$sample" "$work/$name.pdf" "$crop" "$rotate" <<'PY'
import subprocess, sys
source, out, crop, rotate = sys.argv[1:]
qdf = subprocess.run(['qpdf', '--qdf', '--object-streams=disable', source, '-'],
                     capture_output=True, check=True).stdout
at = qdf.index(b'%% Page 1\n')
entries = b'/Rotate ' + rotate.encode()
if crop != '-':
    entries += b' /CropBox [' + crop.replace(',', ' ').encode() + b']'
qdf = qdf[:at] + qdf[at:].replace(b'  /Type /Page\n', b'  /Type /Page ' + entries + b'\n', 1)
open(out + '.qdf', 'wb').write(subprocess.run(['fix-qdf'], input=qdf, capture_output=True, check=True).stdout)
subprocess.run(['qpdf', out + '.qdf', out], check=True)
PY
    "$bin/qvt-render-page" "$work/$name.pdf" 1 "$work/$name.ppm" "$dpi"
    mutool draw -q -r "$dpi" -c rgb -o "$work/$name-mutool.ppm" "$work/$name.pdf" 1 2>"$work/mutool.err"
    ours=$(image_size "$work/$name.ppm")
    theirs=$(image_size "$work/$name-mutool.ppm")
    [ "$ours" = "$theirs" ] || fail "qvt-render-page drew the $name page $ours pixels, mutool $theirs"
    if [ $pixels = 1 ]; then
      pdftoppm -cropbox -r "$dpi" -f 1 -l 1 -singlefile "$work/$name.pdf" "$work/$name-poppler"
      "$bin/render_compare" "$work/$name.ppm" "$work/$name-mutool.ppm" "$work/$name-poppler.ppm" "$dpi" ||
        fail "qvt-render-page's $name page differs from mutool's"
    fi
  done
fi

for locale in C.UTF-8 C; do
  LC_ALL=$locale "$bin/qvt-print-text" "$sample" | tee "$work/text.out"
  grep -q "Soup of the day: café" "$work/text.out" || fail "qvt-print-text did not print the page's text ($locale)"
done
# The text in lines, word by word as pdftotext lays it out: the same words
# in the same order, and the same words on nearly every line.
if peers pdftotext -- "the comparison of qvt-print-text with pdftotext"; then
  for pdf in "$sample" "$data/pypdf-libreoffice-writer.pdf" "$data/pypdf-minimal-document.pdf" \
             "$data/pdfjs-pdkids-openoffice-p1.pdf" "$data/gs-urw-type1.pdf" "$data/pypdf-google-doc.pdf" \
             "$data/pdfjs-vertical-dvipdfmx.pdf"; do
    LC_ALL=C "$bin/qvt-print-text" "$pdf" >"$work/text.out"
    pdftotext -q -layout -enc UTF-8 "$pdf" "$work/text.ref"
    python3 - "$work/text.out" "$work/text.ref" "$(basename "$pdf")" <<'PY' || fail "qvt-print-text differs from pdftotext on $(basename "$pdf")"
import difflib, re, sys
ours = re.split(r'^--- page \d+\n', open(sys.argv[1], encoding='utf-8').read(), flags=re.M)[1:]
theirs = open(sys.argv[2], encoding='utf-8').read().split('\f')
ok = len(ours) <= len(theirs)
for number, (page, reference) in enumerate(zip(ours, theirs), 1):
    words = difflib.SequenceMatcher(None, page.split(), reference.split(), autojunk=False).ratio()
    lines = [line.split() for line in page.splitlines() if line.strip()]
    reference_lines = [line.split() for line in reference.splitlines() if line.strip()]
    same = sum(1 for line in lines if line in reference_lines)
    print(f'{sys.argv[3]} page {number}: words {words:.3f} alike, {same} of {len(lines)} lines as pdftotext\'s')
    ok = ok and words >= 0.97 and same >= 0.8 * len(lines)
sys.exit(0 if ok else 1)
PY
  done
fi

for locale in C.UTF-8 C; do
  rm -f "$work/filled.pdf"
  LC_ALL=$locale "$bin/qvt-fill-form" "$sample" "$work/filled.pdf" "name=Zoë Müller"
  if peers qpdf -- "reading the filled form with qpdf"; then
    qpdf --json --json-key=acroform "$work/filled.pdf" | python3 -c '
import json, sys
fields = json.load(sys.stdin)["acroform"]["fields"]
assert [f["value"] for f in fields if f["fullname"] == "name"] == ["u:Zoë Müller"], fields' \
      || fail "qpdf does not read the filled value ($locale)"
  fi
  # Nothing to fill is a failure, said so.
  if LC_ALL=$locale "$bin/qvt-fill-form" "$sample" "$work/unfilled.pdf" "nosuchfield=x" 2>"$work/fill.err"; then
    fail "qvt-fill-form reported success with nothing filled ($locale)"
  fi
  [ -s "$work/fill.err" ] || fail "qvt-fill-form filled nothing without a message ($locale)"
  [ ! -e "$work/unfilled.pdf" ] || fail "qvt-fill-form saved a copy with nothing filled ($locale)"
done

"$bin/qvt-annotate" "$sample" 1 "$work/annotated.pdf"
if peers qpdf -- "reading the annotations with qpdf"; then
  python3 - "$work/annotated.pdf" <<'PY' || fail "qpdf does not list the highlight and the note"
import json, subprocess, sys
doc = json.loads(subprocess.run(['qpdf', '--json', '--json-key=qpdf', sys.argv[1]], capture_output=True, check=True).stdout)
objects = doc['qpdf'][1]
subtypes = sorted(v['value'].get('/Subtype') for v in objects.values()
                  if isinstance(v, dict) and isinstance(v.get('value'), dict) and v['value'].get('/Type') == '/Annot')
assert '/Highlight' in subtypes and '/Text' in subtypes, subtypes
PY
fi
if [ $skipped = 0 ]; then
  echo "all examples ran and their output checks out"
else
  what="comparisons of their output were"
  [ $skipped != 1 ] || what="comparison of their output was"
  how=$(printf '%s; ' "${hints[@]}")
  how=${how%; }
  how=${how//installs it/installs them}
  echo "all examples ran; $skipped $what skipped for want of the tools that make them ($how)"
fi
