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


def expected_debug_log(board, directories=DIRECTORY_LIST, pages=support.PAGES):
    """The log of a run on the board whose directory list is `directories` (an empty name for
    a directory with an empty path) and whose pages are `pages`."""
    config = board.read("listora.cfg").decode("latin-1").split("\r\n")[:-1]
    skip = board.read("board", "PCB", "SKIPDIRS.LST").decode("latin-1").split("\r\n")[:-1]
    directory_list = [(support.text_path(name) if name else "").ljust(39) + description.ljust(40)
                      + conference for name, description, conference in directories] + [" " * 79]
    texts = [support.text_path(name) + " - " + f"W:\\DERIR{page}.HTM"
             for page, _, _, name, _ in pages]
    contents = [description.ljust(69) + str(page).ljust(10) + conference
                for page, conference, description, _, _ in pages]
    return crlf(
        ["====== listora.cfg ======"] + config
        + ["", "====== clist.$$$======", "1-5"]
        + ["", "====== skip directory contents ======"] + skip
        + ["", "====== Conference Groups ======", " 1 "]
        + ["", "====== PCBOARD DAT VARIABLES ======", "GenDir$= ",
           "BBSName$= " + support.BOARD_NAME, "Cnames$= C:\\PCB\\CNAMES"]
        + ["", "====== Number of Conferences ======", "NumOfConferences=  5"]
        + ["", "====== dirlist.$$$ ======"] + directory_list
        + ["", "====== File text listings being processed ======"] + texts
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


def expected_index_page(web_base, pages=support.PAGES):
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
    for page, conference, description, _, _ in pages:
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

    def test_bytes_that_end_a_line_in_the_board_s_fields(self):
        """A NUL, LF, CR or Ctrl-Z in a field that the work files carry (a description, a
        conference name, a whole record of NULs): every page and index row is there, with a
        blank where the byte was, and nothing else is written."""
        cases = [
            ("Ctrl-Z in the description of the directory that gets no page",
             lambda board: set_description(board, "MAIN", 0, b"New uploads, not yet\x1achecked"),
             {}, None),
            ("CR and a host path in a description",
             lambda board: set_description(board, "MAIN", 1, b"First\r/etc/passwd"),
             {"UTIL": "FIRST /ETC/PASSWD"}, None),
            ("CR and the board's own settings file in a description",
             lambda board: set_description(board, "MAIN", 2, b"Modem\rC:\\PCB\\PCBOARD.DAT"),
             {"COMMS": "MODEM C:\\PCB\\PCBOARD.DAT"}, None),
            ("LF in a description",
             lambda board: set_description(board, "MAIN", 3, b"Texts\n& documents"),
             {"DOCS": "TEXTS & DOCUMENTS"}, None),
            ("three NULs in a description",
             lambda board: set_description(board, "PROG", 0, b"C compilers\0\0\0and libraries"),
             {"CLANG": "C COMPILERS   AND LIBRARIES"}, None),
            ("a directory-list record of NULs after the first of its conference",
             lambda board: patch(board, "board/PCB/PROG/DIR.LST", 96, bytes(96), insert=True),
             {}, "CLANG"),
            ("Ctrl-Z in the name of conference 0",
             lambda board: patch(board, "board/PCB/CNAMES.@@@", 2, b"Main\x1aBoard"), {}, None),
        ]
        pages_by_name = {name: (conference, description, members)
                         for _, conference, description, name, members in support.PAGES}
        for label, change, descriptions, nul_record_after in cases:
            with self.subTest(label):
                directories = []
                for name, description, conference in DIRECTORY_LIST:
                    directories.append((name, descriptions.get(name, description), conference))
                    if name == nul_record_after:
                        directories.append(("", "", conference))
                pages = [(number, pages_by_name[name][0], description, name,
                          pages_by_name[name][2])
                         for number, (name, description, _) in enumerate(directories, 1)
                         if name in pages_by_name]

                board = support.SampleBoard()
                self.addCleanup(board.remove)
                change(board)
                before = {"board/" + name: board.read("board", name)
                          for name in files_below(board.path("board"))}
                result = board.run()
                self.assertEqual(result.returncode, 0)
                self.assertEqual(result.stdout.decode("utf-8"),
                                 support.sample_final_screen(pages[-1][0]).plain_text())
                written = {f"web/DERIR{number}.HTM" for number, _, _, _, _ in pages}
                self.assertEqual(files_below(board.folder),
                                 set(before) | written | {"web/dovora.htm", "listora.cfg",
                                                          "listora.drv", "debug.htm"})
                self.assertEqual({name: board.read(name) for name in before}, before)
                for number, _, description, _, _ in pages:
                    page = board.read("web", f"DERIR{number}.HTM").decode("latin-1")
                    self.assertIn("\r\n" + description_line(description) + "\r\n", page)
                self.assertEqual(board.read("debug.htm"),
                                 expected_debug_log(board, directories, pages))
                self.assertEqual(board.read("web", "dovora.htm"),
                                 expected_index_page("127.0.0.1:8000", pages))


def set_description(board, conference_folder, record, description):
    """Puts `description`, blank padded, into the description field of record `record` (from 0)
    of the conference's directory-list file."""
    patch(board, f"board/PCB/{conference_folder}/DIR.LST", 96 * record + 59,
          description.ljust(35, b" "))


def patch(board, relative, offset, data, insert=False):
    """Writes `data` over the file's bytes from `offset`, or puts it in front of them."""
    old = board.read(*relative.split("/"))
    board.write(relative, old[:offset] + data + old[offset + (0 if insert else len(data)):])


def description_line(description):
    """A page's description line: the description centred in a band of 78 characters."""
    before = round((40 - len(description)) / 2)  # half-way goes to the even count
    return ("================---" + " " * before + '<font color="#0000FF">'
            + name_text(description) + "</font>" + " " * (40 - before - len(description))
            + "---================")


if __name__ == "__main__":
    support.main()
