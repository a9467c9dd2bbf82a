#!/usr/bin/env python3
"""Converts the sample board with WebBase pointing at a local HTTP server that serves the
pages, and checks them in headless Chromium: the index table (a conference name's code page
437 letter shown as that letter), every description link followed by a click, each page's
heading, body lines, links (a file name with "#" linked to the file, not to a fragment) and
members-only line, that the columns of the entries line up on the screen, and that "<", ">",
"&" and quotes in the board's texts show as text. Saves screenshots of the index page and of
one directory page under the build folder."""

import base64
import fcntl
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402

FTP_HOST = "ftp.northwind.example"
NOT_INDEXED = {"UNDELME.ZIP"}  # a file of the sample listings that the index does not know

SEPARATOR = "=" * 78
Q = '"'
COLUMN_HEADING = (
    "= <font color=" + Q + "#FF0000" + Q + ">FILE NAME </font>"
    + " * <font color=" + Q + "#FF00FF" + Q + "> SIZE </font> "
    + "* <font color=" + Q + "#0000FF" + Q + "> DATE</font> * "
    + "    <font color=" + Q + "#000080" + Q + "> FILE DESCRIPTION</font> "
    + " " * 23 + "=")

PAGE_TAGS = {"HTML", "HEAD", "TITLE", "BODY", "PRE", "STRONG", "FONT", "EM", "A", "CENTER"}
INDEX_TAGS = {"HTML", "HEAD", "TITLE", "META", "BODY", "H1", "FONT", "TABLE", "TBODY", "TR",
              "TD", "P", "STRONG", "A"}

INDEX_CONTENT = """JSON.stringify({
  title: document.title,
  heading: document.querySelector("h1").textContent,
  rows: [...document.querySelectorAll("table tr")].map(row => [...row.cells].map(cell => ({
    text: cell.textContent,
    links: [...cell.querySelectorAll("a")].map(link => link.getAttribute("href"))}))),
  tags: [...new Set([...document.querySelectorAll("*")].map(element => element.tagName))]
})"""

PAGE_CONTENT = """JSON.stringify({
  location: location.href,
  title: document.title,
  background: document.body.getAttribute("bgcolor"),
  pre: document.querySelector("pre").textContent,
  links: [...document.querySelectorAll("a")].map(link => [link.textContent,
                                                        link.getAttribute("href")]),
  targets: [...document.querySelectorAll("a")].map(link => {
    const url = new URL(link.href);
    return [link.textContent, url.pathname, url.hash];
  }),
  sizeColumns: [...document.querySelectorAll('pre em > font[color="#FF00FF"]')].map(
      size => size.getBoundingClientRect().left),
  nameLengths: [...document.querySelectorAll('pre em > font[color="#FF0000"]')].map(
      name => name.textContent.length),
  centred: [...document.querySelectorAll("center")].map(element => element.textContent),
  tags: [...new Set([...document.querySelectorAll("*")].map(element => element.tagName))]
})"""


def round_half_even(value):
    return round(value)  # Python rounds halves to the even neighbour


def name_line(board_name):
    length = len(board_name)
    half = round_half_even((76 - length) / 2)
    so_far = "=" + " " * half + board_name + " " * half
    return so_far + " " * max(1, 77 - len(so_far)) + "="


def description_line(description):
    length = len(description)
    before = round_half_even((40 - length) / 2)
    after = 40 - before - length
    return "================---" + " " * before + description + " " * after + "---================"


def href_piece(text):
    """A file name as it stands in an href: its board bytes percent-encoded but for the plain
    bytes of a URL path."""
    return urllib.parse.quote(text.encode("cp437"), safe="-._~!$&'()*+,;=@/")


def shown(text):
    """The board's bytes as the page shows them: code page 437 letters."""
    return text.encode("latin-1").decode("cp437")


def expected_links(lines, name, public):
    """(text, href) of the FTP links of a page: only for a directory in the members list, and
    only for files that the index knows; the index puts each directory's files in
    C:\\FILES\\<name>\\."""
    if not public:
        return []
    links = []
    for line in lines:
        if len(line) >= 3 and line[0] != " ":
            file_name = line[:12].strip(" ")
            if file_name not in NOT_INDEXED:
                path = f"/C/FILES/{name}/" + href_piece(file_name)
                links.append([file_name, f"ftp://{FTP_HOST}" + path])
    return links


class Chromium:
    """Headless Chromium driven through the DevTools protocol on a pipe (its file
    descriptors 3 and 4), one page target."""

    def __init__(self, path, profile, log):
        to_browser, self.writer = os.pipe()
        self.reader, from_browser = os.pipe()
        child_in = fcntl.fcntl(to_browser, fcntl.F_DUPFD_CLOEXEC, 10)
        child_out = fcntl.fcntl(from_browser, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(to_browser)
        os.close(from_browser)
        flags = ["--headless", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}", "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        placing = f'exec "$@" 3<&{child_in} 4>&{child_out} {child_in}<&- {child_out}>&-'
        self.process = subprocess.Popen(
            ["bash", "-c", placing, "chromium", path, *flags, "about:blank"],
            pass_fds=(child_in, child_out), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(child_in)
        os.close(child_out)
        self.buffer = b""
        self.events = []
        self.next_id = 0
        self.session = None
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 1100, "height": 900, "deviceScaleFactor": 1, "mobile": False})

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.reader], [], [], remaining)[0]:
                raise AssertionError("Chromium did not answer")
            chunk = os.read(self.reader, 1 << 16)
            if not chunk:
                raise AssertionError("Chromium closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session:
            message["sessionId"] = self.session
        os.write(self.writer, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + 60  # a guard against a hanging browser
        while True:
            answer = self.receive(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise AssertionError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def load(self, start):
        """Runs `start`, which begins a navigation, and waits for the page's load event.
        Returns the HTTP status and address of the document that was loaded."""
        self.events = []
        start()
        deadline = time.monotonic() + 60
        while not any(event.get("method") == "Page.loadEventFired" for event in self.events):
            self.events.append(self.receive(deadline))
        documents = [event["params"]["response"] for event in self.events
                     if event.get("method") == "Network.responseReceived"
                     and event["params"].get("type") == "Document"]
        if not documents:
            raise AssertionError("no document was received")
        return documents[-1]["status"], documents[-1]["url"]

    def navigate(self, url):
        return self.load(lambda: self.call("Page.navigate", {"url": url}))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise AssertionError(f"script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def content(self, script):
        return json.loads(self.evaluate(script))

    def screenshot(self, file):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(file, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        try:
            self.session = None
            self.call("Browser.close")
        except AssertionError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.writer)
        os.close(self.reader)


class BrowserSession:
    """A browser of class `kind` (Chromium or one built on it) on a profile of its own, with its
    log in the screenshots' folder build/browser-test; close() ends it and removes the profile."""

    def __init__(self, chromium_path, kind, log_name):
        self.shots = os.path.join(support.ARGUMENTS.build_dir, "browser-test")
        os.makedirs(self.shots, exist_ok=True)
        self.profile = tempfile.mkdtemp(prefix="listora-chromium-")
        self.log_file = open(os.path.join(self.shots, log_name), "wb")
        self.browser = kind(chromium_path, self.profile, self.log_file)

    def close(self):
        self.browser.close()
        self.log_file.close()
        shutil.rmtree(self.profile, True)


class BrowserTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.chromium_path = support.require_tool(
            "Chromium", "LISTORA_CHROMIUM", ["chromium", "chromium-browser"])
        self.board = support.SampleBoard()
        self.addCleanup(self.board.remove)
        self.server = support.LocalWebServer(self.board.path("web"))
        self.addCleanup(self.server.close)
        self.web_base = f"127.0.0.1:{self.server.port}"
        self.board.set_config_line(8, self.web_base)
        result = self.board.run()
        self.assertEqual(result.returncode, 0, result.stdout.decode("utf-8", "replace"))
        session = BrowserSession(self.chromium_path, Chromium, "chromium.log")
        self.addCleanup(session.close)
        self.shots = session.shots
        self.browser = session.browser

    def index_url(self):
        return f"http://{self.web_base}/dovora.htm"

    def check_index(self):
        status, _ = self.browser.navigate(self.index_url())
        self.assertEqual(status, 200)
        index = self.browser.content(INDEX_CONTENT)
        self.assertEqual(index["title"], "DOVORA Directory Links")
        title = support.BOARD_NAME + " File Directory Links"
        self.assertEqual(index["heading"], " " * round_half_even((80 - len(title)) / 2) + title)
        head = [{"text": support.BOARD_NAME + " Conference", "links": []},
                {"text": "Conference File Directory Description", "links": []}]
        rows = [[{"text": shown(conference), "links": []},
                 {"text": description, "links": [f"http://{self.web_base}/DERIR{page}.HTM"]}]
                for page, conference, description, _, _ in support.PAGES]
        self.assertEqual(index["rows"], [head] + rows)
        self.assertLessEqual(set(index["tags"]), INDEX_TAGS)
        self.browser.screenshot(os.path.join(self.shots, "index.png"))

    def check_page(self, description, name, public):
        content = self.browser.content(PAGE_CONTENT)
        self.assertEqual(content["title"], "")
        self.assertEqual(content["background"], "#FFFF00")
        lines = support.directory_text_lines(self.board, name)
        expected = [SEPARATOR, name_line(support.BOARD_NAME), SEPARATOR,
                    description_line(description), SEPARATOR,
                    re.sub("<[^>]*>", "", COLUMN_HEADING), SEPARATOR]
        if not public:
            expected.append("FILES FOR MEMBERS ONLY")
        # Every byte of a listing line shows, each in its own column.
        expected += lines + [""]
        self.assertEqual(content["pre"].split("\n"), expected)
        self.assertEqual(content["centred"], [] if public else ["FILES FOR MEMBERS ONLY"])
        links = expected_links(lines, name, public)
        self.assertEqual(content["links"], links)
        self.assertEqual(content["targets"],
                         [[text, urllib.parse.urlsplit(href).path, ""] for text, href in links])
        # One character is some 8 pixels wide; text layout differs by fractions of a pixel.
        columns = content["sizeColumns"]
        self.assertLess(max(columns) - min(columns), 1, columns)
        self.assertLessEqual(set(content["tags"]), PAGE_TAGS)
        return content

    def test_index_and_every_page_in_chromium(self):
        self.check_index()
        for position, (page, _, description, name, public) in enumerate(support.PAGES):
            with self.subTest(page=page):
                if position:
                    self.browser.navigate(self.index_url())
                click = (f'document.querySelectorAll("table a")[{position}].click()')
                status, url = self.browser.load(lambda: self.browser.evaluate(click))
                self.assertEqual((status, url), (200, f"http://{self.web_base}/DERIR{page}.HTM"))
                content = self.check_page(description, name, public)
                if name == "ADVENT":
                    self.assertIn(["#9DUNGEN.ZIP", "/C/FILES/ADVENT/%239DUNGEN.ZIP", ""],
                                  content["targets"])
                    self.assertGreater(len(set(content["nameLengths"])), 1)
                if name == "UTIL":
                    shown = [line for line in content["pre"].split("\n") if "TABFIX" in line]
                    self.assertEqual(len(shown), 1)
                    self.assertIn("Turns <TAB> characters into blanks & back", shown[0])
                    self.assertIn('again; "strict" mode for files > 64K', content["pre"])
                    self.browser.screenshot(os.path.join(self.shots, "directory.png"))


if __name__ == "__main__":
    support.main()
