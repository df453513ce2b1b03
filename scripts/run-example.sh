#!/usr/bin/env bash
# Installs the dependencies, builds the library in Release and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVT_TESTS=OFF
cmake --build build --target qvt-example
build/bin/qvt-example "$@"
