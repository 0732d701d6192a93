#!/usr/bin/env bash
# clang-tidy on the given files, with the compile commands of the sanitize build (configured when
# it is missing). Those commands are GCC's: the flags that clang does not know are taken out of a
# copy of them in build/tidy, and clang is told not to warn about GCC's warning options.
#
#     scripts/tidy.sh FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# == 0)); then
  echo "usage: scripts/tidy.sh FILE..." >&2
  exit 2
fi
if [ ! -f build/sanitize/compile_commands.json ]; then
  cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Sanitize >/dev/null
fi
mkdir -p build/tidy
# Only GCC knows these: -fno-gnu-unique (see commands/CMakeLists.txt).
sed -e 's/ -fno-gnu-unique//g' build/sanitize/compile_commands.json \
  >build/tidy/compile_commands.json
clang-tidy --quiet -p build/tidy --extra-arg=-Wno-unknown-warning-option "$@"
