"""The workbench server's answers under load: the time of the page, the scene and an action (on a
line of three poles designed first) with 60 event streams and 200 connections that send their
requests slowly all open, beside the same with none of them; and a kept-alive connection's
requests after its first (the wait that TCP_NODELAY takes away); and the server's memory before
and after 8 clients at once each send up to 64 MB of 8 KB header lines. The goal under load:
200 ms.

Usage: bench/workbench_load_bench.py [BUILD_DIR] [--repeats N]   (default build/release, 30)
All traffic goes to 127.0.0.1.
"""

import argparse
import http.client
import os
import statistics
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))

import workbench_harness as harness  # noqa: E402
import workbench_load_test as load  # noqa: E402

CLIENT = "load-bench"


def timed(workbench, method, path, body=None, connection=None):
    own = connection is None
    if own:
        connection = http.client.HTTPConnection("127.0.0.1", workbench.port, timeout=30)
    headers = workbench.head()
    if body is not None:
        headers["Content-Type"] = "application/json"
    started = time.perf_counter()
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    response.read()
    elapsed = time.perf_counter() - started
    assert response.status == 200, response.status
    if own:
        connection.close()
    return elapsed


REQUESTS = [
    ("the page", "GET", "/", None),
    ("the scene", "GET", "/api/scene?since=0", None),
    ("an action (Esc)", "POST", "/api/action?client=" + CLIENT, '{"action": "cancel"}'),
]


def medians(workbench, repeats):
    return {what: statistics.median(timed(workbench, method, path, body) for _ in range(repeats))
            for what, method, path, body in REQUESTS}


def memory_mib(pid, key):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(key + ":"):
                return int(line.split()[1]) / 1024
    return float("nan")


def flood(workbench, megabytes):
    """A header block without end, until the server closes the connection."""
    connection = harness.raw_socket(workbench)
    line = b"X-Flood: " + b"a" * 8000 + b"\r\n"
    try:
        connection.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % workbench.port)
        for _ in range(megabytes * 1024 * 1024 // len(line)):
            connection.sendall(line)
    except OSError:
        pass
    connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/release")
    parser.add_argument("--repeats", type=int, default=30)
    arguments = parser.parse_args()
    os.environ["FENNIMAR_BINARY_DIR"] = os.path.abspath(arguments.build)
    os.environ.setdefault("FENNIMAR_SOURCE_DIR", os.path.join(HERE, ".."))

    with harness.Workbench(harness.fresh_folder("load-bench")) as workbench:
        stream = harness.Stream(workbench, CLIENT)
        stream.wait_prompt("Command:")
        harness.design_two_spans(workbench, stream, CLIENT)
        quiet = medians(workbench, arguments.repeats)

        kept = http.client.HTTPConnection("127.0.0.1", workbench.port, timeout=30)
        timed(workbench, "GET", "/workbench.css", connection=kept)
        kept_alive = statistics.median(
            timed(workbench, "POST", "/api/action?client=" + CLIENT, '{"action": "cancel"}', kept)
            for _ in range(arguments.repeats))
        kept.close()

        watching = [harness.Stream(workbench, "watcher-%d" % i) for i in range(load.WATCHING)]
        slow = load.SlowClients(workbench, load.SLOW)
        # Within the slow clients' 5 s: they are all open while this runs.
        loaded = medians(workbench, min(arguments.repeats, 10))
        slow.close()
        for watcher in watching:
            watcher.close()

        resident_before = memory_mib(workbench.process.pid, "VmRSS")
        floods = [threading.Thread(target=flood, args=(workbench, 64)) for _ in range(8)]
        for thread in floods:
            thread.start()
        for thread in floods:
            thread.join()
        resident_after = memory_mib(workbench.process.pid, "VmRSS")
        peak = memory_mib(workbench.process.pid, "VmHWM")
        stream.close()

    print("Workbench server (%s), medians:" % os.path.relpath(arguments.build))
    print("  %-18s %12s %28s" % ("", "quiet", "60 streams, 200 slow clients"))
    for what, _, _, _ in REQUESTS:
        print("  %-18s %9.2f ms %25.2f ms" % (what, 1000 * quiet[what], 1000 * loaded[what]))
    print("  a kept-alive action after the first: %.2f ms" % (1000 * kept_alive))
    print("  resident before 8 header floods %.0f MiB, after %.0f MiB (peak of the run %.0f MiB)"
          % (resident_before, resident_after, peak))


if __name__ == "__main__":
    main()
