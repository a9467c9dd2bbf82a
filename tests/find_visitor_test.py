#!/usr/bin/env python3
"""Uses the search page dovfind.htm in headless Chromium as a visitor does: types into the
field and presses Enter, goes Back, opens addresses with ?q= and ?dir=, taps a conference and a
directory, at desktop size and in a phone's viewport (390 x 844, touch), opened from disk and
served by `python3 -m http.server` on a free loopback port. The board is the sample with a few
files more: a description holding "a|b" and one holding 256 words. Checked: patterns of 24
stars answer at once, 256 words are one AND, words match the text as shown, a directory's view
holds its page's files, the page says what it needs without JavaScript, and hostile text stays
text. Expectations come from the listing rules (find_page_test.sample_files)."""

import json
import os
import re
import subprocess
import sys
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402
from browser_test import BrowserSession, Chromium  # noqa: E402
from find_page_test import RESULTS, sample_files  # noqa: E402

WORDS = [f"w{n:03}" for n in range(256)]

# Appended to PASCAL.TXT (page 6): a file whose description holds "a|b", and one whose
# description, over continuation lines, holds 256 words.
EXTRA = ("PIPES.ZIP        1234 06-01-95 Joins a|b into one stream\r\n"
         "WORDS.ZIP         256 06-02-95 Every word:\r\n" +
         "".join(" " * 32 + " ".join(WORDS[i:i + 9]) + "\r\n" for i in range(0, 256, 9)))

VIEW = """JSON.stringify({
  directories: !document.getElementById("directories").hidden,
  heading: document.getElementById("heading").hidden ? null :
      document.getElementById("heading").textContent,
  where: document.getElementById("where").hidden ? null :
      document.getElementById("where").textContent,
  listing: [...document.querySelectorAll("#where a")].map(a => a.getAttribute("href")),
  query: document.getElementById("q").value,
  width: document.documentElement.scrollWidth
})"""


class PythonWebServer:
    """`python3 -m http.server` serving a folder on 127.0.0.1, on a port the system picks."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", folder],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            text=True)
        line = self.process.stdout.readline()
        match = re.search(r"port (\d+)", line)
        if not match:
            self.close()
            raise AssertionError(f"http.server said {line!r}")
        self.port = int(match[1])

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.process.stdout.close()


class Visitor(Chromium):
    """The DevTools driver with a visitor's hands: keys, a mouse or a finger, Back."""

    touch = False

    def use_phone(self, phone):
        self.touch = phone
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
                  if phone else
                  {"width": 1100, "height": 900, "deviceScaleFactor": 1, "mobile": False})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": phone, "maxTouchPoints": 5})

    def wait_for(self, expression, seconds=10):
        deadline = time.monotonic() + seconds
        while not self.evaluate(expression):
            if time.monotonic() > deadline:
                raise AssertionError(f"never true: {expression}")
            time.sleep(0.02)

    def open(self, url):
        self.navigate(url)
        self.wait_for('document.documentElement.getAttribute("data-ready") === "yes"')
        self.evaluate("window.alert = () => { window.alerted = true; }")

    def key(self, key, code, text=None):
        down = {"type": "keyDown", "key": key, "code": code}
        if text is not None:
            down["text"] = text
        if key == "Enter":
            down["windowsVirtualKeyCode"] = 13
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code})

    def point_at(self, selector):
        box = self.content(
            f"(() => {{ const e = document.querySelector({selector!r});"
            "e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
            "return JSON.stringify([r.left + r.width / 2, r.top + r.height / 2]); })()")
        return {"x": box[0], "y": box[1]}

    def press(self, selector):
        """Clicks the element, or on a phone taps it."""
        at = self.point_at(selector)
        if self.touch:
            self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [at]})
            self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for kind in ("mousePressed", "mouseReleased"):
                self.call("Input.dispatchMouseEvent",
                          {"type": kind, "button": "left", "clickCount": 1, **at})

    def type_into(self, selector, text):
        """Focuses the field with a click or tap, clears it and types `text` key by key (a long
        text is pasted), then presses Enter."""
        self.press(selector)
        self.evaluate(f"document.querySelector({selector!r}).select()")
        self.key("Delete", "Delete")
        if len(text) > 80:
            self.call("Input.insertText", {"text": text})
        else:
            for c in text:
                self.key(c, "", c)
        self.key("Enter", "Enter", "\r")

    def wait_for_query(self, words):
        """Waits until the address holds the search for `words`."""
        self.wait_for(f"new URLSearchParams(location.search).get('q') === {json.dumps(words)}")

    def back(self):
        history = self.call("Page.getNavigationHistory")
        entry = history["entries"][history["currentIndex"] - 1]
        self.call("Page.navigateToHistoryEntry", {"entryId": entry["id"]})

    def results(self):
        return self.content(RESULTS)

    def view(self):
        return self.content(VIEW)


class FindVisitorTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.chromium_path = support.require_tool(
            "Chromium", "LISTORA_CHROMIUM", ["chromium", "chromium-browser"])
        cls.board = support.SampleBoard()
        pascal = os.path.join("board", "PCB", "FILES", "PASCAL.TXT")
        cls.board.write(pascal, cls.board.read(pascal) + EXTRA.encode("ascii"))
        run = subprocess.run([support.ARGUMENTS.binary, "--find"], cwd=cls.board.folder,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        assert run.returncode == 0, run.stdout.decode("utf-8", "replace")
        cls.files = sample_files(cls.board)
        cls.server = PythonWebServer(cls.board.path("web"))
        cls.session = BrowserSession(cls.chromium_path, Visitor, "chromium-visitor.log")
        cls.shots = cls.session.shots
        cls.browser = cls.session.browser

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        cls.server.close()
        cls.board.remove()

    def tearDown(self):
        self.browser.use_phone(False)

    def places(self):
        """Where a visitor opens the page: from disk and from the web server."""
        return [("disk", "file://" + urllib.parse.quote(self.board.path("web", "dovfind.htm"))),
                ("server", f"http://127.0.0.1:{self.server.port}/dovfind.htm")]

    def names(self, content):
        return [row["name"] for row in content["rows"]]

    def found(self, words):
        return [f["name"] for f in self.files
                if all(w.lower() in (f["name"] + "\n" + f["description"]).lower()
                       for w in words.split())]

    def test_a_visitor_searches_goes_back_and_opens_a_directory(self):
        advent = [f["name"] for f in self.files if f["page"] == 8]
        for place, url in self.places():
            for phone in (False, True):
                with self.subTest(place=place, phone=phone):
                    b = self.browser
                    b.use_phone(phone)
                    b.open(url)
                    home = b.view()
                    self.assertTrue(home["directories"])
                    self.assertEqual(home["heading"], "Newest files")
                    self.assertLessEqual(home["width"], 390 if phone else 1100)

                    b.type_into("#q", "skane")
                    b.wait_for('location.search === "?q=skane&since="')
                    self.assertEqual(self.names(b.results()), ["SK\u00c5NE.ZIP"])
                    self.assertFalse(b.view()["directories"])

                    b.type_into("#q", "dungeons DRAGON")
                    b.wait_for('location.search.startsWith("?q=dungeons")')
                    self.assertEqual(self.names(b.results()), self.found("dungeons DRAGON"))

                    b.back()
                    b.wait_for('location.search === "?q=skane&since="')
                    self.assertEqual(self.names(b.results()), ["SK\u00c5NE.ZIP"])
                    self.assertEqual(b.view()["query"], "skane")
                    b.back()
                    b.wait_for('location.search === ""')
                    self.assertTrue(b.view()["directories"])
                    self.assertEqual(b.view()["query"], "")

                    # The games: the conference opened, then its text adventures.
                    b.press("#directories details:nth-of-type(3) summary")
                    b.wait_for('document.querySelectorAll("#directories details")[2].open')
                    b.press('#directories a[href="dovfind.htm?dir=8"]')
                    b.wait_for('location.search === "?dir=8"')
                    view = b.view()
                    self.assertEqual((view["heading"], view["where"], view["listing"]),
                                     ("TEXT ADVENTURES", "GAMES Listing page", ["DERIR8.HTM"]))
                    content = b.results()
                    self.assertEqual(self.names(content), advent)
                    self.assertEqual(content["count"], f"{len(advent)} files")
                    self.assertLessEqual(view["width"], 390 if phone else 1100)
                    if phone:
                        b.screenshot(os.path.join(self.shots, f"find-directory-{place}.png"))
                    b.back()
                    b.wait_for('location.search === ""')
                    self.assertTrue(b.view()["directories"])

    def test_addresses_open_a_search_or_a_directory(self):
        for place, url in self.places():
            with self.subTest(place=place):
                b = self.browser
                b.open(url + "?q=pa*.zip%20games&since=1994-01-01")
                self.assertEqual(b.view()["query"], "pa*.zip games")
                self.assertEqual(b.evaluate('document.getElementById("since").value'),
                                 "1994-01-01")
                b.open(url + "?dir=4")
                self.assertEqual(b.view()["heading"], "TEXTS & DOCUMENTS")
                content = b.results()
                docs = [f for f in self.files if f["page"] == 4]
                self.assertEqual([row["cells"][:4] for row in content["rows"]],
                                 [[f["name"], f["size"], f["date"], f["description"]]
                                  for f in docs])
                # The hostile description of that page is text, here as in a search.
                self.assertIn("</td><img src=x onerror=alert(1)>",
                              [row["cells"][3] for row in content["rows"]])
                self.assertEqual(content["images"], 0)
                self.assertFalse(content["alerted"])
                b.open(url + "?dir=99")
                self.assertEqual(b.view()["heading"], "There is no directory 99 on this board")
                self.assertEqual(b.results()["count"], "0 files")
                b.open(url + "?dir=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E")
                self.assertEqual(b.results()["images"], 0)
                self.assertFalse(b.results()["alerted"])

    def test_the_corrections_hold(self):
        b = self.browser
        b.open(self.places()[0][1])
        stars = "*" * 24 + "x"
        b.type_into("#q", stars)
        b.wait_for_query(stars)
        # A guard against a hang, not a measure of speed: the same query took over a minute
        # when each "*" backtracked.
        self.assertLess(b.evaluate("dovfind.lastQueryMs"), 1000)
        self.assertEqual(self.names(b.results()),
                         [f["name"] for f in self.files if f["name"].lower().endswith("x")])

        b.type_into("#q", " ".join(WORDS))
        b.wait_for_query(" ".join(WORDS))
        self.assertEqual(self.names(b.results()), ["WORDS.ZIP"])
        b.type_into("#q", " ".join(reversed(WORDS)) + " zip")
        b.wait_for_query(" ".join(reversed(WORDS)) + " zip")
        self.assertEqual(self.names(b.results()), ["WORDS.ZIP"])
        b.type_into("#q", " ".join(["pipes"] * 300))
        b.wait_for_query(" ".join(["pipes"] * 300))
        self.assertEqual(self.names(b.results()), ["PIPES.ZIP"])

        for words, names in (("a|b", ["PIPES.ZIP"]), ("A|B stream", ["PIPES.ZIP"]),
                             ("pb", []), ("|", ["PIPES.ZIP"])):
            with self.subTest(words=words):
                b.type_into("#q", words)
                b.wait_for_query(words)
                self.assertEqual(self.names(b.results()), names)

    def test_without_javascript_the_page_says_what_it_needs(self):
        b = self.browser
        b.call("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            b.navigate(self.places()[1][1])
            document = b.call("DOM.getDocument", {"depth": -1})["root"]
            html = b.call("DOM.getOuterHTML", {"nodeId": document["nodeId"]})["outerHTML"]
        finally:
            b.call("Emulation.setScriptExecutionDisabled", {"value": False})
        noscript = re.search(r"<noscript>(.*?)</noscript>", html, re.S)
        self.assertIsNotNone(noscript)
        self.assertIn("Searching needs JavaScript", noscript[1])
        self.assertIn('<a href="dovora.htm">', noscript[1])
        # Nothing ran: no file was loaded into the page.
        self.assertNotIn('data-ready="yes"', html)


if __name__ == "__main__":
    support.main()
