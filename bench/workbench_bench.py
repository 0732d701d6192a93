"""The workbench's speed and memory, in headless Chromium from Debian:

  - a drawing of 10,000 cables (one Sag on the benchmarks' line, made by the program first)
    opened in the page: the time from asking for the page to its first full picture, and the time
    of a redraw after a pan and after a zoom;
  - a Sag of 100 spans: from its last click to the cables shown on the page;
  - the memory of the server (peak resident set of `fennimar serve` with the page open) beside
    the program's today on the same drawing (opened by a script that saves nothing and ends).

Usage: bench/workbench_bench.py [BUILD_DIR] [--cables N]   (default build/release, 10000)
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))


def peak_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def make_line(bin_dir, spans, folder):
    script = os.path.join(folder, "line%d.scr" % spans)
    with open(script, "w") as out:
        subprocess.run([os.path.join(bin_dir, "write_line_script"), str(spans)], stdout=out, check=True)
    return script


def last_draw(driver):
    return driver.execute_script("return document.getElementById('view').lastDrawMs()")


def drawn(driver):
    return driver.execute_script("return document.getElementById('view').drawnVersion()")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build", "release"))
    parser.add_argument("--cables", type=int, default=10000)
    arguments = parser.parse_args()
    os.environ["FENNIMAR_BINARY_DIR"] = os.path.abspath(arguments.build)
    os.environ.setdefault("FENNIMAR_SOURCE_DIR", os.path.join(HERE, ".."))
    import workbench_harness as harness
    bin_dir = os.path.join(arguments.build, "bin")
    folder = tempfile.mkdtemp(prefix="fennimar-workbench-bench-")
    try:
        measure(arguments, harness, bin_dir, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def measure(arguments, harness, bin_dir, folder):
    # The drawing of many cables, made by the program as a user makes it.
    big = os.path.join(folder, "big.dxf")
    subprocess.run([harness.program(), "--script", make_line(bin_dir, arguments.cables, folder),
                    "--output", big], stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(folder, "quit.scr"), "w") as quit_script:
        quit_script.write("QUIT\n")
    timing = os.path.join(folder, "time.txt")
    subprocess.run(["/usr/bin/time", "-v", "-o", timing, harness.program(), big, "--script",
                    os.path.join(folder, "quit.scr")], stdout=subprocess.DEVNULL, check=True)
    with open(timing) as report:
        program_peak = next(int(line.split(": ")[1]) for line in report
                            if "Maximum resident set size" in line) / 1024

    with harness.Workbench(folder, drawing="big.dxf", example=None) as workbench:
        driver = harness.chromium(1400, 900)
        try:
            started = time.monotonic()
            driver.get(workbench.address)
            version = workbench.scene()["version"]
            harness.wait_until(lambda: drawn(driver) >= version, timeout=300, step=0.01,
                               message="the first full picture")
            first_picture = time.monotonic() - started
            redraws = {"pan": [], "zoom": []}
            canvas = driver.find_element("id", "view")
            for _ in range(10):
                ActionChains(driver).move_to_element(canvas).click_and_hold().move_by_offset(40, 12)\
                    .release().perform()
                time.sleep(0.2)
                redraws["pan"].append(last_draw(driver))
                driver.execute_script(
                    "arguments[0].dispatchEvent(new WheelEvent('wheel', {deltaY: -60, clientX: 500,"
                    " clientY: 300, bubbles: true, cancelable: true}));", canvas)
                time.sleep(0.2)
                redraws["zoom"].append(last_draw(driver))
            server_peak = peak_mib(workbench.process.pid)
        finally:
            harness.quit_chromium(driver)

    # A Sag of 100 spans on a new drawing: every input but the last sent as the page's own,
    # the last from the page, timed there until the page has drawn the cables.
    with harness.Workbench(folder, drawing="hundred.dxf", example=None) as workbench:
        driver = harness.chromium(1400, 900)
        try:
            from page_driver import Page
            page = Page(driver, workbench.address)
            client = driver.execute_script("return sessionStorage.getItem('fennimar-page')")
            with open(make_line(bin_dir, 100, folder)) as script:
                lines = [line.rstrip("\n") for line in script if not line.startswith(";")]
            stream = harness.Stream(workbench, "bench-watcher")
            for line in lines[:-1]:
                if line == "OK":
                    stream.wait(lambda s: s.state["dialog"] is not None, message="the dialog")
                    harness.post(workbench, client, {"action": "dialog", "op": "press", "id": 1})
                    stream.wait(lambda s: s.state["dialog"] is None, message="the dialog closed")
                    continue
                stream.wait(lambda s: s.state["request"]["kind"] != "none", message="a request")
                written = len(stream.transcript)
                harness.post(workbench, client, {"action": "line", "text": line})
                # Taken once the command line has written it after its prompt.
                stream.wait(lambda s: len(s.transcript) > written, message="the line taken")
            stream.wait(lambda s: s.state["request"]["kind"] == "point", message="the last pick")
            x, y = (float(v) for v in lines[-1].split(","))
            base = workbench.scene()["version"]
            milliseconds = driver.execute_async_script("""
                const [x, y, client, base, done] = arguments;
                const view = document.getElementById('view');
                const started = performance.now();
                fetch(`/api/action?client=${client}`, {method: 'POST', headers: {'Content-Type': 'application/json',
                      'X-Fennimar-Secret': sessionStorage.getItem('fennimar-secret')},
                      body: JSON.stringify({action: 'point', x, y, pickBox: 0.01})});
                const poll = () => {
                  if (view.drawnVersion() > base && document.getElementById('prompt').textContent.startsWith('Command:'))
                    done(performance.now() - started);
                  else setTimeout(poll, 5);
                };
                poll();""", x, y, client, base)
            cables_shown = sum(1 for e in workbench.scene()["entities"] for p in e["p"] if len(p[2]) > 40)
            stream.close()
            assert page.prompt().startswith("Command:")
        finally:
            harness.quit_chromium(driver)

    print("Workbench, %d cables (%s):" % (arguments.cables, os.path.relpath(bin_dir)))
    print("  first full picture in the page   %8.2f s" % first_picture)
    for kind, times in redraws.items():
        print("  redraw after %-4s (median of 10) %8.1f ms  (max %.1f ms)"
              % (kind, statistics.median(times), max(times)))
    print("  server peak memory               %8.1f MiB" % server_peak)
    print("  program today, same drawing      %8.1f MiB" % program_peak)
    print("Sag of 100 spans: last click to the %d cables shown %8.1f ms" % (cables_shown, milliseconds))


if __name__ == "__main__":
    main()
