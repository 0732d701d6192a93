#!/usr/bin/env bash
# Runs every fuzz target at once for a bounded time, each on its seed corpus (fuzz/corpus/NAME,
# and for the DXF reader the drawings of the tests and the examples) and on what earlier runs
# found (BUILD_DIR/fuzz-corpus/NAME), and says how each went. Every
# seed is run first, so a seed that once crashed a target guards against the fault coming back.
# A target that crashes, leaks, hangs or runs out of memory leaves the input under
# BUILD_DIR/fuzz-artifacts/NAME/ and makes the script fail.
#
# Usage: fuzz/run_fuzzers.sh BUILD_DIR [SECONDS [LOG_DIR]]
#   BUILD_DIR  a build configured with -DFENNIMAR_FUZZ=ON (see fuzz/CMakeLists.txt)
#   SECONDS    how long each target runs (default 15)
#   LOG_DIR    where each target's log goes (default BUILD_DIR/fuzz-logs)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: fuzz/run_fuzzers.sh BUILD_DIR [SECONDS [LOG_DIR]]}
seconds=${2:-15}
logs=${3:-$build/fuzz-logs}
# FENNIMAR_FUZZ_TARGETS="dxf_reader ..." runs only those.
read -r -a targets <<< "${FENNIMAR_FUZZ_TARGETS:-dxf_reader script_reader dialog_exchange stored_drawing weather_files web_request}"
# Seeds kept in the tree for other uses, read where they stand (libFuzzer reads folders whole,
# and writes what it finds into the first one only).
declare -A tree_seeds=([dxf_reader]="tests/dxf/drawings examples" [weather_files]="resources/weather")

export FENNIMAR_SOURCE_DIR=$PWD
# Leaks count as findings; a short malloc history keeps the targets quick.
export ASAN_OPTIONS=detect_leaks=1:malloc_context_size=8:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$logs"
declare -A pids
for target in "${targets[@]}"; do
    program="$build/bin/${target}_fuzz"
    if [[ ! -x $program ]]; then
        echo "fuzz: $program is missing; build the target fuzz_targets first" >&2
        exit 1
    fi
    found="$build/fuzz-corpus/$target"
    artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$found" "$artifacts"
    read -r -a seeds <<< "${tree_seeds[$target]:-}"
    "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$found" "fuzz/corpus/$target" "${seeds[@]}" \
        > "$logs/$target.log" 2>&1 &
    pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
    wait "${pids[$target]}"
    status=$?
    log="$logs/$target.log"
    done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1)
    counters=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    if [[ $status -ne 0 || -z $done_line ]]; then
        failed=1
        echo "fuzz: $target FAILED (exit $status); see $log"
        grep -E 'ERROR|SUMMARY|_fuzz: |Test unit written' "$log" | head -5 | sed 's/^/    /'
    else
        echo "fuzz: $target clean: ${done_line#Done }, $counters"
    fi
done
exit $failed
