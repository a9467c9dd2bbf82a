#!/usr/bin/env python3
"""The sample board of examples/: the committed files are what make-sample-board writes, and
a run on them leaves exactly the pages, index page and debug log that the rules give."""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402

EXAMPLES_NOT_GENERATED = {"make-sample-board", "README.md", ".gitattributes"}

# The directory list as the run builds it: path, description (upper-cased) and the name of
# the first conference that lists the directory (as PCBoard's files give it).
DIRECTORY_LIST = [
    ("NEWUP", "NEW UPLOADS, NOT YET CHECKED", "Main Board"),
    ("UTIL", "GENERAL UTILITIES", "Main Board"),
    ("COMMS", "MODEM AND TERMINAL PROGRAMS", "Main Board"),
    ("DOCS", "TEXTS & DOCUMENTS", "Main Board"),
    ("CLANG", "C COMPILERS AND LIBRARIES", "Programming"),
    ("PASCAL", "PASCAL AND MODULA-2", "Programming"),
    ("ARCADE", "ARCADE AND ACTION GAMES", "Games"),
    ("ADVENT", "TEXT ADVENTURES", "Games"),
    ("HAMLOG", "LOGGING AND CONTEST SOFTWARE", "Amateur Radio and Electronics Workshop"),
    ("CIRCUIT", "CIRCUIT DESIGN AND SIMULATION", "Amateur Radio and Electronics Workshop"),
    ("PAINT", "PAINT PROGRAMS AND VIEWERS", "Art & M\x81sic"),
    ("MUSIC", "MUSIC TRACKERS AND SOUND TOOLS", "Art & M\x81sic"),
]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def files_below(folder):
    found = set()
    for root, _, names in os.walk(folder):
        found.update(os.path.relpath(os.path.join(root, name), folder) for name in names)
    return found


def expected_debug_log(board):
    config = board.read("listora.cfg").decode("latin-1").split("\r\n")[:-1]
    skip = board.read("board", "PCB", "SKIPDIRS.LST").decode("latin-1").split("\r\n")[:-1]
    directory_list = [support.text_path(name).ljust(39) + description.ljust(40) + conference
                      for name, description, conference in DIRECTORY_LIST] + [" " * 79]
    pages = [support.text_path(name) + " - " + f"W:\\DERIR{page}.HTM"
             for page, _, _, name, _ in support.PAGES]
    contents = [description.ljust(69) + str(page).ljust(10) + conference
                for page, conference, description, _, _ in support.PAGES]
    return crlf(
        ["====== listora.cfg ======"] + config
        + ["", "====== clist.$$$======", "1-5"]
        + ["", "====== skip directory contents ======"] + skip
        + ["", "====== Conference Groups ======", " 1 "]
        + ["", "====== PCBOARD DAT VARIABLES ======", "GenDir$= ",
           "BBSName$= " + support.BOARD_NAME, "Cnames$= C:\\PCB\\CNAMES"]
        + ["", "====== Number of Conferences ======", "NumOfConferences=  5"]
        + ["", "====== dirlist.$$$ ======"] + directory_list
        + ["", "====== File text listings being processed ======"] + pages
        + ["", "====== CONTENTS PAGE ======"] + contents
        + ["", "====== PCBOARD.DAT ======", "Lines in file: 100",
           "Line 31: C:\\PCB\\CNAMES", "Line 94: " + support.BOARD_NAME])


def escaped(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def name_text(text):
    """A name from the board's files as a page holds it: escaped, and each byte of 128 or more
    as the character reference of its code page 437 letter."""
    return "".join(f"&#{ord(bytes([ord(c)]).decode('cp437'))};" if ord(c) >= 128 else c
                   for c in escaped(text))


def expected_index_page(web_base):
    q = '"'
    title = support.BOARD_NAME + " File Directory Links"
    lines = [
        "<html>", "<head>", "<title>DOVORA Directory Links</title>",
        "<meta name=" + q + "DOVORA" + q + ">", "</head>", "<body>",
        "<h1 align=" + q + "center" + q + "><font color=" + q + "#0000FF" + q + ">"
        + " " * round((80 - len(title)) / 2) + title + "</font></h1>",
        "</center>", "",
        "<table border=" + q + "1" + q + " width=" + q + "100%" + q + ">", "<tr>",
        "<td width=" + q + "50%" + q + "><p align=" + q + "center" + q + "><font color=" + q
        + "#FF0000" + q + "><strong>" + support.BOARD_NAME
        + " Conference</strong></font></td>",
        "<td width=" + q + "50%" + q + "><p align=" + q + "center" + q + "><font color=" + q
        + "#FF0000" + q
        + "><strong>Conference File Directory Description</strong></font></td>",
        "</tr>"]
    for page, conference, description, _, _ in support.PAGES:
        link = "http://" + web_base + "/DERIR" + str(page) + ".HTM"
        lines += [
            "<tr>",
            "<td width=" + q + "50%" + q + "><strong><font color=" + q + "#800000" + q
            + "size=" + q + "2" + q + ">" + name_text(conference) + "</font></strong></td>",
            "<td width=" + q + "50%" + q + "><font size=" + q + "2" + q + "><strong><a href="
            + q + escaped(link) + q + ">" + name_text(description) + "</a></strong></td>",
            "</tr>"]
    return crlf(lines + ["</table>", "</body>", "</html>"])


class SampleBoardTest(unittest.TestCase):
    maxDiff = None

    def test_committed_sample_is_what_the_generator_writes(self):
        examples = os.path.join(support.ARGUMENTS.source_dir, "examples")
        with tempfile.TemporaryDirectory(prefix="listora-generated-") as generated:
            subprocess.run([os.path.join(examples, "make-sample-board"), generated],
                           check=True, timeout=60)
            written = files_below(generated)
            self.assertEqual(files_below(examples) - EXAMPLES_NOT_GENERATED, written)
            _, differing, missing = filecmp.cmpfiles(examples, generated, sorted(written),
                                                     shallow=False)
            self.assertEqual((differing, missing), ([], []))

    def test_run_on_the_sample_board(self):
        board = support.SampleBoard()
        self.addCleanup(board.remove)
        before = {"board/" + name: board.read("board", name)
                  for name in files_below(board.path("board"))}
        result = board.run()
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode("utf-8"),
                         support.sample_final_screen().plain_text())
        pages = {f"web/DERIR{page}.HTM" for page, _, _, _, _ in support.PAGES}
        self.assertEqual(files_below(board.folder),
                         set(before) | pages | {"web/dovora.htm", "listora.cfg",
                                                "listora.drv", "debug.htm"})
        self.assertEqual({name: board.read(name) for name in before}, before)
        self.assertEqual(board.read("debug.htm"), expected_debug_log(board))
        self.assertEqual(board.read("web", "dovora.htm"), expected_index_page("127.0.0.1:8000"))


if __name__ == "__main__":
    support.main()
