"""The workbench's server as plain HTTP requests to this machine: what a request without the
workbench's token, from a foreign name or origin, or with a body that is not an action gets, and
that none of them changes anything; the end of the workbench by QUIT and by a signal."""

import hashlib
import json
import os
import re
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import workbench_harness as harness  # noqa: E402

CLIENT = "http-test"


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


class Safety(unittest.TestCase):
    def test_every_request_the_guard_refuses_changes_nothing(self):
        with harness.Workbench(harness.fresh_folder("safety")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            drawing = digest(workbench.drawing)
            scene = workbench.scene()
            own = "127.0.0.1:%d" % workbench.port
            sag = json.dumps({"action": "line", "text": "Sag"})
            name, value = workbench.cookie.split("=")
            path = "/api/action?client=" + CLIENT
            cases = [
                # what, method, path, body, headers, with the cookie, Host, status
                ("no cookie", "POST", path, sag, {}, False, own, 403),
                ("no cookie, page", "GET", "/", None, {}, False, own, 403),
                ("no cookie, download", "GET", "/api/drawing.dxf", None, {}, False, own, 403),
                ("wrong cookie", "POST", path, sag, {"Cookie": name + "=" + "0" * 64}, False, own, 403),
                ("the token as the cookie", "POST", path, sag, {"Cookie": name + "=" + workbench.token},
                 False, own, 403),
                ("the cookie under another port's name", "POST", path, sag,
                 {"Cookie": name.replace(str(workbench.port), "1") + "=" + value}, False, own, 403),
                ("no secret", "POST", path, sag, {"X-Fennimar-Secret": ""}, True, own, 403),
                ("wrong secret", "POST", path, sag, {"X-Fennimar-Secret": "0" * 64}, True, own, 403),
                ("no secret, scene", "GET", "/api/scene?since=0", None, {"X-Fennimar-Secret": ""},
                 True, own, 403),
                ("no secret, stream", "GET", "/api/events?client=x", None, {"X-Fennimar-Secret": ""},
                 True, own, 403),
                ("wrong token in the address", "GET", "/?token=" + "1" * 64, None, {}, False, own, 403),
                ("foreign Host", "POST", path, sag, {}, True, "fennimar.example:%d" % workbench.port, 403),
                ("foreign Host, page", "GET", "/", None, {}, True, "evil.example", 403),
                ("loopback with another port", "GET", "/", None, {}, True, "127.0.0.1:1", 403),
                ("foreign Origin", "POST", path, sag, {"Origin": "http://evil.example"}, True, own, 403),
                ("oversized body", "POST", path, json.dumps({"action": "line", "text": "x" * 70000}),
                 {"Content-Type": "application/json"}, True, own, 413),
                ("malformed JSON", "POST", path, '{"action": "line", "text": ', {}, True, own, 400),
                ("not an object", "POST", path, '["Sag"]', {}, True, own, 400),
                ("unknown action", "POST", path, json.dumps({"action": "format-disk"}), {}, True, own, 400),
                ("a line of two lines", "POST", path, json.dumps({"action": "line", "text": "Sag\nQUIT"}),
                 {}, True, own, 400),
                ("a point that is no number", "POST", path,
                 json.dumps({"action": "point", "x": "1", "y": 2, "pickBox": 0.1}), {}, True, own, 400),
                ("a page that does not drive", "POST", "/api/action?client=other", sag, {}, True, own, 409),
                ("a page's name that is not one", "POST", "/api/action?client=a%20b", sag, {}, True, own, 400),
                ("a stream for no page", "GET", "/api/events?client=", None, {}, True, own, 400),
            ]
            for what, method, target, body, headers, cookie, host, status in cases:
                with self.subTest(what):
                    got, text = workbench.request(method, target, body=body, headers=headers,
                                                  cookie=cookie, host=host)
                    self.assertEqual(got, status, text)
            # The drawing, its file and the command line are as they were.
            self.assertEqual(digest(workbench.drawing), drawing)
            self.assertEqual(workbench.scene(), scene)
            self.assertEqual(stream.state["prompt"], "Command: ")
            self.assertNotIn("Sag", stream.transcript)
            # The same action with the token and the server's own origin is taken.
            status, _ = harness.post(workbench, CLIENT, {"action": "line", "text": "Sag"},
                                     {"Origin": "http://" + own})
            self.assertEqual(status, 200)
            stream.wait(lambda s: s.state["dialog"] is not None, message="the dialog")
            stream.close()

    def test_the_downloads_are_the_drawing_and_its_picture_as_they_are_now(self):
        with harness.Workbench(harness.fresh_folder("downloads")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            with open(workbench.drawing, encoding="utf-8") as opened:
                drawing = opened.read()
            for path, name, starts in [("/api/drawing.dxf", "demo.dxf", "  0\nSECTION"),
                                       ("/api/drawing.svg", "demo.svg", "<?xml")]:
                with self.subTest(path):
                    status, headers, body = workbench.response("GET", path)
                    self.assertEqual(status, 200, body)
                    self.assertEqual(headers["Content-Disposition"],
                                     'attachment; filename="%s"' % name)
                    self.assertTrue(body.startswith(starts), body[:40])
            # The opened drawing written again: every pole's line is in it.
            _, _, written = workbench.response("GET", "/api/drawing.dxf")
            self.assertEqual(written.count("\nLINE\n"), drawing.count("\nLINE\n"))
            stream.close()

    def test_the_printed_address_sets_the_cookie_and_leaves_the_token_out_of_the_address(self):
        with harness.Workbench(harness.fresh_folder("cookie")) as workbench:
            import http.client
            connection = http.client.HTTPConnection("127.0.0.1", workbench.port, timeout=30)
            connection.request("GET", "/?token=" + workbench.token,
                               headers={"Host": "localhost:%d" % workbench.port})
            response = connection.getresponse()
            response.read()
            self.assertEqual(response.status, 303)
            # The page's secret goes in the fragment, which the browser sends to no server.
            location = response.getheader("Location")
            self.assertRegex(location, r"^/#secret=[0-9a-f]{64}$")
            cookie = response.getheader("Set-Cookie")
            self.assertRegex(cookie, r"^fennimar_%d_[0-9a-f]{8}=[0-9a-f]{64}; " % workbench.port)
            self.assertNotIn(workbench.token, cookie)
            self.assertNotIn(location.split("=")[1], cookie)
            self.assertIn("HttpOnly", cookie)
            self.assertIn("SameSite=Strict", cookie)
            connection.close()


class Ending(unittest.TestCase):
    def design_two_spans(self, workbench, stream):
        harness.design_two_spans(workbench, stream, CLIENT)

    def test_quit_with_unsaved_changes_asks_on_the_page(self):
        folder = harness.fresh_folder("quit")
        transcript = os.path.join(folder, "transcript.txt")
        with harness.Workbench(folder, extra=("--transcript", transcript)) as workbench:
            before = digest(workbench.drawing)
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            self.design_two_spans(workbench, stream)
            harness.post(workbench, CLIENT, {"action": "line", "text": "QUIT"})
            stream.wait_prompt("Save changes to")
            harness.post(workbench, CLIENT, {"action": "line", "text": "Yes"})
            self.assertEqual(workbench.process.wait(timeout=60), 0)
            self.assertNotEqual(digest(workbench.drawing), before)
            folded = stream.transcript
            stream.close()
        # The transcript file has every line the page folded.
        with open(transcript) as written:
            lines = written.read().split("\n")
        progress = [line for line in lines if " at iteration " in line]
        counts = [int(count) for count in re.findall(r"^\[(\d+) progress lines?\]", folded, re.M)]
        self.assertTrue(counts)
        self.assertEqual(len(progress), sum(counts))
        self.assertIn("Command: QUIT", lines)

    def test_a_signal_writes_the_unsaved_drawing_beside_it_and_says_where(self):
        with harness.Workbench(harness.fresh_folder("signal")) as workbench:
            before = digest(workbench.drawing)
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            self.design_two_spans(workbench, stream)
            stream.close()
            workbench.stop(signal.SIGINT)
            recovery = os.path.join(workbench.folder, "demo-recovered.dxf")
            self.assertEqual(digest(workbench.drawing), before)
            self.assertTrue(os.path.exists(recovery))
            self.assertIn(recovery, workbench.stderr)
            self.assertNotEqual(digest(recovery), before)

    def test_a_signal_without_changes_leaves_no_recovery_file(self):
        with harness.Workbench(harness.fresh_folder("signal-unchanged")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            stream.close()
            self.assertEqual(workbench.stop(signal.SIGTERM), 0)
            self.assertFalse(os.path.exists(os.path.join(workbench.folder, "demo-recovered.dxf")))


if __name__ == "__main__":
    unittest.main()
