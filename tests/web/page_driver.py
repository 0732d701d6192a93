"""What a person does on the workbench page, as real input through Chromium: clicks at drawing
points (placed by the page's own drawing-to-screen mapping), typing, keys."""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from workbench_harness import wait_until


class Page:
    def __init__(self, driver, address, prompt="Command:"):
        self.driver = driver
        driver.get(address)
        self.wait_prompt(prompt)

    # ---- What the page shows
    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def prompt(self):
        return self.driver.find_element(By.ID, "prompt").text

    def history(self):
        return self.script("return document.getElementById('history').textContent")

    def wait_prompt(self, start, timeout=60):
        return wait_until(lambda: self.prompt().startswith(start) and self.input_ready(), timeout,
                          message="the prompt %r (it is %r)" % (start, self.prompt()))

    def wait_request(self, kind, timeout=60):
        """Waits until the command line asks for a "point", an "entity", a "command", ..."""
        return wait_until(lambda: self.script("return document.getElementById('prompt').dataset.request") == kind
                          and self.input_ready(), timeout, message="a request of kind %r" % kind)

    def input_ready(self):
        return self.script("return !document.getElementById('command-input').disabled")

    def wait_history(self, text, timeout=60):
        return wait_until(lambda: text in self.history(), timeout, message="%r in the history" % text)

    def dialog_open(self):
        return self.script("return !document.getElementById('dialog-layer').hidden")

    def wait_dialog(self, open_=True):
        wait_until(lambda: self.dialog_open() == open_, message="the dialog to %s" % ("open" if open_ else "close"))

    def popup(self):
        """(title, text) of the message or help shown, or None."""
        if self.script("return document.getElementById('popup-layer').hidden"):
            return None
        return (self.driver.find_element(By.CSS_SELECTOR, "#popup .popup-title").text,
                self.driver.find_element(By.CSS_SELECTOR, "#popup .popup-text").text)

    def wait_popup(self):
        return wait_until(self.popup, message="a message or help topic")

    def focused_member(self):
        return self.script("return document.activeElement.dataset.member || ''")

    # ---- What a person does
    def screen_of(self, x, y):
        return self.script("return document.getElementById('view').toScreen(arguments[0], arguments[1])", x, y)

    def click_at(self, x, y, dx=0, dy=0):
        """A real click at the drawing point (x, y), dx, dy pixels off it."""
        canvas = self.driver.find_element(By.ID, "view")
        px, py = self.screen_of(x, y)
        size = canvas.size
        # Selenium places offsets from the element's centre.
        offset_x = round(px + dx - size["width"] / 2)
        offset_y = round(py + dy - size["height"] / 2)
        ActionChains(self.driver).move_to_element_with_offset(canvas, offset_x, offset_y).pause(0.05).click().perform()

    def move_to(self, x, y):
        """Moves the mouse over the drawing point (x, y), without a click."""
        canvas = self.driver.find_element(By.ID, "view")
        px, py = self.screen_of(x, y)
        size = canvas.size
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, round(px - size["width"] / 2), round(py - size["height"] / 2)).perform()

    def click_point(self, x, y, dx=0, dy=0, timeout=60):
        """Answers a point or entity request with a click and waits until it is taken."""
        before = self.history()
        self.click_at(x, y, dx, dy)
        wait_until(lambda: self.history() != before, timeout, message="the click to be answered")

    def type_line(self, text):
        field = self.driver.find_element(By.ID, "command-input")
        wait_until(self.input_ready, message="the command line")
        before = self.history()
        field.send_keys(text + Keys.ENTER)
        wait_until(lambda: self.history() != before, message="%r to be taken" % text)

    def command(self, name):
        self.wait_prompt("Command:")
        self.driver.find_element(By.CSS_SELECTOR, "[data-line='%s']" % name).click()

    def box(self, member):
        return self.driver.find_element(By.CSS_SELECTOR, "input[data-member='%s']" % member)

    def type_into(self, member, value):
        box = self.box(member)
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(value)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def pause(self, seconds=0.1):
        time.sleep(seconds)
