#!/usr/bin/env python3
"""Converts the sample board, with 80 older files more, with --feed and reads dovnew.xml with a
real feed parser (feedparser, Debian's python3-feedparser): no error, the 100 newest dated
files newest first (a day's files in page order) as the listing rules date them, each with its
link, date, category and description, the hostile description as text; the ids unchanged
after a directory moves to another page number; the same bytes from a second run."""

import datetime
import json
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402
from browser_test import FTP_HOST, NOT_INDEXED, href_piece, shown  # noqa: E402
from find_page_test import sample_files  # noqa: E402

WEB_BASE = "files.example.org/board"

# Older than every dated file of the sample, so the feed's 100 hold all 39 of those and the
# newest 61 of these; files the index does not know, so they link their page.
OLDER = "".join(f"OLD{n:03}.ZIP        {n + 1:4} {n % 12 + 1:02}-{n % 28 + 1:02}-{90 + n // 40} "
                f"An old file, number {n}\r\n" for n in range(80))

# Parses the feed on standard input and prints what the tests read of it, as JSON.
READER = r"""
import json, sys, feedparser
feed = feedparser.parse(sys.stdin.buffer.read())
print(json.dumps({
    "bozo": bool(feed.bozo), "problem": str(feed.get("bozo_exception", "")),
    "version": feed.version, "title": feed.feed.get("title"), "id": feed.feed.get("id"),
    "updated": feed.feed.get("updated"), "author": feed.feed.get("author"),
    "links": sorted([link.get("rel"), link.get("href")] for link in feed.feed.get("links", [])),
    "entries": [{"title": e.get("title"), "id": e.get("id"), "link": e.get("link"),
                 "updated": e.get("updated"), "summary": e.get("summary"),
                 "type": e.get("summary_detail", {}).get("type"),
                 "tags": [tag.get("term") for tag in e.get("tags", [])]}
                for e in feed.entries]}))
"""


def feed_parser_python():
    """A Python that can import feedparser: this one, or Debian's, where python3-feedparser
    puts it. None is a skip, except under CI, where it is a failure."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.access(python, os.X_OK) and subprocess.run(
                [python, "-c", "import feedparser"], capture_output=True).returncode == 0:
            return python
    wanted = "feedparser not found (python3-feedparser)"
    if os.environ.get("CI"):
        raise AssertionError(f"{wanted}; under CI it must be installed "
                             "(scripts/install-dependencies --tests)")
    raise unittest.SkipTest(f"{wanted}; scripts/install-dependencies --tests installs it")


def older_board():
    board = support.SampleBoard()
    board.set_config_line(8, WEB_BASE)
    pascal = os.path.join("board", "PCB", "FILES", "PASCAL.TXT")
    board.write(pascal, board.read(pascal) + OLDER.encode("ascii"))
    return board


def run_with_feed(board):
    run = subprocess.run([support.ARGUMENTS.binary, "--feed"], cwd=board.folder,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    assert run.returncode == 0, run.stdout.decode("utf-8", "replace")
    return board.read("web", "dovnew.xml")


class FeedReaderTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.python = feed_parser_python()
        self.board = older_board()
        self.addCleanup(self.board.remove)

    def read_feed(self, data):
        run = subprocess.run([self.python, "-c", READER], input=data, capture_output=True,
                             timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr.decode(errors="replace"))
        return json.loads(run.stdout)

    def expected_link(self, file):
        name = support.PAGES[[page for page, *_ in support.PAGES].index(file["page"])][3]
        if file["linked"] and file["name"] not in NOT_INDEXED and \
                not file["name"].startswith("OLD"):
            return f"ftp://{FTP_HOST}/C/FILES/{name}/" + href_piece(file["name"])
        return f"http://{WEB_BASE}/DERIR{file['page']}.HTM"

    def test_the_newest_files_newest_first_as_a_reader_reads_them(self):
        feed = self.read_feed(run_with_feed(self.board))
        self.assertFalse(feed["bozo"], feed["problem"])
        self.assertEqual(feed["version"], "atom10")
        self.assertEqual(feed["title"], support.BOARD_NAME + " new files")
        self.assertEqual(feed["id"], f"http://{WEB_BASE}/dovnew.xml")
        self.assertEqual(feed["author"], support.BOARD_NAME)
        self.assertEqual(feed["links"], [["alternate", f"http://{WEB_BASE}/dovora.htm"],
                                         ["self", f"http://{WEB_BASE}/dovnew.xml"]])
        dated = [f for f in sample_files(self.board) if f["day"]]
        newest = sorted(dated, key=lambda f: f["day"], reverse=True)[:100]
        self.assertEqual(len(newest), 100)
        self.assertEqual(feed["updated"], f"{newest[0]['day'].isoformat()}T00:00:00Z")
        pages = {page: (conference, description)
                 for page, conference, description, _, _ in support.PAGES}
        expected = [{"title": f["name"], "link": self.expected_link(f),
                     "updated": f"{f['day'].isoformat()}T00:00:00Z", "summary": f["description"],
                     "type": "text/plain",
                     "tags": [" / ".join(map(shown, pages[f["page"]]))]}
                    for f in newest]
        self.assertEqual([{key: value for key, value in entry.items() if key != "id"}
                          for entry in feed["entries"]], expected)
        self.assertEqual(len({entry["id"] for entry in feed["entries"]}), 100)
        tagsoup = [e for e in feed["entries"] if e["title"] == "TAGSOUP.TXT"]
        self.assertEqual([e["summary"] for e in tagsoup], ["</td><img src=x onerror=alert(1)>"])
        days = [datetime.date.fromisoformat(e["updated"][:10]) for e in feed["entries"]]
        self.assertEqual(days, sorted(days, reverse=True))

    def test_ids_stay_when_a_directory_moves_to_another_page(self):
        before = self.read_feed(run_with_feed(self.board))
        # General utilities and the terminal programs trade places in the main board's
        # directory list, and so their page numbers (2 and 3).
        dir_list = os.path.join("board", "PCB", "MAIN", "DIR.LST")
        records = self.board.read(dir_list)
        self.board.write(dir_list, records[:96] + records[192:288] + records[96:192] +
                         records[288:])
        after = self.read_feed(run_with_feed(self.board))
        self.assertFalse(after["bozo"], after["problem"])
        ids = {e["title"]: e["id"] for e in before["entries"]}
        self.assertEqual({e["title"]: e["id"] for e in after["entries"]}, ids)
        links = {e["title"]: e["link"] for e in after["entries"]}
        # UNDELME.ZIP, which the index does not know, links its page, which has moved.
        self.assertEqual(links["UNDELME.ZIP"], f"http://{WEB_BASE}/DERIR3.HTM")
        self.assertEqual({e["title"]: e["link"] for e in before["entries"]}["UNDELME.ZIP"],
                         f"http://{WEB_BASE}/DERIR2.HTM")

    def test_a_second_run_writes_the_same_bytes(self):
        first = run_with_feed(self.board)
        self.assertEqual(run_with_feed(self.board), first)


if __name__ == "__main__":
    support.main()
