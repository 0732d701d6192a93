#!/usr/bin/env bash
# The fennimar program itself, timed as a user runs it: one Sag on the benchmarks' pole line of
# each size, designed and saved to a new drawing, with the elapsed time, the time per span and
# the peak memory (maximum resident set) from /usr/bin/time -v.
#
#     bench/program_timing.sh [BUILD/bin] [SPANS...]     (default: build/perf/bin 1000 10000)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/perf/bin}"
shift || true
sizes=("$@")
if ((${#sizes[@]} == 0)); then
  sizes=(1000 10000)
fi
if [ ! -x /usr/bin/time ]; then
  echo "program_timing.sh: /usr/bin/time is missing (Debian package time)" >&2
  exit 1
fi

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

printf '%7s %10s %12s %12s %10s\n' spans seconds "ms per span" "peak MiB" "file MB"
for spans in "${sizes[@]}"; do
  "$bin/write_line_script" "$spans" > "$folder/line.scr"
  /usr/bin/time -v -o "$folder/time.txt" \
    "$bin/fennimar" --script "$folder/line.scr" --output "$folder/line.dxf" > "$folder/transcript.txt"
  elapsed="$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$folder/time.txt")"
  peak_kb="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$folder/time.txt")"
  seconds="$(awk -v t="$elapsed" 'BEGIN {n = split(t, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; print s}')"
  bytes="$(stat -c %s "$folder/line.dxf")"
  awk -v n="$spans" -v s="$seconds" -v kb="$peak_kb" -v b="$bytes" \
    'BEGIN {printf "%7d %10.2f %12.3f %12.1f %10.1f\n", n, s, s * 1000 / n, kb / 1024, b / 1e6}'
done
