#!/usr/bin/env bash
# The first command (scripts/run-example.sh) builds every program of the
# build that scripts/check-examples.sh runs, and each is a target of a build
# without the tests, as that command configures it: so with the peers'
# tools installed, no check is skipped for want of one of ours.
#     tests/tools/first_command_builds.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d /tmp/qvt-first-command-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

built=$(sed -n 's/^cmake --build build --target //p' "$source/scripts/run-example.sh")
[ -n "$built" ] || fail "scripts/run-example.sh builds no list of targets"
needed=$(grep -o '"\$bin/[A-Za-z0-9_-]*"' "$source/scripts/check-examples.sh" | sed 's/"\$bin\/\(.*\)"/\1/' | sort -u)
[ -n "$needed" ] || fail "scripts/check-examples.sh runs no program of the build"

cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the build of scripts/run-example.sh does not configure"; }
targets=$(ninja -C "$work/build" -t targets all | sed -n 's/^\([A-Za-z0-9_-]*\): phony$/\1/p')
for program in $needed; do
  [[ " $built " == *" $program "* ]] || fail "scripts/run-example.sh does not build $program, which the check runs"
  grep -qx "$program" <<<"$targets" || fail "$program is no target of a build without the tests"
  echo "built by the first command: $program"
done
