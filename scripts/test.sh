#!/usr/bin/env bash
# Installs the dependencies, builds the library and its tests (the preset
# "ci" of CMakePresets.json: Debug, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test. QVT_TEST_BUILD_DIR names
# another build folder than the preset's build-test. Then the checks of the
# library's exports run on a Release build of the library alone (in
# QVT_RELEASE_CHECK_DIR, else build-release-check), which the default linker
# choice links with GNU ld where lld cannot pack relative relocations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
BUILD_DIR=${QVT_TEST_BUILD_DIR:-build-test}
# The compile cache serves a build of the same sources in another checkout:
# paths under the source root are hashed relative to it, and the build
# folder's own path is left out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
cmake --preset ci -B "$BUILD_DIR"
cmake --build "$BUILD_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL, when set, give the
# number of build jobs and of tests run at once (else one a core).
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"

RELEASE_DIR=${QVT_RELEASE_CHECK_DIR:-build-release-check}
cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DQVT_TESTS=ON
cmake --build "$RELEASE_DIR" --target test_exports
ctest --test-dir "$RELEASE_DIR" -R '^test_exports\.' --output-on-failure
