#!/usr/bin/env python3
"""Converts the sample board with --find and checks the search page dovfind.htm in headless
Chromium, opened from disk (file://) as an operator would open it and served over HTTP: words,
names with wildcards, new files since a date, accent-free words for accented letters, the
address holding the search, a hostile description shown as text, the links of the results
(the same href as the file's own page, none where the page has none) and the width of a phone.
The files a search must find are worked out here from the listing rules."""

import datetime
import os
import re
import subprocess
import sys
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402
from browser_test import BrowserSession, Chromium  # noqa: E402

MONTHS = ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"]

RESULTS = """JSON.stringify({
  ready: document.documentElement.getAttribute("data-ready"),
  count: document.getElementById("count").textContent,
  more: document.getElementById("more").textContent,
  search: location.search,
  images: document.images.length,
  alerted: !!window.alerted,
  rows: [...document.querySelectorAll("#results tr")].map(row => ({
    cells: [...row.cells].map(cell => cell.textContent),
    name: row.cells[0].textContent,
    nameLink: row.cells[0].querySelector("a") && row.cells[0].querySelector("a").getAttribute("href"),
    pageLink: row.cells[4].querySelector("a").getAttribute("href")}))
})"""


def listing_date(columns):
    """The day of an entry's date columns, for the forms the sample board uses."""
    text = columns.strip()
    match = re.fullmatch(r"(\d\d)-(\d\d)-(\d\d)", text)
    if match:
        month, day, year = map(int, match.groups())
    else:
        match = re.fullmatch(r"(\d\d)-([A-Za-z]{3})-(\d\d)", text)
        if not match:
            return None
        day, month, year = int(match[1]), MONTHS.index(match[2].lower()) + 1, int(match[3])
    return datetime.date(1900 + year if year >= 80 else 2000 + year, month, day)


def sample_files(board):
    """Every file of the pages: page, name, size, date text, day, description with its
    continuation lines, whether its page links it, in the order of the pages."""
    files = []
    for page, _, _, name, public in support.PAGES:
        data = board.read("board", "PCB", "FILES", name + ".TXT")
        lines = data[:-2].split(b"\r\n")[support.SKIP_LINES:]
        current = None
        for line in (line.decode("cp437") for line in lines):
            if len(line) >= 3 and line[0] != " ":
                current = None
                field = line[:12].rstrip(" ")
                if (" " in field or re.search(r'["*+,/:;<=>?\[\\\]|]', field)
                        or not re.search(r"[A-Za-z0-9\u0080-\uffff]", field)):
                    continue
                current = {"page": page, "name": field, "size": line[12:21].strip(),
                           "date": line[22:31].strip(), "day": listing_date(line[22:31]),
                           "description": line[32:].strip(), "linked": public}
                files.append(current)
            elif current and line.strip() and len(line) - len(line.lstrip(" ")) >= 19:
                more = line.strip().removeprefix("|").strip()
                current["description"] = (current["description"] + " " + more).strip()
            else:
                current = None
    return files


def dos_match(pattern, name):
    """A DOS wildcard against a file name: with a dot, name and extension each on their own."""
    def part(text):
        out = ""
        for i, c in enumerate(text):
            if c == "*":
                out += ".*"
            elif c == "?":
                out += ".?" if set(text[i:]) <= {"?", "*"} else "."
            else:
                out += re.escape(c)
        return out
    if "." in pattern:
        base, ext = pattern.rsplit(".", 1)
        source = part(base) + (r"(\.[^.]*)?" if set(ext) <= {"?", "*"} else r"\." + part(ext))
    else:
        source = part(pattern)
    return re.fullmatch(source, name, re.IGNORECASE) is not None


class FindPageTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.chromium_path = support.require_tool(
            "Chromium", "LISTORA_CHROMIUM", ["chromium", "chromium-browser"])
        cls.board = support.SampleBoard()
        run = subprocess.run([support.ARGUMENTS.binary, "--find"], cwd=cls.board.folder,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        assert run.returncode == 0, run.stdout.decode("utf-8", "replace")
        cls.files = sample_files(cls.board)
        cls.server = support.LocalWebServer(cls.board.path("web"))
        cls.session = BrowserSession(cls.chromium_path, Chromium, "chromium-find.log")
        cls.shots = cls.session.shots
        cls.browser = cls.session.browser

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        cls.server.close()
        cls.board.remove()

    def page_url(self, query=""):
        return "file://" + urllib.parse.quote(self.board.path("web", "dovfind.htm")) + query

    def open_page(self, url):
        self.browser.navigate(url)
        for _ in range(100):
            if self.browser.evaluate('document.documentElement.getAttribute("data-ready")'):
                break
            self.browser.call("Runtime.evaluate", {"expression": "0", "awaitPromise": False})
        self.browser.evaluate("window.alert = () => { window.alerted = true; }")
        return self.browser.content(RESULTS)

    def search(self, words, since=""):
        """Types the search into the form, as a visitor does, and presses Enter."""
        self.browser.evaluate(
            f'document.getElementById("q").value = {words!r};'
            f'document.getElementById("since").value = {since!r};'
            'document.getElementById("q").focus()')
        for kind in ("keyDown", "keyUp"):
            self.browser.call("Input.dispatchKeyEvent", {
                "type": kind, "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13,
                **({"text": "\r"} if kind == "keyDown" else {})})
        return self.browser.content(RESULTS)

    def names(self, content):
        return [row["name"] for row in content["rows"]]

    def test_the_newest_files_show_when_the_page_opens_from_disk(self):
        content = self.open_page(self.page_url())
        self.assertEqual(content["ready"], "yes")
        dated = sorted((f for f in self.files if f["day"]), key=lambda f: f["day"], reverse=True)
        self.assertEqual(self.names(content), [f["name"] for f in dated][:100])
        self.assertEqual(content["count"], f"{min(len(dated), 100)} files")
        self.assertEqual(content["more"], "")

    def test_words_match_name_or_description_in_any_case(self):
        self.open_page(self.page_url())
        for words in ("dungeons DRAGON", "harbour", "keeper's storm", "zip", "nothing-like-it"):
            with self.subTest(words=words):
                expected = [f["name"] for f in self.files
                            if all(w.lower() in (f["name"] + "\n" + f["description"]).lower()
                                   for w in words.split())]
                content = self.search(words)
                self.assertEqual(self.names(content), expected)
                self.assertEqual(content["count"], f"{len(expected)} files")

    def test_names_with_wildcards_match_as_dos_matches_them(self):
        self.open_page(self.page_url())
        for pattern in ("*.TXT", "pa*.zip", "TRACK?.ZIP", "TRACK4?.ZIP", "#9*", "*.*", "?.ZIP"):
            with self.subTest(pattern=pattern):
                expected = [f["name"] for f in self.files if dos_match(pattern, f["name"])]
                self.assertEqual(self.names(self.search(pattern)), expected)
        self.assertEqual(self.names(self.search("TRACK?.ZIP")), ["TRACK4.ZIP"])

    def test_files_new_since_a_date_come_newest_first(self):
        self.open_page(self.page_url())
        for since in ("1995-03-01", "1992-05-09", "1992-05-10", "2030-01-01"):
            with self.subTest(since=since):
                day = datetime.date.fromisoformat(since)
                new = [f for f in self.files if f["day"] and f["day"] >= day]
                new.sort(key=lambda f: f["day"], reverse=True)
                content = self.search("", since)
                self.assertEqual(self.names(content), [f["name"] for f in new])
        content = self.search("zip", "1995-05-01")
        self.assertEqual(self.names(content), ["TRACK4.ZIP", "HBTERM31.ZIP", "UNDELME.ZIP"])

    def test_accent_free_words_find_accented_letters(self):
        self.open_page(self.page_url())
        for words in ("skane", "SKÅNE", "sma barn", "sm\u00e5 BARN", "SK?NE.*"):
            with self.subTest(words=words):
                content = self.search(words)
                self.assertEqual(self.names(content), ["SK\u00c5NE.ZIP"])
                row = content["rows"][0]
                self.assertEqual(row["cells"][1:4], [
                    "51200", "09-May-92",
                    "Spel f\u00f6r sm\u00e5 barn: a trip through the south of Sweden"])
        self.assertEqual(self.names(self.search("", "1992-05-09"))[-1], "SK\u00c5NE.ZIP")
        # The href is the page's: the name's byte as it is on the board's disk, percent-encoded.
        self.assertEqual(self.search("skane")["rows"][0]["nameLink"],
                         "ftp://ftp.northwind.example/C/FILES/ADVENT/SK%8FNE.ZIP")

    def test_the_address_holds_the_search(self):
        self.open_page(self.page_url())
        content = self.search("pa*.zip games", "1994-01-01")
        self.assertEqual(content["search"], "?q=pa*.zip%20games&since=1994-01-01")
        found = self.names(content)
        content = self.open_page(self.page_url("?q=pa*.zip%20games&since=1994-01-01"))
        self.assertEqual(self.names(content), found)
        self.assertEqual(self.browser.evaluate('document.getElementById("q").value'),
                         "pa*.zip games")
        self.assertEqual(self.browser.evaluate('document.getElementById("since").value'),
                         "1994-01-01")

    def test_a_hostile_description_shows_as_text(self):
        self.open_page(self.page_url())
        content = self.search("onerror")
        self.assertEqual(self.names(content), ["TAGSOUP.TXT"])
        self.assertEqual(content["rows"][0]["cells"][3], "</td><img src=x onerror=alert(1)>")
        self.assertEqual(content["images"], 0)
        self.assertFalse(content["alerted"])

    def test_results_link_as_their_pages_do(self):
        web = f"http://127.0.0.1:{self.server.port}/"
        self.open_page(web + "dovfind.htm")
        for words in ("#9DUNGEN.ZIP", "3DMAZE", "skane", "UNDELME", "zip"):
            with self.subTest(words=words):
                rows = self.search(words)["rows"]
                self.assertTrue(rows)
                pages = {}
                for row in rows:
                    page = row["pageLink"]
                    self.assertRegex(page, r"^DERIR\d+\.HTM$")
                    if page not in pages:
                        self.browser.navigate(web + page)
                        pages[page] = dict(self.browser.content(
                            'JSON.stringify([...document.querySelectorAll("pre em > font")]'
                            '.filter(f => f.getAttribute("color") === "#FF0000")'
                            '.map(f => [f.textContent, f.querySelector("a") && '
                            'f.querySelector("a").getAttribute("href")]))'))
                    self.assertEqual(row["nameLink"], pages[page][row["name"]], row["name"])
                self.open_page(web + "dovfind.htm")
        dungen = self.search("#9dungen.zip")["rows"][0]
        self.assertEqual(dungen["nameLink"],
                         "ftp://ftp.northwind.example/C/FILES/ADVENT/%239DUNGEN.ZIP")
        self.assertEqual(dungen["pageLink"], "DERIR8.HTM")
        self.assertIsNone(self.search("3DMAZE")["rows"][0]["nameLink"])

    def test_it_fits_a_phone_and_says_what_it_needs(self):
        self.browser.call("Emulation.setDeviceMetricsOverride",
                          {"width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        try:
            self.open_page(self.page_url())
            self.search("a")
            self.assertLessEqual(
                self.browser.evaluate("document.documentElement.scrollWidth"), 360)
            self.assertEqual(self.browser.evaluate(
                '[...document.getElementById("q").labels].length'), 1)
            self.browser.screenshot(os.path.join(self.shots, "find-phone.png"))
        finally:
            self.browser.call("Emulation.setDeviceMetricsOverride",
                              {"width": 1100, "height": 900, "deviceScaleFactor": 1,
                               "mobile": False})
        page = self.board.read("web", "dovfind.htm").decode("ascii")
        noscript = re.search(r"<noscript>(.*?)</noscript>", page, re.S)
        self.assertIsNotNone(noscript)
        self.assertIn("needs JavaScript", noscript[1])
        self.assertIn('<a href="dovora.htm">', noscript[1])
        self.assertIn('<p align="center"><a href="dovfind.htm">Search all files and new uploads'
                      '</a></p>\r\n', self.board.read("web", "dovora.htm").decode("latin-1"))


if __name__ == "__main__":
    support.main()
