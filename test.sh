#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test headless.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOAK_SANITIZE=ON -DOAK_BUILD_TESTS=ON >/dev/null
cmake --build build/test
# Every fuzz target also runs briefly from its seeds; ctest replays every stored input.
FUZZ_JOBS="$(nproc)" tools/fuzz.sh 10
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
