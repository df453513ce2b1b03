#!/bin/sh
# Compares, file by file, what two builds draw and copy: page 1 drawn at 72
# and 150 dpi by `bench_page_render` (the pixels, the messages and the exit
# status) and the copy of every page by `bench_doc copy` (its objects as
# `qpdf --qdf --static-id` writes them, less /ID and dates, and the
# messages). The functions, source lines and times that messages name are
# left out.
#   bench/compare-renders.sh BEFORE_BUILD AFTER_BUILD FILE...
# Prints the files that differ; exits 1 when any does.
set -u
before=$1
after=$2
shift 2
status=0
checked=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
clean() { perl -pi -e 's/Function: .*?, Line: \d+/Function: -, Line: -/g; s/[0-9.]+ m?s\b//g' "$1"; }
for file in "$@"; do
    for build in before after; do
        eval "dir=\$$build"
        for dpi in 72 150; do
            "$dir/bin/bench_page_render" "$file" 1-1 $dpi "$tmp/$build-$dpi-%d.ppm" > "$tmp/$build-$dpi.log" 2>&1
            echo "exit $?" >> "$tmp/$build-$dpi.log"
            clean "$tmp/$build-$dpi.log"
        done
        rm -f "$tmp/$build.pdf"
        "$dir/bin/bench_doc" copy "$file" "$tmp/$build.pdf" > "$tmp/$build-copy.log" 2>&1
        echo "exit $?" >> "$tmp/$build-copy.log"
        clean "$tmp/$build-copy.log"
        if [ -s "$tmp/$build.pdf" ]; then
            qpdf --qdf --static-id --no-original-object-ids "$tmp/$build.pdf" "$tmp/$build.qdf" 2>/dev/null
            grep -a -v -E '/ID|/ModDate|/CreationDate' "$tmp/$build.qdf" > "$tmp/$build-copy.txt"
        else
            echo none > "$tmp/$build-copy.txt"
        fi
    done
    checked=$((checked + 1))
    same=1
    for dpi in 72 150; do
        cmp -s "$tmp/before-$dpi.log" "$tmp/after-$dpi.log" || same=0
        if [ -e "$tmp/before-$dpi-1.ppm" ] || [ -e "$tmp/after-$dpi-1.ppm" ]; then
            cmp -s "$tmp/before-$dpi-1.ppm" "$tmp/after-$dpi-1.ppm" || same=0
        fi
    done
    cmp -s "$tmp/before-copy.log" "$tmp/after-copy.log" || same=0
    cmp -s "$tmp/before-copy.txt" "$tmp/after-copy.txt" || same=0
    if [ $same -eq 0 ]; then
        echo "differs: $file"
        status=1
    fi
    rm -f "$tmp"/*.ppm "$tmp"/*.pdf "$tmp"/*.qdf
done
echo "$checked files compared"
exit $status
