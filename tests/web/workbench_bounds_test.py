"""The workbench server's bounds as plain HTTP to this machine, each fault a client may bring:
a head that never ends or has too many headers (431), a client that sends its head or body too
slowly (closed), a refused request whose body would be read as the next request (closed after the
answer), a chunked body over the bound (413), the keep-alive bounds, the bound on streams, a
stream that does not read, and a cookie received by a server on another port."""

import json
import os
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import workbench_harness as harness  # noqa: E402

CLIENT = "bounds-test"
HEAD_DEADLINE = 5  # seconds, as the server has it


def head_text(workbench, method, path, headers=None, cookie=True, secret=True):
    sent = workbench.head(cookie=cookie, secret=secret)
    sent.update(headers or {})
    return ("%s %s HTTP/1.1\r\n" % (method, path) +
            "".join("%s: %s\r\n" % item for item in sent.items()) + "\r\n").encode()


def status_of(answer):
    return int(answer.split(b" ", 2)[1]) if answer else None


def answers_in(received):
    """The status of each answer in what a connection received, one after the other."""
    statuses = []
    while received:
        head, _, rest = received.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        statuses.append(int(lines[0].split(b" ")[1]))
        length = [int(line.split(b":")[1]) for line in lines if line.lower().startswith(b"content-length:")]
        received = rest[length[0] if length else len(rest):]
    return statuses


class Heads(unittest.TestCase):
    def test_a_head_past_its_bounds_gets_431_and_the_connection_closes(self):
        with harness.Workbench(harness.fresh_folder("bounds-heads")) as workbench:
            own = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % workbench.port
            cases = [
                # what, the head's start, what follows it again and again
                ("a header block without end", own, b"X-Flood: " + b"a" * 8000 + b"\r\n"),
                ("too many headers", own, b"X-Many: 1\r\n"),
                ("one endless header line", own + b"X-Long: ", b"b" * 8000),
            ]
            for what, start, again in cases:
                with self.subTest(what):
                    connection = harness.raw_socket(workbench)
                    connection.sendall(start)
                    # At most 4 MB: the server answers long before.
                    try:
                        for _ in range(4 * 1024 * 1024 // len(again)):
                            connection.sendall(again)
                    except (BrokenPipeError, ConnectionResetError):
                        pass
                    received = harness.read_until_closed(connection)
                    connection.close()
                    self.assertIsNotNone(received, "the connection stayed open")
                    self.assertEqual(status_of(received), 431, received[:200])
            # The server goes on answering.
            self.assertEqual(workbench.request("GET", "/")[0], 200)

    def test_a_client_too_slow_with_its_head_or_body_is_closed_without_an_answer(self):
        with harness.Workbench(harness.fresh_folder("bounds-slow")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            action = json.dumps({"action": "line", "text": "Sag"}).encode()
            cases = [
                # what, sent at once, then sent a byte at a time every half second
                ("a head a byte at a time", b"", head_text(workbench, "GET", "/")),
                ("a body a byte at a time",
                 head_text(workbench, "POST", "/api/action?client=" + CLIENT,
                           {"Content-Length": str(len(action)), "Content-Type": "application/json"}),
                 action),
                ("nothing after connecting", b"", b""),
            ]
            # 16 at once, as many as the workers a thread per connection would have.
            connections = []
            for what, start, slowly in cases:
                for _ in range(16):
                    connection = harness.raw_socket(workbench, timeout=3 * HEAD_DEADLINE)
                    connection.sendall(start)
                    connections.append((what, connection, slowly))
            started = time.monotonic()
            closed = {}
            for step in range(4 * HEAD_DEADLINE):
                for what, connection, slowly in connections:
                    if connection in closed or step >= len(slowly):
                        continue
                    try:
                        connection.send(slowly[step:step + 1])
                    except OSError:
                        closed[connection] = step
                time.sleep(0.5)
                # The page answers all the while.
                self.assertEqual(workbench.request("GET", "/api/scene?since=0")[0], 200)
            # Each was still sending, a byte every half second, when the server closed it: the
            # deadline is the whole head's (or body's), not each read's.
            for what, connection, _ in connections:
                with self.subTest(what):
                    connection.settimeout(1)
                    received = harness.read_until_closed(connection)
                    self.assertIsNotNone(received, "still open after %.0f s" % (time.monotonic() - started))
                    self.assertEqual(answers_in(received), [])
                connection.close()
            # No part of the slow action reached the command line.
            self.assertEqual(workbench.request("GET", "/")[0], 200)
            self.assertNotIn("Sag", stream.transcript)
            stream.close()


class Refusals(unittest.TestCase):
    def test_a_refusal_closes_the_connection_so_that_its_body_is_never_a_request(self):
        with harness.Workbench(harness.fresh_folder("bounds-refusal")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            path = "/api/action?client=" + CLIENT
            action = json.dumps({"action": "line", "text": "Sag"}).encode()
            # A request of the page, hidden in the body of one that the guard refuses, and sent
            # after it on the same connection.
            hidden = head_text(workbench, "POST", path, {"Content-Length": str(len(action))}) + action
            cases = [
                ("no cookie", head_text(workbench, "POST", path, {"Content-Length": str(len(hidden))},
                                        cookie=False), 403),
                ("foreign origin",
                 head_text(workbench, "POST", path, {"Content-Length": str(len(hidden)),
                                                      "Origin": "http://evil.example"}), 403),
                ("not an action", head_text(workbench, "POST", path, {"Content-Length": "2"}), 400),
            ]
            for what, refused, status in cases:
                with self.subTest(what):
                    connection = harness.raw_socket(workbench)
                    body = b"{}" if status == 400 else hidden
                    connection.sendall(refused + body + hidden)
                    received = harness.read_until_closed(connection)
                    connection.close()
                    self.assertIsNotNone(received, "the connection stayed open")
                    self.assertEqual(answers_in(received), [status])
            self.assertEqual(workbench.request("GET", "/")[0], 200)
            self.assertNotIn("Sag", stream.transcript)
            stream.close()

    def test_a_chunked_body_over_64_kib_gets_413(self):
        with harness.Workbench(harness.fresh_folder("bounds-chunked")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            path = "/api/action?client=" + CLIENT

            def chunked(body):
                chunks = [body[i:i + 4096] for i in range(0, len(body), 4096)]
                return b"".join(b"%x\r\n%s\r\n" % (len(chunk), chunk) for chunk in chunks) + b"0\r\n\r\n"

            cases = [
                ("over 64 KiB", json.dumps({"action": "line", "text": "x" * 70000}).encode(), [413]),
                ("a small one", json.dumps({"action": "cancel"}).encode(), [200]),
            ]
            for what, body, statuses in cases:
                with self.subTest(what):
                    connection = harness.raw_socket(workbench)
                    connection.sendall(head_text(workbench, "POST", path, {
                        "Transfer-Encoding": "chunked", "Content-Type": "application/json",
                        "Connection": "close"}) + chunked(body))
                    received = harness.read_until_closed(connection)
                    connection.close()
                    self.assertEqual(answers_in(received), statuses)
            stream.close()


    def test_a_client_that_asks_to_continue_is_told_to_only_when_let_in(self):
        with harness.Workbench(harness.fresh_folder("bounds-continue")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            body = json.dumps({"action": "cancel"}).encode()
            cases = [
                # what, with the cookie, the first answer, the last
                ("let in", True, 100, 200),
                ("refused", False, 403, 403),
            ]
            for what, cookie, first, last in cases:
                with self.subTest(what):
                    connection = harness.raw_socket(workbench)
                    connection.sendall(head_text(
                        workbench, "POST", "/api/action?client=" + CLIENT,
                        {"Content-Length": str(len(body)), "Expect": "100-continue",
                         "Connection": "close"}, cookie=cookie))
                    # The body is sent only once the server has answered the head.
                    received = connection.recv(65536)
                    self.assertEqual(status_of(received), first)
                    try:
                        connection.sendall(body)
                    except (BrokenPipeError, ConnectionResetError):
                        pass
                    received += harness.read_until_closed(connection) or b""
                    connection.close()
                    statuses = answers_in(received.split(b"\r\n\r\n", 1)[1] if first == 100 else received)
                    self.assertEqual(statuses[-1], last)
            stream.close()


class KeepAlive(unittest.TestCase):
    def test_a_kept_alive_connection_closes_after_100_requests_or_when_idle(self):
        with harness.Workbench(harness.fresh_folder("bounds-keep-alive")) as workbench:
            connection = harness.raw_socket(workbench)
            connection.sendall(head_text(workbench, "GET", "/workbench.css") * 101)
            received = harness.read_until_closed(connection, limit=1 << 24)
            connection.close()
            self.assertEqual(answers_in(received), [200] * 100)
            self.assertIn(b"Connection: close", received.split(b"HTTP/1.1 ")[-1])

            idle = harness.raw_socket(workbench, timeout=3 * HEAD_DEADLINE)
            idle.sendall(head_text(workbench, "GET", "/workbench.css"))
            received = harness.read_until_closed(idle)
            idle.close()
            self.assertIsNotNone(received, "the idle connection stayed open")
            self.assertEqual(answers_in(received), [200])


class Streams(unittest.TestCase):
    def test_past_64_streams_a_watching_page_is_refused_and_the_driving_page_gets_room(self):
        with harness.Workbench(harness.fresh_folder("bounds-streams")) as workbench:
            driving = harness.Stream(workbench, CLIENT)
            driving.wait_prompt("Command:")
            watching = [harness.Stream(workbench, "watcher-%d" % i) for i in range(63)]
            oldest = watching[0]
            oldest.wait(lambda s: True, message="the oldest watcher's state")

            status, text = workbench.request("GET", "/api/events?client=one-too-many")
            self.assertEqual(status, 503)
            self.assertIn("Too many pages", json.loads(text)["error"])

            # The driving page reloads: its new stream is let in, the oldest watcher's ends.
            again = harness.Stream(workbench, CLIENT)
            again.wait_prompt("Command:")
            self.assertTrue(again.state["driving"])
            while True:
                name, data = oldest.next_event()
                self.assertIsNotNone(name, "the oldest watcher's stream closed without its end")
                if name == "end":
                    break
            self.assertIn("make room", data["reason"])
            self.assertEqual(oldest.next_event(), (None, None))
            # The driving page's first stream, the oldest of all, is still open.
            harness.post(workbench, CLIENT, {"action": "line", "text": "Still-there"})
            driving.wait(lambda s: "Still-there" in s.transcript, message="the driving page's news")
            for stream in [driving, again] + watching:
                stream.close()

    def test_a_stream_that_does_not_read_is_ended_and_the_workbench_goes_on(self):
        with harness.Workbench(harness.fresh_folder("bounds-not-reading")) as workbench:
            driving = harness.Stream(workbench, CLIENT)
            driving.wait_prompt("Command:")
            # A watching page that reads nothing, with as small a window as the system allows.
            stuck = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            stuck.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            stuck.settimeout(30)
            stuck.connect(("127.0.0.1", workbench.port))
            stuck.sendall(head_text(workbench, "GET", "/api/events?client=stuck"))
            # News far past what the stream's queue and the sockets hold: long unknown commands.
            # The driving page reads all the while.
            for i in range(150):
                command = "N%d" % i + "o" * 4000
                harness.post(workbench, CLIENT, {"action": "line", "text": command})
                driving.wait(lambda s, c=command: c in s.transcript, message="the command taken")
            self.assertEqual(workbench.request("GET", "/")[0], 200)
            received = harness.read_until_closed(stuck, limit=1 << 26)
            stuck.close()
            self.assertIsNotNone(received, "the stream that does not read stayed open")
            last = received.rstrip(b"\n").split(b"\n\n")[-1].decode("utf-8", "replace")
            self.assertTrue(last.startswith("event: end\ndata: "), last[:200])
            self.assertIn("too slowly", json.loads(last.split("data: ", 1)[1])["reason"])
            driving.close()


class Cookies(unittest.TestCase):
    def test_a_server_on_another_port_that_receives_the_cookie_cannot_use_it(self):
        with harness.Workbench(harness.fresh_folder("bounds-cookie-a")) as first, \
                harness.Workbench(harness.fresh_folder("bounds-cookie-b")) as second:
            # A browser sends the cookies of 127.0.0.1 to every port: the second server gets the
            # first's beside its own, and may send it on to the first.
            both = first.cookie + "; " + second.cookie
            cases = [
                # what, to which, path, headers, status
                ("the first's cookie does not open the second", second, "/",
                 {"Cookie": first.cookie}, 403),
                ("both cookies open only the second's own page", second, "/", {"Cookie": both}, 200),
                ("the first's cookie, sent on, gives its page's files alone", first, "/",
                 {"Cookie": both}, 200),
                ("but not its drawing", first, "/api/drawing.dxf", {"Cookie": both}, 403),
                ("nor its scene", first, "/api/scene?since=0", {"Cookie": both}, 403),
                ("nor its stream", first, "/api/events?client=thief", {"Cookie": both}, 403),
                ("nor with the second's secret", first, "/api/scene?since=0",
                 {"Cookie": both, "X-Fennimar-Secret": second.secret}, 403),
            ]
            for what, server, path, headers, status in cases:
                with self.subTest(what):
                    got, _ = server.request("GET", path, headers=headers, cookie=False, secret=False)
                    self.assertEqual(got, status)


if __name__ == "__main__":
    unittest.main()
