#!/usr/bin/env bash
# Runs scripts/check-examples.sh as on a fresh machine, where none of the
# peers' tools is installed: every comparison is skipped, and the last line
# says how many and what installs their tools instead of "checks out".
#     tests/tools/examples_without_peers.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
bin=$(mktemp -d /tmp/qvt-no-peers-XXXXXX)
trap 'rm -rf "$bin"' EXIT
# Every program of the usual folders but the peers'.
for dir in /usr/local/bin /usr/bin /bin; do
  for program in "$dir"/*; do
    name=$(basename "$program")
    case "$name" in
      qpdf | fix-qdf | mutool | pdftoppm | pdftotext) continue ;;
    esac
    [ -e "$bin/$name" ] || ln -s "$program" "$bin/$name"
  done
done
out=$(PATH=$bin bash "$source/scripts/check-examples.sh" "$build" 2>&1)
printf '%s\n' "$out" | tail -n 3
skipped=$(printf '%s\n' "$out" | grep -c '^skipped: ')
last=$(printf '%s\n' "$out" | tail -n 1)
[ "$skipped" -gt 0 ] || { echo "FAILED: nothing was skipped" >&2; exit 1; }
what="comparisons of their output were"
[ "$skipped" != 1 ] || what="comparison of their output was"
expected="all examples ran; $skipped $what skipped for want of the tools that make them (scripts/install-deps.sh --test installs them)"
[ "$last" = "$expected" ] || { echo "FAILED: the last line is not: $expected" >&2; exit 1; }
