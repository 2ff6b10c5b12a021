#!/bin/sh
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) in build-fuzz/ inside the clone (QM_FUZZ_BUILD
# names another folder) and runs each one for a bounded time:
# fuzz/run.sh [seconds per target, default 30].
# Each target's output goes to build-fuzz/fuzz/logs/<target>.log; the screen
# gets one line per target. Its inputs run are added to
# build-fuzz/fuzz/inputs_run ("<target> <count>" lines). QM_WERROR=ON makes
# a compiler warning fail the build.
# Fails when a target crashes, leaks, hangs or runs out of memory; the input
# that did it is copied to fuzz/regressions/<seed folder>/.
set -eu
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
build=${QM_FUZZ_BUILD:-$src/build-fuzz}

mkdir -p "$build/fuzz/logs"
: >"$build/fuzz/inputs_run"
build_log="$build/fuzz/logs/build.log"
if ! { cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF -DQM_WERROR="${QM_WERROR:-OFF}" \
        && ninja -C "$build" fuzz_targets; } >"$build_log" 2>&1; then
    tail -n 40 "$build_log"
    echo "fuzz build failed (log: $build_log)"
    exit 1
fi

status=0
while read -r target seeds; do
    [ -n "$target" ] || continue
    work="$build/fuzz/work/$target"
    artifacts="$build/fuzz/artifacts/$target"
    log="$build/fuzz/logs/$target.log"
    rm -rf "$artifacts"
    mkdir -p "$work/corpus" "$artifacts"
    # The reader looks for the spell list in the current directory.
    cp "$src/data/SPELLS.LST" "$work/" 2>/dev/null || true
    dict=""
    [ -f "$here/$seeds.dict" ] && dict="-dict=$here/$seeds.dict"
    regressions="$here/regressions/$seeds"
    mkdir -p "$regressions"
    result=ok
    if ! (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" $dict \
            corpus "$here/corpus/$seeds" "$regressions") >"$log" 2>&1; then
        result=FAILED
        status=1
    fi
    # libFuzzer's final statistics: "stat::number_of_executed_units: 123456".
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "$target ${runs:-0}" >>"$build/fuzz/inputs_run"
    echo "fuzz $target: $result, ${runs:-0} inputs in $seconds s (log: $log)"
    if [ $result = FAILED ]; then
        # The sanitizer's or libFuzzer's own verdict, then the kept input.
        grep -E '^(SUMMARY|==[0-9]+== ?ERROR)|deadly signal|-timeout|out-of-memory' "$log" | head -n 5 || true
        for f in "$artifacts"/*; do
            [ -f "$f" ] || continue
            cp "$f" "$regressions/"
            echo "kept $(basename "$f") in fuzz/regressions/$seeds/"
        done
    fi
done <"$build/fuzz/targets.txt"
exit $status
