#!/bin/sh
# Reads every PDF of DIR with a Release build through the C interface beside
# the peers (qpdf, mutool, pdftoppm, pdftotext, pdfinfo): opens each file,
# draws its first 20 pages at 36 dpi, reads every page's text, saves it, copies
# its pages into a new document and into itself, reads every output back with
# the peers and with us, and gives per file and step a verdict beside the
# peers' reading of the source (bench/peer_sweep.py says how each is judged).
#   bench/peer-sweep.sh [-j N] [-b BUILD] [--keep] [--update-baseline] DIR|FILE... OUT
# BUILD is a Release build (default: build-rel of this checkout); its
# bin/bench_sweep is used, or, where it has none (a build of an older
# commit), this checkout's bench/SweepBench.cpp is compiled against BUILD's
# library into OUT. Writes OUT/verdicts.tsv (a row a file, a cell a step and
# peer), OUT/tally.txt and OUT/worse-than-every-peer.tsv. A run over
# ../shared/external is compared with bench/peer-sweep/baseline.tsv: verdicts
# that got worse are listed first, each with its reproducer, and make the exit
# status 1; --update-baseline writes the run as the baseline instead. Other
# options go to bench/peer_sweep.py (--timeout SECONDS a file, --pages,
# --dpi, --baseline FILE, --verdicts-only).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
jobs=4
build=$repo/build-rel
extra=""
while [ $# -gt 0 ]; do
    case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -b) build=$2; shift 2 ;;
    --timeout|--pages|--dpi|--baseline|--notes) extra="$extra $1 $2"; shift 2 ;;
    --*) extra="$extra $1"; shift ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    sed -n '2,20p' "$0" >&2
    exit 2
fi
for peer in qpdf mutool pdftoppm pdftotext pdfinfo python3; do
    command -v $peer >/dev/null || { echo "peer-sweep: $peer is not installed" >&2; exit 2; }
done
build=$(cd "$build" && pwd)
eval "out=\${$#}"
mkdir -p "$out"
tool=$build/bin/bench_sweep
if [ ! -x "$tool" ]; then
    lib=$(dirname "$(find "$build" -name 'libqvt.so' -print -quit)")
    [ -n "$lib" ] || { echo "peer-sweep: no libqvt.so under $build" >&2; exit 2; }
    tool=$(cd "$out" && pwd)/bench_sweep
    c++ -std=c++17 -O2 -I"$repo/qvt/include" -I"$repo/tests" -I"$repo" "$here/SweepBench.cpp" \
        "$repo/tests/pdl/dal/rendering/RenderMetric.cpp" -L"$lib" -lqvt -Wl,-rpath,"$lib" -o "$tool"
fi
# The baseline goes with a run over the external folder.
case " $extra " in
*" --baseline "*) ;;
*)
    for input; do
        case $(cd "$(dirname "$input")" 2>/dev/null && pwd)/$(basename "$input") in
        */shared/external|*/shared/external/) extra="$extra --baseline $here/peer-sweep/baseline.tsv" ;;
        esac
        break
    done
    ;;
esac
# shellcheck disable=SC2086
exec python3 "$here/peer_sweep.py" -j "$jobs" --tool "$tool" --notes "$here/peer-sweep/notes.tsv" \
    --reproduce "$0 -b $build" $extra "$@"
