"""What the script tests share: their arguments, the sample board in a fresh folder, the
screens that the rules make the program show, and the finding of external tools."""

import argparse
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

# Exit status that ctest counts as a skipped test (SKIP_RETURN_CODE in tests/CMakeLists.txt).
SKIPPED = 77

ROWS, COLUMNS = 25, 80
LIGHT_GREY, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, YELLOW = 7, 10, 11, 12, 14

ARGUMENTS = None


def main():
    """Reads the options that tests/CMakeLists.txt passes, then runs the script's tests. Exits
    1 when a test fails, SKIPPED when none failed but some were skipped, else 0."""
    global ARGUMENTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--support-address", default="your system operator")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--cpack", default="cpack")
    ARGUMENTS, rest = parser.parse_known_args()
    for name in ("binary", "build_dir", "source_dir"):
        setattr(ARGUMENTS, name, os.path.abspath(getattr(ARGUMENTS, name)))
    program = unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
    if not program.result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if program.result.skipped else 0)


def require_tool(label, setting, names):
    """The path of an external tool: the environment variable `setting`, else the first of
    `names` on PATH. A missing tool skips the calling test, except under CI, where it fails
    it."""
    path = os.environ.get(setting) or next(filter(None, map(shutil.which, names)), None)
    if path and os.access(path, os.X_OK):
        return path
    wanted = f"{label} not found (looked for ${setting} and {', '.join(names)} on PATH)"
    if os.environ.get("CI"):
        raise AssertionError(f"{wanted}; under CI it must be installed "
                             "(scripts/install-dependencies --tests)")
    raise unittest.SkipTest(f"{wanted}; scripts/install-dependencies --tests installs it")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class LocalWebServer:
    """A folder served over HTTP on 127.0.0.1, on a port the system picks, by the standard
    library's file server (or `handler`, one built on it)."""

    def __init__(self, folder, handler=QuietHandler):
        bound = functools.partial(handler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), bound)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def fetch(self, url):
        """The status and body of a GET of `url`."""
        try:
            with urllib.request.urlopen(url, timeout=30) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, b""

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class SampleBoard:
    """A copy of examples/ in a fresh temporary folder, ready for a run: the board (drive C:),
    listora.cfg, listora.drv and an empty web folder (drive W:)."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="listora-sample-")
        examples = os.path.join(ARGUMENTS.source_dir, "examples")
        shutil.copytree(os.path.join(examples, "board"), self.path("board"))
        for name in ("listora.cfg", "listora.drv"):
            shutil.copy(os.path.join(examples, name), self.folder)
        os.mkdir(self.path("web"))

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def read(self, *parts):
        with open(self.path(*parts), "rb") as source:
            return source.read()

    def write(self, relative, data):
        with open(self.path(relative), "wb") as target:
            target.write(data)

    def set_config_line(self, number, text):
        """Replaces line `number` (from 1) of listora.cfg, keeping its CR LF line ends."""
        lines = self.read("listora.cfg").split(b"\r\n")
        lines[number - 1] = text.encode("latin-1")
        self.write("listora.cfg", b"\r\n".join(lines))

    def run(self):
        """Runs the program in the board's folder, output not a terminal."""
        return subprocess.run([ARGUMENTS.binary], cwd=self.folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


class Screen:
    """The 80x25 screen a run must leave: characters and their foreground colours."""

    def __init__(self):
        self.cells = [[(" ", LIGHT_GREY)] * COLUMNS for _ in range(ROWS)]

    def put(self, row, column, text, colour):
        for offset, character in enumerate(text):
            self.cells[row - 1][column - 1 + offset] = (character, colour)
        return self

    def rows(self):
        return ["".join(character for character, _ in row).rstrip() for row in self.cells]

    def plain_text(self):
        """The screen as the program prints it when its output is not a terminal."""
        rows = self.rows()
        while rows and not rows[-1]:
            rows.pop()
        return "".join(row + "\n" for row in rows)

    def colours(self):
        """(row, column, colour) of every non-blank cell."""
        return [(r + 1, c + 1, colour) for r, row in enumerate(self.cells)
                for c, (character, colour) in enumerate(row) if character != " "]


def banner(screen):
    return screen.put(1, 1, " " * 19 + "LISTORA" + "  " + "V2.0 ", LIGHT_RED)


# The last page of the sample board is page 12 (unless a test moves it), the directory text
# C:\PCB\FILES\MUSIC.TXT; its page screen stays on the screen when the run ends.
def sample_final_screen(last_page=12):
    return (banner(Screen())
            .put(12, 1, "Converting the following Directory List : ", LIGHT_GREEN)
            .put(14, 1, r"C:\PCB\FILES\MUSIC.TXT", YELLOW)
            .put(16, 1, "To :", LIGHT_GREEN)
            .put(18, 1, f"W:\\DERIR{last_page}.HTM", YELLOW))


def error_report_screen(error_number, failure_point):
    """The three-line report of the general failure policy, in the colour in force (light
    grey after the start-up screen)."""
    return (Screen()
            .put(1, 1, f"Error :  {error_number} ", LIGHT_GREY)
            .put(2, 1, f"Error in Line Number : {failure_point} ", LIGHT_GREY)
            .put(3, 1, f"Notify {ARGUMENTS.support_address} of this problem.", LIGHT_GREY))


def message_screen(message):
    return Screen().put(1, 1, message, LIGHT_GREY)


BOARD_NAME = "Northwind Harbour BBS"
SKIP_LINES = 2

# The pages of the sample board, in the order written: page number, conference name and
# description (both upper-cased by the run), the directory text's name in C:\PCB\FILES, and
# whether the members list names it (its files offered to everyone). Line 1 of the directory
# list, C:\PCB\FILES\NEWUP.TXT, is in the skip list and gets no page; line 13 is the closing
# line.
PAGES = [
    (2, "MAIN BOARD", "GENERAL UTILITIES", "UTIL", True),
    (3, "MAIN BOARD", "MODEM AND TERMINAL PROGRAMS", "COMMS", True),
    (4, "MAIN BOARD", "TEXTS & DOCUMENTS", "DOCS", True),
    (5, "PROGRAMMING", "C COMPILERS AND LIBRARIES", "CLANG", True),
    (6, "PROGRAMMING", "PASCAL AND MODULA-2", "PASCAL", True),
    (7, "GAMES", "ARCADE AND ACTION GAMES", "ARCADE", False),
    (8, "GAMES", "TEXT ADVENTURES", "ADVENT", True),
    (9, "AMATEUR RADIO AND ELECTRONICS WORKSHOP", "LOGGING AND CONTEST SOFTWARE", "HAMLOG",
     True),
    (10, "AMATEUR RADIO AND ELECTRONICS WORKSHOP", "CIRCUIT DESIGN AND SIMULATION", "CIRCUIT",
     True),
    (11, "ART & M\x81SIC", "PAINT PROGRAMS AND VIEWERS", "PAINT", False),
    (12, "ART & M\x81SIC", "MUSIC TRACKERS AND SOUND TOOLS", "MUSIC", True),
]


def text_path(name):
    return "C:\\PCB\\FILES\\" + name + ".TXT"


def directory_text_lines(board, name):
    """The lines of a sample directory text after its header lines, as a page shows them: one
    code page 437 glyph for each byte. The sample's lines are all shorter than 79 characters
    and end with CR LF, so the reader's length limit never applies."""
    data = board.read("board", "PCB", "FILES", name + ".TXT")
    assert data.endswith(b"\r\n") and b"\n" not in data.replace(b"\r\n", b"")
    lines = data[:-2].split(b"\r\n")[SKIP_LINES:]
    assert all(len(line) <= 78 for line in lines)
    return [line.decode("cp437") for line in lines]
