#!/bin/sh
# Compares the page walk of two builds: for each file, the page count, the
# id of every page object in order and the warnings of the open, as
# `bench_large pages` prints them, must be the same (the functions and source
# lines that warnings name are left out: they move with any change of the code).
#   bench/compare-pages.sh BEFORE_BUILD AFTER_BUILD FILE...
# Prints the files that differ; exits 1 when any does.
set -u
before=$1
after=$2
shift 2
status=0
checked=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
for file in "$@"; do
    for build in before after; do
        eval "dir=\$$build"
        "$dir/bin/bench_large" pages "$file" "$dir/res" > "$tmp/out" 2>&1
        echo "exit $?" >> "$tmp/out"
        perl -pe 's/Function: .*?, Line: \d+/Function: -, Line: -/g' "$tmp/out" > "$tmp/$build"
    done
    checked=$((checked + 1))
    if ! cmp -s "$tmp/before" "$tmp/after"; then
        echo "differs: $file"
        status=1
    fi
done
echo "$checked files compared"
exit $status
