#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test headless.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
bash tools/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOAK_SANITIZE=ON -DOAK_BUILD_TESTS=ON >/dev/null
cmake --build build/test
# ctest also replays every stored fuzz input; timed fuzzing is tools/fuzz.sh (README, Development). Every test sets
# its own time limit (OAK_TEST_TIMEOUT in CMakeLists.txt); --timeout bounds any test that would set none.
ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 600
