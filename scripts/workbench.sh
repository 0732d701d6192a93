#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts the workbench on
# out/workbench.dxf, a copy of the demo's poles (examples/demo-poles.dxf) made the first time and
# worked on from then on; open the address it prints. Give a drawing to work on that one
# instead: scripts/workbench.sh my-line.dxf
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-program.sh
build=build/release

drawing=${1:-}
if [ -z "$drawing" ]; then
  mkdir -p out
  drawing=out/workbench.dxf
  # What was saved there before stays: the workbench goes on with it.
  if [ ! -e "$drawing" ]; then
    cp examples/demo-poles.dxf "$drawing"
  fi
fi
exec "$build/bin/fennimar" serve "$drawing" "${@:2}"
