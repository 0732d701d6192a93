#!/usr/bin/env bash
# Makes the drawing seeds of the fuzz corpus from the project's own scripts: each script of
# fuzz/corpus/script_reader that designs a line is run by the fennimar program into a drawing,
# and ezdxf writes a drawing full of content our host does not model. The seeds are committed;
# run this again when the drawing files change form.
#
# Usage: fuzz/make_corpus.sh BUILD_DIR      (a build that holds bin/fennimar)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz/make_corpus.sh BUILD_DIR}
program="$build/bin/fennimar"
corpus=fuzz/corpus
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A drawing file, and the same drawing as the stored-drawing target reads it (a first byte of 0
# makes it read the rest as a drawing file).
seed_drawing() {
    local name=$1 drawing=$2
    cp "$drawing" "$corpus/dxf_reader/$name.dxf"
    { printf '\0'; cat "$drawing"; } > "$corpus/stored_drawing/$name.bin"
}

"$program" "$scratch/empty.dxf" --script /dev/null > /dev/null
seed_drawing empty "$scratch/empty.dxf"
for script in small_line off_line_control; do
    "$program" "$scratch/$script.dxf" --script "$corpus/script_reader/$script.scr" > /dev/null
    seed_drawing "$script" "$scratch/$script.dxf"
done
/usr/bin/python3 tests/dxf/ezdxf_make_drawing.py "$scratch/ezdxf.dxf"
seed_drawing ezdxf "$scratch/ezdxf.dxf"
"$program" "$scratch/ezdxf.dxf" --script "$corpus/script_reader/small_line.scr" > /dev/null
seed_drawing ezdxf_designed "$scratch/ezdxf.dxf"
ls -l "$corpus/dxf_reader" "$corpus/stored_drawing"
