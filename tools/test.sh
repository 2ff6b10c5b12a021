#!/usr/bin/env bash
# Builds Quillmark with its tests and runs all of them: the unit and screen
# tests, the real-terminal tests under tmux, and a short run of each fuzz
# target under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/deps.sh"
qm_need_packages test
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$top/build-test"
ctest --test-dir "$top/build-test" --output-on-failure -j "$jobs" --timeout 300
if [ -f "$top/fuzz/run.sh" ]; then
    bash "$top/fuzz/run.sh" "${QM_FUZZ_SECONDS:-20}"
fi
