#!/bin/sh
# Reads every PDF of DIR with a Release build through the C interface beside
# the peers (qpdf, mutool, pdftoppm, pdftotext, pdfinfo, pikepdf): opens each
# file (with its user password where bench/peer-sweep/passwords.tsv, an input
# folder's passwords.tsv or --passwords FILE|DIR gives one), draws every page
# (up to --pages, 500) at 36 dpi and the pages that differ at 100 dpi, reads
# every page's text, saves it, copies its pages into a new document and into
# itself, saves it encrypted, deletes page 2 and fills its first text box,
# edits a copy and saves it in place (title, page 1 turned, an annotation, a
# word on the last page), deletes page 1 of a copy and saves it in place,
# reads every output back with the peers and with us, and gives per file and
# step a verdict beside the peers' reading of the source (bench/peer_sweep.py
# says how each is judged).
#   bench/peer-sweep.sh [-j N] [-b BUILD] [--keep] [--update-baseline]
#                       [--passwords FILE|DIR] [--installed] DIR|FILE... OUT
# BUILD is a Release build (default: build-rel of this checkout); its
# bin/bench_sweep is used, or, where it has none (a build of an older
# commit), this checkout's bench/SweepBench.cpp is compiled against BUILD's
# library into OUT. Writes OUT/verdicts.tsv (a row a file, a cell a step and
# peer), OUT/tally.txt and OUT/worse-than-every-peer.tsv (ordered by the
# region figure; `strokes` last). A run over ../shared/external is compared
# with bench/peer-sweep/baseline.tsv: verdicts that got worse are listed
# first, each with its reproducer, and make the exit status 1;
# --update-baseline writes the run as the baseline instead. --installed runs
# the text step against BUILD installed into a stage in OUT, with the font
# and CMap packages' folders hidden, beside BUILD's text (OUT/installed.tsv,
# bench/peer-sweep/installed-baseline.tsv). Other options go to
# bench/peer_sweep.py (--timeout SECONDS a file, --pages, --dpi,
# --second-dpi, --second-pages, --baseline FILE, --verdicts-only).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
jobs=4
build=$repo/build-rel
extra=""
installed=""
while [ $# -gt 0 ]; do
    case $1 in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -b) build=$2; shift 2 ;;
    --installed) installed=yes; shift ;;
    --timeout|--pages|--dpi|--second-dpi|--second-pages|--baseline|--notes|--passwords) extra="$extra $1 $2"; shift 2 ;;
    --*) extra="$extra $1"; shift ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    sed -n '2,28p' "$0" >&2
    exit 2
fi
for peer in qpdf mutool pdftoppm pdftotext pdfinfo python3; do
    command -v $peer >/dev/null || { echo "peer-sweep: $peer is not installed" >&2; exit 2; }
done
python3 -c 'import pikepdf' 2>/dev/null || /usr/bin/python3 -c 'import pikepdf' 2>/dev/null ||
    { echo "peer-sweep: pikepdf is not installed (Debian's python3-pikepdf)" >&2; exit 2; }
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
# The installed library on a machine without the font and CMap packages:
# BUILD installed as a distribution stages it (prefix /usr below DESTDIR),
# the tool built against the staged library, and the text step run with
# the packages' folders hidden in a private mount namespace.
if [ -n "$installed" ]; then
    stage=$(cd "$out" && pwd)/stage
    rm -rf "$stage"
    DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
    lib=$(dirname "$(find "$stage" -name 'libqvt.so' -print -quit)")
    [ -n "$lib" ] || { echo "peer-sweep: no libqvt.so installed under $stage" >&2; exit 2; }
    c++ -std=c++17 -O2 -I"$stage/usr/include/qvt" -I"$repo/tests" -I"$repo" "$here/SweepBench.cpp" \
        "$repo/tests/pdl/dal/rendering/RenderMetric.cpp" -L"$lib" -lqvt -Wl,-rpath,"$lib" \
        -o "$out/bench_sweep-installed"
    unshare -m --propagation private true 2>/dev/null ||
        { echo "peer-sweep: no private mount namespace here (root or a user namespace is needed)" >&2; exit 2; }
    baseline=""
    case $(cd "$(dirname "$1")" 2>/dev/null && pwd)/$(basename "$1") in
    */shared/external|*/shared/external/) baseline="--baseline $here/peer-sweep/installed-baseline.tsv" ;;
    esac
    case " $extra " in *" --update-baseline "*) baseline="$baseline --update-baseline" ;; esac
    # shellcheck disable=SC2086
    exec python3 "$here/peer-sweep/installed.py" -j "$jobs" --build-tool "$tool" \
        --installed-tool "$out/bench_sweep-installed" --passwords "$here/peer-sweep/passwords.tsv" $baseline \
        --hide /usr/share/fonts/X11/Type1 --hide /usr/share/fonts/truetype/liberation2 \
        --hide /usr/share/fonts/truetype/droid --hide /usr/share/fonts-droid-fallback/truetype \
        --hide /usr/share/poppler/cMap "$@"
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
    --passwords "$here/peer-sweep/passwords.tsv" \
    --reproduce "$0 -b $build" $extra "$@"
