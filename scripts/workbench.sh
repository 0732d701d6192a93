#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts the workbench on a copy of
# the demo's poles (examples/demo-poles.dxf) in out/workbench.dxf; open the address it prints.
# Give a drawing to work on that one instead: scripts/workbench.sh my-line.dxf
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
if ((jobs > 8)); then jobs=8; fi
build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target fennimar -j "$jobs"

drawing=${1:-}
if [ -z "$drawing" ]; then
  mkdir -p out
  drawing=out/workbench.dxf
  cp examples/demo-poles.dxf "$drawing"
fi
exec "$build/bin/fennimar" serve "$drawing" "${@:2}"
