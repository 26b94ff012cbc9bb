#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and libFuzzer in build/fuzz and runs each one for a given time.
#   tools/fuzz.sh [seconds per target, default 60] [target names, default all]
# FUZZ_JOBS targets run at once (default 3). New inputs collect in build/fuzz/corpus/<target>; the seeds in
# fuzz/corpus/<target> are only read. A target that finds a fault leaves its input in
# build/fuzz/artifacts/<target>/: fix the cause, then add the input to fuzz/corpus/<target>/ so the test suite
# replays it. Exits non-zero when any target found a fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-3}"
build="$root/build/fuzz"

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed (tools/setup.sh installs it)" >&2
    exit 1
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOAK_BUILD_FUZZ=ON >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
programs=()
for name in "${targets[@]}"; do programs+=("${name}_fuzz"); done
cmake --build "$build" --target "${programs[@]}" >/dev/null

mkdir -p "$build/logs"
run_one() {
    local name="$1"
    mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
    "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" "$root/fuzz/corpus/$name" \
        >"$build/logs/$name.log" 2>&1 && echo 0 >"$build/logs/$name.rc" || echo 1 >"$build/logs/$name.rc"
}

failed=0
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    rm -f "$build/logs/$name.rc"
    run_one "$name" &
done
wait

printf '%-16s %-6s %12s %8s %8s\n' target result executions coverage features
for name in "${targets[@]}"; do
    if [ "$(cat "$build/logs/$name.rc" 2>/dev/null)" = 0 ]; then result=ok; else result=FAULT; failed=1; fi
    log="$build/logs/$name.log"
    execs="$(grep -o 'number_of_executed_units: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || true)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || true)"
    ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*$' || true)"
    printf '%-16s %-6s %12s %8s %8s\n' "$name" "$result" "${execs:--}" "${cov:--}" "${ft:--}"
    [ "$result" = ok ] || echo "  see $log and $build/artifacts/$name/"
done
exit "$failed"
