#!/bin/sh
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) in a build directory of their own and runs each one
# for a bounded time: fuzz/run.sh [seconds per target, default 30].
# Fails when a target crashes, leaks, hangs or runs out of memory; the input
# that did it is copied to fuzz/regressions/<seed folder>/.
set -eu
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$here")
# The build folder lies inside the checkout, as the other builds do: one
# beside it would be shared by every checkout of the same parent folder.
build=${QM_FUZZ_BUILD:-$src/build-fuzz}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
ninja -C "$build" fuzz_targets

status=0
while read -r target seeds; do
    [ -n "$target" ] || continue
    work="$build/fuzz/work/$target"
    artifacts="$build/fuzz/artifacts/$target"
    rm -rf "$artifacts"
    mkdir -p "$work/corpus" "$artifacts"
    # The reader looks for the spell list in the current directory.
    cp "$src/data/SPELLS.LST" "$work/" 2>/dev/null || true
    dict=""
    [ -f "$here/$seeds.dict" ] && dict="-dict=$here/$seeds.dict"
    regressions="$here/regressions/$seeds"
    mkdir -p "$regressions"
    echo "== $target: $seconds s"
    if ! (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" $dict \
            corpus "$here/corpus/$seeds" "$regressions"); then
        status=1
        for f in "$artifacts"/*; do
            [ -f "$f" ] || continue
            cp "$f" "$regressions/"
            echo "kept $(basename "$f") in fuzz/regressions/$seeds/"
        done
    fi
done < "$build/fuzz/targets.txt"
exit $status
