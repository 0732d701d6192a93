#!/usr/bin/env bash
# Installs what is missing and builds the program in Release, in build/release (with at most 8
# parallel jobs, or FENNIMAR_JOBS); the demo and the workbench start it from there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=${FENNIMAR_JOBS:-$(nproc)}
if ((jobs > 8)); then jobs=8; fi
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target fennimar -j "$jobs"
