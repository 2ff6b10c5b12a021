#!/usr/bin/env bash
# Builds Quillmark and opens it on the demo area and list files in data/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/deps.sh"
qm_need_packages run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
ninja -C "$top/build" quillmark >/dev/null
cd "$top/data"
exec "$top/build/quillmark"
