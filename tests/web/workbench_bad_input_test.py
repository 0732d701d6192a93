"""The workbench's page face with absurd input, as plain HTTP requests to this machine: points
far out, astronomical spans, equal points, the smallest double and a number beyond the reals,
clicked or typed, each end with a message and leave the drawing as it was; and a signal at any
prompt, QUIT's question included, keeps the unsaved drawing in a recovery file."""

import hashlib
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import workbench_harness as harness  # noqa: E402

CLIENT = "bad-input-test"


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def point(x, y):
    return {"action": "point", "x": x, "y": y, "pickBox": 0.05}


def line(text):
    return {"action": "line", "text": text}


def send(workbench, stream, action):
    """Sends an action at the request asked now and waits until the command line shows it."""
    stream.wait(lambda s: s.state["request"]["kind"] != "none", message="a request")
    before = stream.transcript
    status, text = harness.post(workbench, CLIENT, action)
    assert status == 200, (status, text)
    stream.wait(lambda s: s.transcript != before, message="the answer to %r" % (action,))


def wait_for_end(stream, message, since=0):
    """Waits until the command ended with the message (after the since-th character of the
    transcript) and the command line asks again."""
    stream.wait(lambda s: message in s.transcript[since:] and s.state["prompt"].startswith("Command:"),
                timeout=120, message=message)


def start_sag(workbench, stream):
    harness.post(workbench, CLIENT, line("Sag"))
    stream.wait(lambda s: s.state["dialog"] is not None, message="the dialog")
    harness.post(workbench, CLIENT, {"action": "dialog", "op": "press", "id": 1})
    stream.wait(lambda s: s.state["request"]["kind"] == "point", message="a point request")


class AbsurdInput(unittest.TestCase):
    def test_each_absurd_pick_ends_sag_with_a_message_and_changes_nothing(self):
        cases = [
            # what, the picks after the dialog, the message the page shows
            ("a clicked control point at 1e308", [point(0, 0), line("X"), point(0, 0), point(1e308, 0)],
             "Sag ended: the control span's spanLength is not a finite number"),
            ("a typed control span of 1e15 ft", [point(0, 0), line("X"), point(0, 0), line("5e12,0")],
             "Sag ended: the control span's leftArcLength is not a finite number"),
            ("a pole at 1e308", [point(0, 0), point(1, 0), line("1e308,0"), line("X"), point(0, 0),
                                 point(1, 0)],
             "Sag ended: the spanLength of the span from poleline attachment point 2 to 3"),
            ("two equal poles", [point(1, 1), point(1, 1), line("X"), point(1, 1), point(2, 1)],
             "Sag ended: two neighbouring poleline attachment points have the same x"),
            ("a span of the smallest double", [point(0, 0), line("X"), point(0, 0), line("5e-324,0")],
             "Sag ended: the two control span attachment points have the same x"),
            # Esc at the line's next point ends the line, Esc at the control span the command.
            ("a number beyond the reals",
             [point(0, 0), line("1e999,0"), {"action": "cancel"}, {"action": "cancel"}],
             "Point or option keyword required."),
        ]
        with harness.Workbench(harness.fresh_folder("absurd")) as workbench:
            stream = harness.Stream(workbench, CLIENT)
            stream.wait_prompt("Command:")
            drawing = digest(workbench.drawing)
            scene = workbench.scene()
            for what, picks, message in cases:
                with self.subTest(what):
                    since = len(stream.transcript)
                    start_sag(workbench, stream)
                    for action in picks:
                        send(workbench, stream, action)
                    wait_for_end(stream, message, since)
                    self.assertEqual(workbench.scene()["entities"], scene["entities"])
            # A click whose number the JSON reader overflows is refused before the command line.
            start_sag(workbench, stream)
            status, text = workbench.request(
                "POST", "/api/action?client=" + CLIENT,
                body='{"action": "point", "x": 1e999, "y": 0, "pickBox": 0.05}',
                headers={"Content-Type": "application/json"})
            self.assertEqual(status, 400, text)
            self.assertTrue(stream.state["prompt"].startswith("Pick leftmost poleline"))
            send(workbench, stream, {"action": "cancel"})
            wait_for_end(stream, "Sag cancelled at the leftmost poleline attachment point")
            self.assertEqual(workbench.scene()["entities"], scene["entities"])
            # Nothing changed: QUIT ends at once, and the file is as it was.
            harness.post(workbench, CLIENT, line("QUIT"))
            stream.close()
            self.assertEqual(workbench.stop(), 0)
            self.assertEqual(digest(workbench.drawing), drawing)
            self.assertFalse(os.path.exists(os.path.join(workbench.folder, "demo-recovered.dxf")))


class Signals(unittest.TestCase):
    def design_one_span(self, workbench, stream):
        start_sag(workbench, stream)
        for action in [point(0.0, 2.25), point(2.3, 3.25), line("X"), point(0.0, 2.25),
                       point(2.3, 3.25)]:
            send(workbench, stream, action)
        stream.wait_prompt("Command:", timeout=120)

    def test_a_signal_at_any_prompt_keeps_the_unsaved_drawing_and_says_where(self):
        cases = [
            # what, the signal, whether QUIT asks first
            ("SIGTERM while QUIT asks", signal.SIGTERM, True),
            ("SIGINT while QUIT asks", signal.SIGINT, True),
            ("SIGHUP at the command prompt", signal.SIGHUP, False),
        ]
        for what, sig, quit_first in cases:
            with self.subTest(what), harness.Workbench(harness.fresh_folder("signal-" + sig.name)) as workbench:
                before = digest(workbench.drawing)
                stream = harness.Stream(workbench, CLIENT)
                stream.wait_prompt("Command:")
                self.design_one_span(workbench, stream)
                if quit_first:
                    harness.post(workbench, CLIENT, line("QUIT"))
                    stream.wait_prompt("Save changes to")
                stream.close()
                self.assertEqual(workbench.stop(sig), 1)
                recovery = os.path.join(workbench.folder, "demo-recovered.dxf")
                self.assertTrue(os.path.exists(recovery))
                self.assertIn("stopped by %s with unsaved changes; the drawing was written to %s."
                              % (sig.name, recovery), workbench.stderr)
                self.assertEqual(digest(workbench.drawing), before)
                self.assertNotEqual(digest(recovery), before)


if __name__ == "__main__":
    unittest.main()
