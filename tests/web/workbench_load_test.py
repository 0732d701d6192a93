"""The workbench under load, as plain HTTP to this machine: with 60 pages watching and 200 clients
sending their requests slowly, the page, the scene and an action still answer, and the drawing
designed before saves and reads back whole. The times are the benchmark's
(bench/workbench_load_bench.py); this asserts only that each answers."""

import http.client
import os
import sys
import threading
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import workbench_harness as harness  # noqa: E402

CLIENT = "load-test"
WATCHING = 60
SLOW = 200


class SlowClients:
    """Connections that send the start of a request's head and then a byte every half second,
    until the server closes them or close() is called."""

    def __init__(self, workbench, count):
        self.sockets = []
        for _ in range(count):
            connection = harness.raw_socket(workbench)
            connection.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Slow: " % workbench.port)
            self.sockets.append(connection)
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.dribble, daemon=True)
        self.thread.start()

    def dribble(self):
        while not self.stopped.wait(0.5):
            for connection in self.sockets:
                try:
                    connection.send(b"x")
                except OSError:
                    pass

    def close(self):
        self.stopped.set()
        self.thread.join()
        for connection in self.sockets:
            connection.close()


def answers(workbench, method, path, body=None):
    connection = http.client.HTTPConnection("127.0.0.1", workbench.port, timeout=30)
    headers = workbench.head()
    if body is not None:
        headers["Content-Type"] = "application/json"
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    response.read()
    connection.close()
    return response.status


def entities(scene):
    return sorted(scene["entities"], key=lambda entity: entity["h"])


class Load(unittest.TestCase):
    def test_open_streams_and_slow_clients_do_not_shut_out_the_page(self):
        folder = harness.fresh_folder("load")
        with harness.Workbench(folder) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            harness.design_two_spans(workbench, stream, CLIENT)
            designed = workbench.scene()
            _, _, written = workbench.response("GET", "/api/drawing.dxf")

            watching = [harness.Stream(workbench, "watcher-%d" % i) for i in range(WATCHING)]
            slow = SlowClients(workbench, SLOW)
            try:
                for what, method, path, body in [
                        ("the page", "GET", "/", None),
                        ("the scene", "GET", "/api/scene?since=0", None),
                        ("an action", "POST", "/api/action?client=" + CLIENT, '{"action": "cancel"}')]:
                    with self.subTest(what):
                        self.assertEqual(answers(workbench, method, path, body), 200)
            finally:
                slow.close()
                for watcher in watching:
                    watcher.close()

            harness.post(workbench, CLIENT, {"action": "line", "text": "SAVE"})
            stream.wait(lambda s: "Command: SAVE" in s.transcript and
                        s.state["prompt"].startswith("Command:"), message="the drawing saved")
            stream.close()
        with open(workbench.drawing, encoding="utf-8") as saved:
            self.assertEqual(saved.read(), written)
        # Read back by the program: the same entities, each as it was.
        with harness.Workbench(folder, example=None) as reopened:
            self.assertEqual(entities(reopened.scene()), entities(designed))


if __name__ == "__main__":
    unittest.main()
