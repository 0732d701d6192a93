"""Runs the workbench as a user does, for the browser tests: the built program in serve mode on
a drawing in a fresh folder, and headless Chromium from Debian on its address.

The tests find the program through FENNIMAR_BINARY_DIR and the examples through
FENNIMAR_SOURCE_DIR, which CTest sets. Every wait is bounded."""

import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.parse

ADDRESS = re.compile(r"(http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]+))")
START_TIMEOUT = 30  # seconds


def source_dir():
    return os.environ.get("FENNIMAR_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def program():
    return os.path.join(os.environ["FENNIMAR_BINARY_DIR"], "bin", "fennimar")


def fresh_folder(name):
    folder = os.path.join(os.environ["FENNIMAR_BINARY_DIR"], "test-output", "web", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


class Workbench:
    """The program serving a drawing; a context manager that stops it at the end."""

    def __init__(self, folder, drawing="demo.dxf", example="demo-poles.dxf", extra=(), by_name=False):
        """by_name: the drawing named as a user in the folder names it, not by its whole path
        (the page then shows no path of this machine)."""
        self.folder = folder
        self.drawing = os.path.join(folder, drawing)
        if example:
            shutil.copy(os.path.join(source_dir(), "examples", example), self.drawing)
        self.process = subprocess.Popen(
            [program(), "serve", drawing if by_name else self.drawing, "--port", "0", *extra], cwd=folder,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = ADDRESS.search(line)
        if not match:
            self.process.kill()
            raise RuntimeError("no address printed: %r %s" % (line, self.process.stderr.read()))
        self.address, port, self.token = match.group(1), int(match.group(2)), match.group(3)
        self.port = port
        self.stderr = ""
        self.cookie, self.secret = self.enter()

    def enter(self):
        """Opens the printed address as a browser does: the cookie it sets ("NAME=VALUE") and
        the page secret of the address it sends the browser on to."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request("GET", "/?token=" + self.token,
                           headers={"Host": "127.0.0.1:%d" % self.port})
        response = connection.getresponse()
        response.read()
        connection.close()
        assert response.status == 303, response.status
        cookie = response.getheader("Set-Cookie").split(";")[0]
        secret = response.getheader("Location").split("#secret=")[1]
        return cookie, secret

    def head(self, cookie=True, secret=True, host=None):
        """The headers a page of this workbench sends (its Host, cookie and secret)."""
        sent = {"Host": host or "127.0.0.1:%d" % self.port}
        if cookie:
            sent["Cookie"] = self.cookie
        if secret:
            sent["X-Fennimar-Secret"] = self.secret
        return sent

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self, sig=signal.SIGTERM, timeout=60):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            _, self.stderr = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            _, self.stderr = self.process.communicate()
        return self.process.returncode

    def response(self, method, path, body=None, headers=None, cookie=True, host=None, secret=True):
        """One plain HTTP request to this machine's server: (status, headers, body text)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        sent = self.head(cookie, secret, host)
        sent.update(headers or {})
        connection.request(method, path, body=body, headers=sent)
        response = connection.getresponse()
        text = response.read().decode("utf-8", "replace")
        connection.close()
        return response.status, response.headers, text

    def request(self, method, path, body=None, headers=None, cookie=True, host=None, secret=True):
        """The same, as (status, body text)."""
        status, _, text = self.response(method, path, body, headers, cookie, host, secret)
        return status, text

    def scene(self):
        status, text = self.request("GET", "/api/scene?since=0")
        assert status == 200, text
        return json.loads(text)


def chromium(width=1400, height=900):
    """Headless Chromium from Debian, with a new empty profile."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="fennimar-chromium-")
    for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile,
                     "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=1"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_page_load_timeout(30)
    driver.set_script_timeout(30)
    driver.profile_folder = profile
    return driver


def quit_chromium(driver):
    folder = getattr(driver, "profile_folder", None)
    driver.quit()
    if folder:
        shutil.rmtree(folder, ignore_errors=True)


def wait_until(condition, timeout=30, step=0.05, message="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + message)
        time.sleep(step)


class Stream:
    """A page's stream of updates, read as plain HTTP: the latest state and the transcript."""

    def __init__(self, workbench, client):
        self.connection = http.client.HTTPConnection("127.0.0.1", workbench.port, timeout=30)
        self.connection.request("GET", "/api/events?client=" + client, headers=workbench.head())
        self.response = self.connection.getresponse()
        assert self.response.status == 200, self.response.status
        self.state = None
        self.lines = []
        self.lines_from = 0

    def next_event(self):
        name, data = None, ""
        while True:
            line = self.response.readline().decode("utf-8")
            if line == "":
                return None, None
            line = line.rstrip("\n")
            if line.startswith("event: "):
                name = line[len("event: "):]
            elif line.startswith("data: "):
                data += line[len("data: "):]
            elif line == "" and name:
                return name, json.loads(data)

    def wait(self, condition, timeout=60, message="the workbench's state"):
        """Reads events until condition(self) holds."""
        deadline = time.monotonic() + timeout
        while not (self.state is not None and condition(self)):
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + message)
            name, data = self.next_event()
            if name is None:
                raise AssertionError("the stream ended while waiting for " + message)
            if name == "state":
                self.state = data
            elif name == "transcript":
                self.follow(data["from"], data["lines"])
        return self.state

    def follow(self, start, lines):
        """The command line's lines from its start-th on, in place of those from there."""
        if start < self.lines_from or start > self.lines_from + len(self.lines):
            self.lines, self.lines_from = list(lines), start
        else:
            self.lines[start - self.lines_from:] = lines

    @property
    def transcript(self):
        """The command line's text as the page shows it: each run of progress lines folded."""
        return "\n".join(self.lines)

    def wait_prompt(self, start, timeout=60):
        return self.wait(lambda s: s.state["prompt"].startswith(start), timeout, "the prompt %r" % start)

    def close(self):
        self.connection.close()


def post(workbench, client, action, headers=None):
    return workbench.request("POST", "/api/action?client=" + client, body=json.dumps(action),
                             headers={"Content-Type": "application/json", **(headers or {})})


def answer(workbench, stream, client, action, shown):
    """Sends an answer to the request asked now and waits until the command line shows it after
    its prompt (as `shown`)."""
    stream.wait(lambda s: s.state["request"]["kind"] != "none", message="a request")
    before = stream.transcript.count(": " + shown)
    post(workbench, client, action)
    stream.wait(lambda s: s.transcript.count(": " + shown) > before, message="%r taken" % shown)


def point(x, y):
    return {"action": "point", "x": x, "y": y, "pickBox": 0.05}


def design_two_spans(workbench, stream, client):
    """A line of three poles designed with Sag's defaults, and its control span picked."""
    post(workbench, client, {"action": "line", "text": "Sag"})
    stream.wait(lambda s: s.state["dialog"] is not None, message="the dialog")
    post(workbench, client, {"action": "dialog", "op": "press", "id": 1})
    stream.wait(lambda s: s.state["request"]["kind"] == "point", message="a point request")
    for x, y in [(0.0, 2.25), (2.3, 3.25), (3.8, 2.75)]:
        answer(workbench, stream, client, point(x, y), "%g,%g" % (x, y))
    answer(workbench, stream, client, {"action": "line", "text": "X"}, "X")
    for x, y in [(0.0, 2.25), (2.3, 3.25)]:
        answer(workbench, stream, client, point(x, y), "%g,%g" % (x, y))
    stream.wait_prompt("Command:", timeout=120)


def raw_socket(workbench, timeout=30):
    """A plain TCP connection to this machine's server, for what http.client will not send."""
    import socket
    connection = socket.create_connection(("127.0.0.1", workbench.port), timeout=timeout)
    return connection


def read_until_closed(connection, limit=1 << 20):
    """What the server sends until it closes the connection (b"" up to a reset), at most limit
    bytes; None when it stays open past the socket's timeout."""
    import socket
    received = b""
    while len(received) < limit:
        try:
            chunk = connection.recv(65536)
        except ConnectionResetError:
            return received
        except socket.timeout:
            return None
        if not chunk:
            return received
        received += chunk
    return received
