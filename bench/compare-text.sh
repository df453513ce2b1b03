#!/bin/sh
# Compares the text of two builds: for each file, what `bench_doc text`
# (every text object's box and text), `bench_doc words FILE tokens` and
# `bench_doc words FILE blocks` print, with their exit status and messages,
# must be the same (the source lines that messages name are left out: they
# move with any change of the code). Each build's bench_doc runs with that
# build's library.
#   bench/compare-text.sh BEFORE_BUILD AFTER_BUILD FILE...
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
        : > "$tmp/$build"
        for mode in text tokens blocks; do
            case $mode in
            text) set -- text "$file" ;;
            *) set -- words "$file" "$mode" ;;
            esac
            LD_LIBRARY_PATH="$dir/lib" "$dir/bin/bench_doc" "$@" > "$tmp/out" 2>&1
            echo "$mode exit $?" >> "$tmp/out"
            sed 's/Line: [0-9]*/Line: -/g' "$tmp/out" >> "$tmp/$build"
        done
    done
    checked=$((checked + 1))
    if ! cmp -s "$tmp/before" "$tmp/after"; then
        echo "differs: $file"
        status=1
    fi
done
echo "$checked files compared"
exit $status
