#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs each fuzz target for a bounded time, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# FENNIMAR_JOBS bounds the parallel builds and tests (all cores by default).
jobs=${FENNIMAR_JOBS:-$(nproc)}

# The fuzz targets, built with clang in a build of their own, each run for a bounded time on its
# seed corpus (a longer run is in CONTRIBUTING.md, "Fuzzing").
fuzz_build=build/fuzz
cmake -S . -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Sanitize \
  -DFENNIMAR_FUZZ=ON -DFENNIMAR_TESTS=OFF -DFENNIMAR_BENCHMARKS=OFF >/dev/null
cmake --build "$fuzz_build" --target fuzz_targets -j "$jobs"
fuzz/run_fuzzers.sh "$fuzz_build" 15

# Every test, in the build with both sanitizers; CTest's summary closes the run.
build=build/sanitize
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Sanitize -DFENNIMAR_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs"
# A locale with a decimal comma, made in the build folder, so that the tests that read and show
# numbers under it run on a machine that has only the C locale; the machine's own locales are
# linked beside it, since the tests' programs look for every locale there.
mkdir -p "$build/locales"
if [ ! -d "$build/locales/de_DE.UTF-8" ]; then
  localedef -i de_DE -f UTF-8 "$build/locales/de_DE.UTF-8"
fi
for installed in /usr/lib/locale/*/; do
  ln -sfn "${installed%/}" "$build/locales/$(basename "$installed")"
done
export LOCPATH="$PWD/$build/locales"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
