#!/usr/bin/env bash
# Installs what building and running the library needs (not the tests'
# tools), builds the library in Release with its example programs, and runs
# each of them on a sample, checking what they produce (with the peers'
# tools where they are installed: scripts/install-deps.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_TESTS=OFF
# The programs and the comparison tool that scripts/check-examples.sh runs.
cmake --build build --target qvt-example qvt-render-page qvt-print-text qvt-fill-form qvt-annotate render_compare
if [ $# -gt 0 ]; then
  build/bin/qvt-example "$@"
else
  scripts/check-examples.sh build
fi
