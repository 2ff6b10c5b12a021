#!/usr/bin/env bash
# Builds Quillmark with its tests and runs all of them: the unit and screen
# tests, the real-terminal tests under tmux and the random-key runs; then the
# whole suite once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where a memory fault, undefined behaviour or a
# leak at exit fails the test that met it; the batch commands over the stock
# areas; and last a short run of each fuzz target under the same sanitizers.
#
# Everything is built inside the clone, in the git-ignored folders
# build-test/, build-test-san/ and build-fuzz/, with compiler warnings as
# errors. Build, test and fuzzer output goes to log files in those folders
# (shown when a step fails); the screen gets a line per step and, at the
# end, a summary: tests passed, tests skipped with their reasons, fuzz
# inputs run and the total time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/deps.sh"
qm_need_packages test
# QM_JOBS sets the parallel build and test jobs (default: one per core).
jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}

step_start=$SECONDS
step_done() {
    echo "== $1: $((SECONDS - step_start)) s (total $SECONDS s)"
    step_start=$SECONDS
}

passed=()    # "<count> (<build>)" per test run
skipped=()   # "<build>\t<test>\t<reason>" per skipped test

# build DIR CMAKE-ARGS...: configures and builds DIR, output to DIR/build.log.
build() {
    local dir=$1
    shift
    mkdir -p "$dir"
    if ! { cmake -S "$top" -B "$dir" -G Ninja -DQM_WERROR=ON "$@" && ninja -C "$dir" -j "$jobs"; } >"$dir/build.log" 2>&1; then
        tail -n 60 "$dir/build.log"
        echo "build failed (log: $dir/build.log)"
        exit 1
    fi
}

# The test cases of a ctest JUnit file, one line each:
# "run<TAB>name", "fail<TAB>name" or "notrun<TAB>name<TAB>reason", where
# the reason is the text GTEST_SKIP() printed after "Skipped".
junit_cases() {
    awk '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        function attr(line, key,    m) {
            if (match(line, key "=\"[^\"]*\"")) return unescape(substr(line, RSTART + length(key) + 2, RLENGTH - length(key) - 3))
            return ""
        }
        function flush() {
            if (name == "") return
            if (status == "notrun" || status == "disabled") {
                if (reason == "") reason = message
                print "notrun\t" name "\t" reason
            } else print status "\t" name
            name = ""
        }
        /<testcase / { flush(); name = attr($0, "name"); status = attr($0, "status"); reason = ""; message = ""; grab = 0; next }
        /<skipped / { message = attr($0, "message"); next }
        /^\[  SKIPPED \]/ { grab = 0; next }
        grab { line = unescape($0); reason = reason (reason == "" ? "" : " ") line; next }
        /: Skipped$/ { grab = 1; next }
        END { flush() }
    ' "$1"
}

# run_tests DIR LABEL: runs DIR's tests, output to DIR/ctest.log; on a
# failure shows the output of the failed tests and stops.
run_tests() {
    local dir=$1 label=$2 log=$1/ctest.log junit=$1/junit.xml
    rm -f "$junit"
    if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 --output-junit "$junit" >"$log" 2>&1; then
        grep -v -E '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$)' "$log"
        echo "tests failed (log: $log)"
        exit 1
    fi
    local cases run=0 notrun=0
    cases=$(junit_cases "$junit")
    run=$(grep -c '^run' <<<"$cases" || true)
    notrun=$(grep -c '^notrun' <<<"$cases" || true)
    while IFS=$'\t' read -r status name reason; do
        [ "$status" = notrun ] && skipped+=("$label"$'\t'"$name"$'\t'"$reason")
    done <<<"$cases"
    passed+=("$run ($label)")
    echo "$label: $run passed, $notrun skipped (log: $log)"
}

build "$top/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
step_done "build"
run_tests "$top/build-test" "RelWithDebInfo"
step_done "tests"

# The sanitizer build: unoptimised (it builds in a quarter of the time of an
# optimised one, and the suite still runs in seconds), with assertions, no
# benchmarks. UndefinedBehaviorSanitizer only prints by default; halting
# makes a finding fail its test.
build "$top/build-test-san" -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF
step_done "sanitizer build"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1} \
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
    run_tests "$top/build-test-san" "sanitizers"
step_done "tests with sanitizers"

# The batch commands over the stock areas: every file checks clean (warnings
# allowed), and once formatted in a scratch copy, "fmt --check" finds
# nothing more to change. The corpus is not part of the repository.
corpus=${QM_CORPUS:-$top/../shared/corpus}
corpus_line=""
if [ -d "$corpus" ]; then
    scratch="$top/build-test/corpus-batch"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    find "$corpus" -name '*.are' -exec cp {} "$scratch/" \;
    ( cd "$scratch" && "$top/build-test/quillmark" check ./*.are \
          && "$top/build-test/quillmark" fmt ./*.are \
          && "$top/build-test/quillmark" fmt --check ./*.are ) >"$scratch.log" 2>&1 || {
        cat "$scratch.log"
        echo "batch commands over the corpus failed"
        exit 1
    }
    corpus_line="checked and formatted $(find "$scratch" -name '*.are' | wc -l) stock area files"
    echo "$corpus_line (log: $scratch.log)"
    step_done "batch commands over the corpus"
else
    corpus_line="SKIPPED: no area corpus at $corpus (set QM_CORPUS)"
    echo "$corpus_line"
    skipped+=("script"$'\t'"batch commands over the corpus"$'\t'"no area corpus at $corpus (set QM_CORPUS)")
fi

# A fuzz target that fails still lets the others run and the summary print;
# the run then ends with status 1.
fuzz_line="none (fuzz/run.sh is missing)"
fuzz_failed=0
if [ -f "$top/fuzz/run.sh" ]; then
    QM_WERROR=ON QM_FUZZ_BUILD="$top/build-fuzz" bash "$top/fuzz/run.sh" "${QM_FUZZ_SECONDS:-20}" || fuzz_failed=1
    fuzz_line=$(awk '{ total += $2; each = each (each ? ", " : "") $1 " " $2 } END { print total " (" each ")" }' \
                    "$top/build-fuzz/fuzz/inputs_run" 2>/dev/null || true)
    [ $fuzz_failed = 0 ] || fuzz_line="$fuzz_line; FAILED, see above"
    step_done "fuzzing"
fi

echo
echo "== summary"
echo "tests passed: $(IFS=,; echo "${passed[*]}" | sed 's/,/, /g')"
if [ ${#skipped[@]} -eq 0 ]; then
    echo "tests skipped: none"
else
    # A test skipped for the same reason in both builds is listed once.
    echo "tests skipped:"
    printf '%s\n' "${skipped[@]}" | awk -F'\t' '
        { key = $2 "\t" $3; if (!(key in builds)) order[n++] = key; builds[key] = builds[key] (builds[key] ? ", " : "") $1 }
        END { for (i = 0; i < n; i++) { split(order[i], f, "\t"); print "  " f[1] " [" builds[order[i]] "]: " f[2] } }'
fi
echo "corpus: $corpus_line"
echo "fuzz inputs run: $fuzz_line"
echo "total time: $SECONDS s"
exit $fuzz_failed
