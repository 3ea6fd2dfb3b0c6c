#!/usr/bin/env bash
# Sets up, builds and runs all tests (unit, scenario, fuzz for a bounded time, real terminal).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --tests
build=${KSD_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSD_BUILD_TESTS=ON -DKSD_BUILD_BENCH=ON ${KSD_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" ${KSD_CTEST_ARGS:-}
