#!/usr/bin/env bash
# Builds Quillmark with its tests and runs all of them: the unit and screen
# tests, the real-terminal tests under tmux and the random-key runs; then the
# whole suite once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where a memory fault, undefined behaviour or a
# leak at exit fails the test that met it; and last a short run of each fuzz
# target under the same sanitizers. Each step says how long it took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/deps.sh"
qm_need_packages test
jobs=$(nproc 2>/dev/null || echo 2)

step_start=$SECONDS
step_done() {
    echo "== $1: $((SECONDS - step_start)) s (total $SECONDS s)"
    step_start=$SECONDS
}

cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$top/build-test"
step_done "build"
ctest --test-dir "$top/build-test" --output-on-failure -j "$jobs" --timeout 300
step_done "tests"

# The sanitizer build: unoptimised (it builds in a quarter of the time of an
# optimised one, and the suite still runs in seconds), with assertions, no
# benchmarks. UndefinedBehaviorSanitizer only prints by default; halting
# makes a finding fail its test.
cmake -S "$top" -B "$top/build-test-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DQM_SANITIZE=ON -DQM_BENCH=OFF >/dev/null
ninja -C "$top/build-test-san"
step_done "sanitizer build"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
    ctest --test-dir "$top/build-test-san" --output-on-failure -j "$jobs" --timeout 300
step_done "tests with sanitizers"

# The batch commands over the stock areas: every file checks clean (warnings
# allowed), and once formatted in a scratch copy, "fmt --check" finds
# nothing more to change. The corpus is not part of the repository.
corpus=${QM_CORPUS:-$top/../shared/corpus}
if [ -d "$corpus" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    find "$corpus" -name '*.are' -exec cp {} "$scratch/" \;
    ( cd "$scratch" && "$top/build-test/quillmark" check ./*.are \
          && "$top/build-test/quillmark" fmt ./*.are \
          && "$top/build-test/quillmark" fmt --check ./*.are )
    echo "checked and formatted $(ls "$scratch" | wc -l) stock area files"
    step_done "batch commands over the corpus"
else
    echo "SKIPPED: no area corpus at $corpus (set QM_CORPUS)"
fi

if [ -f "$top/fuzz/run.sh" ]; then
    bash "$top/fuzz/run.sh" "${QM_FUZZ_SECONDS:-20}"
    step_done "fuzzing"
fi
