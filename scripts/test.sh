#!/usr/bin/env bash
# Installs the dependencies, builds the library and its tests (Debug, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
BUILD_DIR=${QVT_TEST_BUILD_DIR:-build-test}
# The compile cache serves a build of the same sources in another checkout:
# paths under the source root are hashed relative to it, and the build
# folder's own path is left out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# Line tables are enough for the sanitizers' reports and link much faster.
# A unity build compiles the sources several to a unit, in about half the time.
# The install test installs into a multiarch libdir, as a distribution does.
# A warning on the project's own sources fails the build.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVT_SANITIZE=ON -DQVT_TESTS=ON -DQVT_WERROR=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu \
  -DCMAKE_UNITY_BUILD=ON
cmake --build "$BUILD_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
