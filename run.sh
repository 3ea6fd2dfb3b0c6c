#!/usr/bin/env bash
# Sets up, builds and starts KASSANDO. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSD_BUILD_TESTS=OFF -DKSD_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target kassando >&2
exec build/kassando "$@"
