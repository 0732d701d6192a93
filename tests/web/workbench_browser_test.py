"""The workbench in a real browser: headless Chromium from Debian driving the program's page with
real pointer events and keys, as a line designer would.

Run by CTest, one test class per CTest test (see CMakeLists.txt)."""

import os
import re
import shutil
import subprocess
import sys
import unittest

import ezdxf
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(__file__))
import workbench_harness as harness  # noqa: E402
from page_driver import Page  # noqa: E402

# The demo line's attachment points (examples/demo.scr): the tops of the poles of
# examples/demo-poles.dxf.
POLES = [(0.0, 2.25), (2.3, 3.25), (3.8, 2.75), (6.1, 4.0), (7.6, 3.5), (9.1, 3.0)]
CONTROL_SPAN = [POLES[2], POLES[3]]
SNAP_OFFSET = 3  # pixels off a pole's top, within the pick box
# A point answering the prompt for the next attachment point, as the history echoes it.
ANSWERED_NEXT_POINT = re.compile(r"attachment point\(eXit\): ([-+0-9.eE]+),([-+0-9.eE]+)")


def cables(scene):
    """The cables of the scene (polylines of many points: the demo's ground has eight), each as
    its handle and its points."""
    found = []
    for entity in scene["entities"]:
        for _colour, _closed, xy in entity["p"]:
            if len(xy) > 40:
                found.append((entity["h"], list(zip(xy[0::2], xy[1::2]))))
    return found


def cable_from(scene, start):
    """A point on the cable that starts at `start`, half-way along its vertices."""
    for handle, points in cables(scene):
        if abs(points[0][0] - start[0]) < 1e-9 and abs(points[0][1] - start[1]) < 1e-9:
            return handle, points[len(points) // 2]
    raise AssertionError("no cable starts at %r" % (start,))


def records(path):
    """Every xrecord stored with the entities of model space, in their order, and the texts."""
    doc = ezdxf.readfile(path)
    stored, texts = [], []
    for entity in doc.modelspace():
        if entity.dxftype() == "TEXT":
            texts.append((entity.dxf.text, round(entity.dxf.insert.x, 9), round(entity.dxf.insert.y, 9)))
        if not entity.has_extension_dict:
            continue
        xdict = entity.get_extension_dict()
        for name in sorted(xdict.keys()):
            stored.append((entity.dxftype(), name, [(tag.code, tag.value) for tag in xdict[name].tags]))
    return stored, texts


STATUS_LINE = re.compile(r"^\[(\d+) progress lines?\] (.*)$")


def status_lines(text):
    """Each status line of a folded transcript as its count and latest line, with the line after
    it."""
    lines = text.split("\n")
    return [(STATUS_LINE.match(line).groups(), after)
            for line, after in zip(lines, lines[1:] + [""]) if STATUS_LINE.match(line)]


class BrowserTest(unittest.TestCase):
    folder_name = "browser"

    def setUp(self):
        self.folder = harness.fresh_folder(self.folder_name + "-" + self._testMethodName)
        self.workbench = harness.Workbench(self.folder)
        self.driver = harness.chromium()
        self.page = Page(self.driver, self.workbench.address)

    def tearDown(self):
        harness.quit_chromium(self.driver)
        self.workbench.stop()

    def open_dialog_and_accept(self, tension="2000"):
        page = self.page
        page.command("Sag")
        page.wait_dialog()
        page.type_into("cableTension", tension)
        page.keys(Keys.ENTER)
        page.wait_dialog(open_=False)
        page.wait_prompt("Pick leftmost poleline attachment point")

    def pick_line(self, poles):
        for x, y in poles:
            self.page.wait_prompt("Pick")
            self.page.click_point(x, y, SNAP_OFFSET, -SNAP_OFFSET)


class DesignByClicking(BrowserTest):
    def test_the_demo_line_designed_by_clicking_equals_the_scripted_demo(self):
        page = self.page
        self.open_dialog_and_accept()
        self.pick_line(POLES)
        page.wait_prompt("Pick next poleline attachment point")
        page.type_line("X")
        page.wait_prompt("Pick leftmost control span attachment point")
        self.pick_line(CONTROL_SPAN)
        page.wait_prompt("Command:", timeout=120)
        self.assertEqual(len(cables(self.workbench.scene())), 5)

        # Poleload and Sagtable by clicking on the first cable's curve between its ends.
        for command in ("Poleload", "Sagtable"):
            page.command(command)
            page.wait_request("entity")
            _, point = cable_from(self.workbench.scene(), POLES[0])
            page.click_point(*point)
            page.wait_prompt("Command:", timeout=120)
        self.assertNotIn("Nothing found.", page.history())

        # SpanData shows the tension entered, in boxes the framework made read-only: typing
        # into one gets the framework's message and changes nothing. Esc closes it.
        page.command("SpanData")
        page.wait_request("entity")
        handle, point = cable_from(self.workbench.scene(), POLES[0])
        page.click_point(*point)
        page.wait_dialog()
        tension = page.box("cableTension")
        self.assertEqual(tension.get_attribute("value"), "2000")
        self.assertEqual(tension.get_attribute("aria-readonly"), "true")
        tension.click()
        tension.send_keys("5")
        _, text = page.wait_popup()
        self.assertEqual(text, "Maximum Tension is read-only: its value cannot be changed here.")
        page.keys(Keys.ENTER)
        harness.wait_until(lambda: page.popup() is None, message="the message to close")
        self.assertEqual(page.box("cableTension").get_attribute("value"), "2000")
        page.keys(Keys.ESCAPE)
        page.wait_dialog(open_=False)
        page.wait_prompt("Command:")

        page.driver.find_element("id", "zoom-extents").click()
        page.pause(0.5)
        self.driver.save_screenshot(os.path.join(self.folder, "workbench.png"))

        page.command("SAVE")
        page.wait_history("Saved ")

        scripted = os.path.join(self.folder, "scripted.dxf")
        shutil.copy(os.path.join(harness.source_dir(), "examples", "demo-poles.dxf"),
                    os.path.join(self.folder, "poles.dxf"))
        folded = subprocess.run([harness.program(), "poles.dxf", "--script",
                                 os.path.join(harness.source_dir(), "examples", "demo.scr"),
                                 "--output", scripted, "--fold-progress"], cwd=self.folder,
                                check=True, stdout=subprocess.PIPE, text=True, timeout=300)
        clicked_records, clicked_texts = records(self.workbench.drawing)
        scripted_records, scripted_texts = records(scripted)
        self.assertTrue(clicked_records)
        self.assertEqual(clicked_records, scripted_records)
        self.assertEqual(clicked_texts, scripted_texts)

        # The history shows each run of the design's progress lines as one status line with its
        # count and latest line, as a folded script run does, and the prompts after it.
        shown = status_lines(page.history())
        self.assertTrue(shown)
        self.assertTrue(any(int(count) > 1 for (count, _latest), _after in shown))
        self.assertEqual(shown, status_lines(folded.stdout))
        self.assertNotIn("\nAttach point trial height difference", page.history())


class Snap(BrowserTest):
    def test_a_click_near_a_vertex_answers_the_vertex_and_with_snap_off_the_raw_point(self):
        page = self.page
        self.open_dialog_and_accept()
        page.click_point(*POLES[0], SNAP_OFFSET, SNAP_OFFSET)
        page.wait_history("attachment point: 0,2.25")
        page.keys(Keys.F3)
        self.assertFalse(page.script("return document.getElementById('snap-toggle').checked"))
        page.wait_prompt("Pick next poleline attachment point")
        page.click_point(*POLES[1], SNAP_OFFSET, SNAP_OFFSET)
        # The history may change first by the prompt alone, then by the point that answers it.
        answered = harness.wait_until(lambda: ANSWERED_NEXT_POINT.findall(page.history()),
                                      message="the second point's answer")
        x, y = (float(v) for v in answered[-1])
        self.assertNotEqual((x, y), POLES[1])
        scale = page.script("const v = document.getElementById('view');"
                            "const a = v.toScreen(0, 0), b = v.toScreen(1, 0); return b[0] - a[0];")
        self.assertLessEqual(abs(x - POLES[1][0]), (SNAP_OFFSET + 1) / scale)
        self.assertLessEqual(abs(y - POLES[1][1]), (SNAP_OFFSET + 1) / scale)
        page.type_line("")
        page.keys(Keys.ESCAPE)


class SnapOnProfile(unittest.TestCase):
    """The example survey's profile with its line designed, checked for clearance and charted:
    a click beside a pole's attachment point, nearer a cable's vertex than the pole's point, takes
    the pole's point."""

    def setUp(self):
        self.folder = harness.fresh_folder("browser-snap-on-profile-" + self._testMethodName)
        examples = os.path.join(harness.source_dir(), "examples")
        subprocess.run([harness.program(), "profile", os.path.join(examples, "survey.csv"),
                        "--output", "profile.dxf"], cwd=self.folder, check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        subprocess.run([harness.program(), "profile.dxf", "--script", os.path.join(examples, "survey-to-crew.scr"),
                        "--output", "line.dxf"], cwd=self.folder, check=True, stdout=subprocess.DEVNULL,
                       timeout=300)
        self.workbench = harness.Workbench(self.folder, drawing="line.dxf", example=None, by_name=True)
        self.driver = harness.chromium()
        self.page = Page(self.driver, self.workbench.address)

    def tearDown(self):
        harness.quit_chromium(self.driver)
        self.workbench.stop()

    def test_a_click_nearer_a_cables_vertex_takes_the_poles_point(self):
        page = self.page
        pole = (2.8, 43.895)  # P3, as the profile mode lists it
        vertex = min((point for _handle, points in cables(self.workbench.scene())
                      for point in points[1:-1]),
                     key=lambda p: max(abs(p[0] - pole[0]), abs(p[1] - pole[1])))
        # The view at a zoom where that vertex lies 4 pixels (as the pick box measures) from the
        # pole, the pole on a whole pixel; kept by the page over the reload.
        width, height = page.script("const v = document.getElementById('view');"
                                    "return [v.clientWidth, v.clientHeight];")
        scale = 4 / max(abs(vertex[0] - pole[0]), abs(vertex[1] - pole[1]))
        page.script("sessionStorage.setItem('fennimar-view', JSON.stringify(arguments[0]))",
                    {"scale": scale, "left": pole[0] - (width // 2) / scale,
                     "top": pole[1] + (height // 2) / scale})
        self.driver.refresh()
        page.wait_prompt("Command:")
        page.command("Sag")
        page.wait_dialog()
        page.keys(Keys.ENTER)
        page.wait_dialog(open_=False)
        page.wait_prompt("Pick leftmost poleline attachment point")

        # Three quarters of the way to the vertex: 1 pixel from it, 3 from the pole.
        px, py = page.screen_of(*pole)
        vx, vy = page.screen_of(*vertex)
        self.assertAlmostEqual(max(abs(vx - px), abs(vy - py)), 4, places=6)
        dx, dy = 0.75 * (vx - px), 0.75 * (vy - py)
        canvas = self.driver.find_element("id", "view")
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, round(px + dx - canvas.size["width"] / 2),
            round(py + dy - canvas.size["height"] / 2)).perform()
        harness.wait_until(lambda: "snap: point" in page.driver.find_element("id", "cursor-position").text,
                           message="the readout to say the snap takes a point")
        page.click_point(*pole, dx, dy)
        # The pole's point, echoed as the figure a user types.
        harness.wait_until(lambda: "Pick leftmost poleline attachment point: 2.8,43.895"
                           in page.history().split("\n"), message="the pole's point as the answer")

        # The point taken is marked until the command ends. Esc with no box focused reaches the
        # command; the pole list ends there and Sag goes on, as the module does, and the page says
        # once that a second Esc cancels.
        page.wait_prompt("Pick next poleline attachment point")
        harness.wait_until(lambda: page.script("return document.getElementById('view').picked()") == [list(pole)],
                           message="the point taken marked")
        page.script("document.activeElement.blur()")
        page.keys(Keys.ESCAPE)
        page.wait_prompt("Pick leftmost control span attachment point")
        note = "The command goes on; press Esc again to cancel it."
        page.wait_history(note)
        page.script("document.activeElement.blur()")
        page.keys(Keys.ESCAPE)
        page.wait_prompt("Command:")
        self.assertEqual(page.history().count(note), 1)
        self.assertEqual(page.script("return document.getElementById('view').picked()"), [])


    def test_the_page_shows_the_whole_example(self):
        page = self.page
        self.driver.find_element("id", "zoom-extents").click()
        scene = self.workbench.scene()
        harness.wait_until(lambda: page.script("return document.getElementById('view').drawnVersion()")
                           == scene["version"], message="the scene drawn")
        # The profile, the line, the clearance marks and the chart, each drawn.
        layers = {entity.dxf.layer for entity in ezdxf.readfile(self.workbench.drawing).modelspace()}
        self.assertLessEqual({"GROUND", "POLES", "CLEARANCE", "STRINGCHART"}, layers)
        page.pause(0.5)
        # The README's picture of the workbench, made again on request.
        if os.environ.get("FENNIMAR_UPDATE_SCREENSHOT"):
            self.driver.save_screenshot(os.path.join(harness.source_dir(), "docs", "workbench.png"))
        self.driver.save_screenshot(os.path.join(self.folder, "workbench.png"))

    def test_spandata_shows_the_values_as_typed_whole_and_a_click_selects_a_box(self):
        page = self.page
        page.command("SpanData")
        page.wait_request("entity")
        _, point = cable_from(self.workbench.scene(), (0.0, 44.495))
        page.click_point(*point)
        page.wait_dialog()
        # The example's coefficient as its script typed it, not 1.03e-05, and shown whole.
        box = page.box("coeffExpansion")
        self.assertEqual(box.get_attribute("value"), "0.0000103")
        for member in ("weightPerFoot", "coeffExpansion", "cableTension", "xScaleFeetperInch"):
            with self.subTest(member):
                shown = page.script("const b = arguments[0]; return [b.scrollWidth, b.clientWidth];",
                                    page.box(member))
                self.assertLessEqual(shown[0], shown[1])
        box.click()
        self.assertEqual(page.script("const b = arguments[0]; return [b.selectionStart, b.selectionEnd];", box),
                         [0, len("0.0000103")])
        page.keys(Keys.ESCAPE)
        page.wait_dialog(open_=False)
        page.wait_prompt("Command:")


class WeatherForm(BrowserTest):
    def choices(self):
        """The choices the page lists, or None while it lists none."""
        return self.page.script(
            "const panel = document.getElementById('choices');"
            "return panel.hidden ? null : Array.from(panel.querySelectorAll('#choice-list button'),"
            " (button) => button.textContent);")

    def choose(self, choice):
        """Clicks the listed choice and waits until it is taken."""
        page = self.page
        before = page.history()
        button = [b for b in page.driver.find_elements("css selector", "#choice-list button")
                  if b.text == choice]
        self.assertEqual(len(button), 1, "one button %r" % choice)
        button[0].click()
        harness.wait_until(lambda: page.history() != before, message="%r to be taken" % choice)

    def test_sagtension_from_the_searched_conductor_list_and_the_district(self):
        page = self.page
        page.command("Sagtension")
        page.wait_prompt("Conductor catalogue file of your own")
        self.assertIsNone(self.choices(), "a file name has no choices")
        page.type_line("")

        # The catalogue's code words, narrowed by the search box as one types.
        page.wait_prompt("Conductor code word")
        harness.wait_until(lambda: self.choices() and "Drake" in self.choices(),
                           message="the code words listed")
        self.assertIn("Partridge", self.choices())
        search = page.driver.find_element("id", "choice-search")
        search.send_keys("dra")
        harness.wait_until(lambda: self.choices() == ["Drake"], message="the search to narrow the list")
        self.choose("Drake")

        page.wait_prompt("Loading district")
        harness.wait_until(lambda: self.choices() == ["Light", "Medium", "Heavy"],
                           message="the districts listed")
        self.choose("Heavy")
        page.wait_prompt("Line from its attachment Points")
        self.choose("Points")
        for _ in range(3):  # the scales and the number of conductors as offered
            page.wait_prompt("")
            page.type_line("")
        self.assertIsNone(self.choices())
        self.pick_line(POLES)
        page.wait_prompt("Pick next poleline attachment point")
        page.type_line("X")
        page.wait_prompt("Command:", timeout=120)
        history = page.history()
        self.assertIn("Drake, heavy: ruling span", history)
        self.assertIn("governed by", history)
        self.assertIn("Sagtension drew 5 cables at the largest final sag.", history)
        self.assertEqual(len(cables(self.workbench.scene())), 5)


# The overlay's pixel at a drawing point, as [r, g, b, alpha].
OVERLAY_PIXEL = """
const overlay = document.getElementById('overlay');
const [px, py] = document.getElementById('view').toScreen(arguments[0], arguments[1]);
const ratio = overlay.width / overlay.clientWidth;
return Array.from(overlay.getContext('2d').getImageData(Math.round(px * ratio),
                                                        Math.round(py * ratio), 1, 1).data);
"""


class EraseByClicking(BrowserTest):
    """ERASE on the page: a click on a cable selects it, two clicks from empty space draw a
    window, Enter erases; UNDO brings them back."""

    def setUp(self):
        self.folder = harness.fresh_folder(self.folder_name + "-" + self._testMethodName)
        shutil.copy(os.path.join(harness.source_dir(), "examples", "demo-poles.dxf"),
                    os.path.join(self.folder, "poles.dxf"))
        subprocess.run([harness.program(), "poles.dxf", "--script",
                        os.path.join(harness.source_dir(), "examples", "demo.scr"),
                        "--output", "line.dxf"], cwd=self.folder, check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        self.workbench = harness.Workbench(self.folder, drawing="line.dxf", example=None)
        self.driver = harness.chromium()
        self.page = Page(self.driver, self.workbench.address)

    def test_a_click_and_a_window_erase_their_cables_and_undo_brings_them_back(self):
        page = self.page
        before = {handle for handle, _ in cables(self.workbench.scene())}
        self.assertEqual(len(before), 5)
        first, on_first = cable_from(self.workbench.scene(), POLES[0])
        last, _ = cable_from(self.workbench.scene(), POLES[4])

        page.type_line("ERASE")
        page.wait_request("entity")
        page.click_point(*on_first)
        page.wait_history("1 found, 1 total")
        # From empty space below the last span, left to right, to above its far end: a window
        # that holds the last cable whole, and only parts of the poles.
        page.wait_prompt("Select objects")
        page.click_point(POLES[4][0] - 0.1, POLES[5][1] - 0.6)
        page.wait_prompt("Specify opposite corner")
        # While the opposite corner is asked, the window follows the cursor on the overlay.
        page.move_to(POLES[5][0] + 0.1, POLES[4][1] + 0.3)
        inside = (POLES[5][0] - 0.1, POLES[5][1] - 0.4)  # in the window, on nothing drawn
        outside = (POLES[5][0] + 0.3, POLES[5][1] - 0.4)
        harness.wait_until(lambda: page.script(OVERLAY_PIXEL, *inside)[3] > 0,
                           message="the window on the overlay")
        red, _green, blue, _alpha = page.script(OVERLAY_PIXEL, *inside)
        self.assertGreater(blue, red)  # drawn rightwards: a window, not a crossing one
        self.assertEqual(page.script(OVERLAY_PIXEL, *outside)[3], 0)
        page.click_point(POLES[5][0] + 0.1, POLES[4][1] + 0.3)
        page.wait_prompt("Select objects")
        page.type_line("")
        page.wait_prompt("Command:")
        self.assertIn("\n2 erased.", page.history())
        harness.wait_until(lambda: {h for h, _ in cables(self.workbench.scene())} ==
                           before - {first, last}, message="the two cables to go")

        page.type_line("UNDO")
        page.wait_history("Undone: ERASE")
        harness.wait_until(lambda: {h for h, _ in cables(self.workbench.scene())} == before,
                           message="the cables to come back")

        # Leftwards the window is a crossing one, drawn in green; a cancel erases nothing.
        page.type_line("ERASE")
        page.wait_prompt("Select objects")
        corner = (POLES[5][0] + 0.3, POLES[5][1] - 0.6)
        page.click_point(*corner)
        page.wait_prompt("Specify opposite corner")
        page.move_to(POLES[4][0], POLES[4][1] + 0.3)
        inside = (POLES[5][0] + 0.2, POLES[5][1] - 0.5)
        harness.wait_until(lambda: page.script(OVERLAY_PIXEL, *inside)[3] > 0,
                           message="the crossing window on the overlay")
        red, green, blue, _alpha = page.script(OVERLAY_PIXEL, *inside)
        self.assertGreater(green, max(red, blue))
        page.type_line("^C")
        page.wait_prompt("Command:")
        self.assertEqual({h for h, _ in cables(self.workbench.scene())}, before)


class Dialog(BrowserTest):
    def test_a_non_number_help_and_esc(self):
        page = self.page
        before = self.workbench.scene()
        page.command("Sag")
        page.wait_dialog()
        page.type_into("cableTension", "abc")
        page.keys(Keys.ENTER)
        title, text = page.wait_popup()
        # The refusal names the box it refused.
        self.assertEqual(text, "Maximum Tension: Please enter a number.")
        page.keys(Keys.ENTER)
        harness.wait_until(lambda: page.popup() is None, message="the message to close")
        harness.wait_until(lambda: page.focused_member() == "cableTension", message="the focus back in the box")

        # F1 on the x-scale box: its topic (context 55 of the help map).
        page.box("xScaleFeetperInch").click()
        page.keys(Keys.F1)
        title, text = page.wait_popup()
        self.assertTrue(title)
        self.assertNotEqual(text, "No help topic.")
        page.keys(Keys.ESCAPE)
        harness.wait_until(lambda: page.popup() is None, message="the topic to close")

        # Esc cancels the dialog and with it the command: nothing is drawn.
        page.box("cableTension").click()
        page.keys(Keys.ESCAPE)
        page.wait_dialog(open_=False)
        page.wait_prompt("Command:")
        self.assertEqual(self.workbench.scene()["entities"], before["entities"])


class Help(BrowserTest):
    def test_the_button_help_and_question_typed_and_f1_give_the_hosts_help(self):
        page = self.page
        listing = "Commands (type one at \"Command:\", in any case):"
        field = page.driver.find_element("id", "command-input")
        cases = [
            # how it is asked, what the command line shows for it, the help's first line
            ("the HELP button", lambda: page.command("HELP"), "Command: HELP", listing),
            ("HELP typed", lambda: field.send_keys("help" + Keys.ENTER), "Command: help", listing),
            ("? typed", lambda: field.send_keys("?" + Keys.ENTER), "Command: ?", listing),
            ("F1 on an empty prompt", lambda: field.send_keys(Keys.F1), "Command: HELP", listing),
            ("F1 after a command typed", lambda: field.send_keys("Sag" + Keys.F1),
             "Command: HELP Sag", "Sag (help file poleline)"),
        ]
        for how, ask, echo, first in cases:
            with self.subTest(how):
                page.wait_prompt("Command:")
                before = page.history().count(echo + "\n" + first)
                ask()
                harness.wait_until(lambda: page.history().count(echo + "\n" + first) > before,
                                   message="the help asked by " + how)
        self.assertNotIn("Unknown command", page.history())


class AroundTheCommandLine(BrowserTest):
    """The page around the command line: where typing goes, its keys and buttons, the toolbar,
    QUIT's question, the view over a reload."""

    def setUp(self):
        self.folder = harness.fresh_folder(self.folder_name + "-page-" + self._testMethodName)
        self.workbench = harness.Workbench(self.folder, extra=("--output", "saved.dxf"))
        self.driver = harness.chromium()
        self.page = Page(self.driver, self.workbench.address)

    def canvas(self):
        return self.driver.find_element("id", "view")

    def back_at_command(self):
        if not self.page.prompt().startswith("Command:"):
            self.page.keys(Keys.ESCAPE)
        self.page.wait_prompt("Command:")

    def test_typing_reaches_the_command_line_after_any_mouse_action(self):
        page = self.page
        actions = [
            ("the Extents button", lambda: self.driver.find_element("id", "zoom-extents").click()),
            ("a pan", lambda: ActionChains(self.driver).click_and_hold(self.canvas())
             .move_by_offset(60, 30).release().perform()),
            ("a click on the drawing", lambda: self.canvas().click()),
            ("the snap box", lambda: self.driver.find_element("id", "snap-toggle").click()),
            ("the SVG download", lambda: self.driver.find_element("id", "download-svg").click()),
            ("the history", lambda: self.driver.find_element("id", "history").click()),
        ]
        for name, act in actions:
            with self.subTest(name):
                page.wait_prompt("Command:")
                before = page.history().count("Command: help")
                act()
                page.pause(0.2)
                page.keys("help" + Keys.ENTER)
                harness.wait_until(lambda: page.history().count("Command: help") > before,
                                   message="the typing after " + name)

        # With nothing typed at "Command:", Ctrl+Z, Ctrl+Y and Delete send UNDO, REDO and ERASE,
        # focused or not.
        keys = [("Ctrl+Z", (Keys.CONTROL, "z"), "UNDO"), ("Ctrl+Y", (Keys.CONTROL, "y"), "REDO"),
                ("Delete", (Keys.DELETE,), "ERASE")]
        for focused in (True, False):
            for name, pressed, line in keys:
                with self.subTest(name, focused=focused):
                    self.back_at_command()
                    before = page.history().count("Command: " + line)
                    if not focused:
                        page.script("document.activeElement.blur()")
                    chain = ActionChains(self.driver)
                    if pressed[0] == Keys.CONTROL:
                        chain.key_down(Keys.CONTROL).send_keys(pressed[1]).key_up(Keys.CONTROL)
                    else:
                        chain.send_keys(*pressed)
                    chain.perform()
                    harness.wait_until(lambda: page.history().count("Command: " + line) > before,
                                       message=line + " sent by " + name)
        self.back_at_command()
        # Typed text is the command line's own: Delete there deletes, and sends nothing.
        before = page.history()
        page.keys("Sag", Keys.ARROW_LEFT, Keys.DELETE)
        page.pause(0.3)
        self.assertEqual(self.driver.find_element("id", "command-input").get_attribute("value"), "Sa")
        self.assertEqual(page.history(), before)

    def test_the_toolbar_quits_question_and_the_end_page(self):
        page = self.page
        self.assertEqual(self.driver.find_element("id", "drawing-name").text, "demo.dxf")
        self.assertEqual(self.driver.find_element("id", "saves-to").text, "saved.dxf")
        for name in ("Clearance", "Stringchart", "UNDO", "REDO"):
            self.assertTrue(self.driver.find_element("css selector", "[data-line='%s']" % name).is_enabled())

        # A change, for QUIT to ask about: one span designed.
        self.open_dialog_and_accept()
        self.pick_line(POLES[:2])
        page.type_line("X")
        self.pick_line(POLES[:2])
        page.wait_prompt("Command:", timeout=120)

        page.command("QUIT")
        page.wait_prompt("Save changes to")
        offered = lambda: [b.text for b in self.driver.find_elements("css selector", "#choice-list button")]
        harness.wait_until(lambda: offered() == ["Yes", "No", "Cancel"], message="QUIT's answers as buttons")
        self.driver.find_element("xpath", "//div[@id='choice-list']/button[.='Cancel']").click()
        page.wait_prompt("Command:")
        self.assertEqual(offered(), [])
        page.command("QUIT")
        page.wait_prompt("Save changes to")
        harness.wait_until(lambda: offered() == ["Yes", "No", "Cancel"], message="QUIT's answers again")
        self.driver.find_element("xpath", "//div[@id='choice-list']/button[.='No']").click()
        ended = self.driver.find_element("id", "ended")
        harness.wait_until(ended.is_displayed, message="the end page")
        self.assertEqual(ended.text, "The workbench has ended. Start it again with fennimar serve.")
        self.assertFalse(os.path.exists(os.path.join(self.folder, "saved.dxf")))

    def test_a_reload_keeps_the_view(self):
        page = self.page
        ActionChains(self.driver).click_and_hold(self.canvas()).move_by_offset(80, -40).release().perform()
        ActionChains(self.driver).scroll_from_origin(ScrollOrigin.from_element(self.canvas()), 0, -300).perform()
        page.pause(0.3)
        shown = page.screen_of(2.3, 3.25), page.screen_of(9.1, 3.0)
        self.driver.refresh()
        page.wait_prompt("Command:")
        page.pause(0.3)
        after = page.screen_of(2.3, 3.25), page.screen_of(9.1, 3.0)
        for before, now in zip(shown, after):
            self.assertAlmostEqual(before[0], now[0], places=6)
            self.assertAlmostEqual(before[1], now[1], places=6)


class Reconnect(BrowserTest):
    def test_closing_and_reopening_the_page_while_picking_carries_on(self):
        self.open_dialog_and_accept()
        self.pick_line(POLES[:3])
        harness.quit_chromium(self.driver)

        self.driver = harness.chromium()
        self.page = Page(self.driver, self.workbench.address, prompt="Pick next poleline attachment point")
        self.page.wait_history("attachment point(eXit): 3.8,2.75")
        self.pick_line(POLES[3:])
        self.page.type_line("X")
        self.pick_line(CONTROL_SPAN)
        self.page.wait_prompt("Command:", timeout=120)
        self.assertEqual(len(cables(self.workbench.scene())), 5)


if __name__ == "__main__":
    unittest.main()
