#!/usr/bin/env bash
# Installs what is missing, builds the program in Release, and designs the sample pole line of
# examples/demo.scr into a new drawing: out/demo.dxf, its picture out/demo.svg (and out/demo.png
# when rsvg-convert is there), and the command line's transcript out/demo-transcript.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-program.sh
build=build/release

mkdir -p out
# The demo designs its line into a new drawing; an old one would get a second line on top.
rm -f out/demo.dxf out/demo.svg out/demo.png out/demo-transcript.txt
if ! "$build/bin/fennimar" out/demo.dxf --script examples/demo.scr --svg out/demo.svg \
    >out/demo-transcript.txt; then
    echo "The demo did not run to its end; the end of its transcript:" >&2
    tail -n 20 out/demo-transcript.txt >&2
    exit 1
fi
if command -v rsvg-convert >/dev/null; then
    rsvg-convert out/demo.svg -o out/demo.png
fi

echo
echo "The demo designed a pole line of six poles (examples/demo.scr):"
echo "  out/demo.dxf             the drawing: open it in LibreCAD, or read it with ezdxf"
echo "  out/demo.svg             its picture$( [ -f out/demo.png ] && echo ' (also out/demo.png)')"
echo "  out/demo-transcript.txt  what the command line showed"
echo "Run it yourself on the terminal: $build/bin/fennimar out/demo.dxf"
