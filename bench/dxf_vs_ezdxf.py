#!/usr/bin/python3
"""Opening and saving the same drawings with our host and with ezdxf, in one run.

    bench/dxf_vs_ezdxf.py [--bin BUILD/bin] [--cables 1000,10000] [--repeats N] [--keep DIR]

For each size the fennimar program draws a pole line of that many spans with the Sag command
(bench/write_line_script's script: every cable with its span data and sag-table rows, the
control cable with its links, the control span's sag table) and saves it. That file is then
opened and saved by our host (bench/dxf_file_timing: the open, and the save as the program
does it, written beside the target, synced and renamed) and by ezdxf (ezdxf.readfile and
Drawing.saveas, which does not sync), each the best of N repeats. The ratios are ezdxf's time
over ours; "write" and "read" are our writer and reader on the text in memory, without the
file and the sync.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import ezdxf


def ours(bin_dir, path, repeats):
    output = subprocess.run([os.path.join(bin_dir, "dxf_file_timing"), path, str(repeats)],
                            check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in output.splitlines():
        name, value = line.split()
        figures[name] = float(value)
    return figures


def theirs(path, repeats):
    best_read = best_write = float("inf")
    saved = path + ".ezdxf.dxf"
    for _ in range(repeats):
        start = time.perf_counter()
        document = ezdxf.readfile(path)
        best_read = min(best_read, time.perf_counter() - start)
        start = time.perf_counter()
        document.saveas(saved)
        best_write = min(best_write, time.perf_counter() - start)
        cables = len(document.modelspace().query("LWPOLYLINE"))
    os.remove(saved)
    return best_read, best_write, cables


def draw_line(bin_dir, folder, cables):
    script = os.path.join(folder, f"line{cables}.scr")
    drawing = os.path.join(folder, f"cables{cables}.dxf")
    with open(script, "w") as out:
        subprocess.run([os.path.join(bin_dir, "write_line_script"), str(cables)], check=True,
                       stdout=out)
    subprocess.run([os.path.join(bin_dir, "fennimar"), "--script", script, "--output", drawing],
                   check=True, stdout=subprocess.DEVNULL)
    return drawing


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default=os.path.join(here, "..", "build", "perf", "bin"),
                        help="the folder of the Release build's programs")
    parser.add_argument("--cables", default="1000,10000")
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--keep", help="draw the files here and keep them")
    arguments = parser.parse_args()

    folder = arguments.keep or tempfile.mkdtemp(prefix="fennimar-dxf-")
    os.makedirs(folder, exist_ok=True)
    print(f"ezdxf {ezdxf.__version__}; best of {arguments.repeats}; seconds per 1,000 cables")
    print(f"{'cables':>7} {'MB':>6} | {'open':>7} {'save':>7} {'read':>7} {'write':>7} |"
          f" {'ezdxf open':>10} {'ezdxf save':>10} | {'open x':>6} {'save x':>6}"
          f" {'read x':>6} {'write x':>7}")
    for cables in (int(count) for count in arguments.cables.split(",")):
        drawing = draw_line(arguments.bin, folder, cables)
        mine = ours(arguments.bin, drawing, arguments.repeats)
        their_open, their_save, their_cables = theirs(drawing, arguments.repeats)
        if mine["cables"] != cables or their_cables != cables:
            sys.exit(f"expected {cables} cables, read {mine['cables']:.0f} and {their_cables}")
        per = 1000.0 / cables
        megabytes = os.path.getsize(drawing) / 1e6
        print(f"{cables:>7} {megabytes:>6.1f} | {mine['open'] * per:>7.4f} {mine['save'] * per:>7.4f}"
              f" {mine['read'] * per:>7.4f} {mine['write'] * per:>7.4f} |"
              f" {their_open * per:>10.4f} {their_save * per:>10.4f} |"
              f" {their_open / mine['open']:>6.1f} {their_save / mine['save']:>6.1f}"
              f" {their_open / mine['read']:>6.1f} {their_save / mine['write']:>7.1f}")
        sys.stdout.flush()
        if not arguments.keep:
            os.remove(drawing)
    if not arguments.keep:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    main()
