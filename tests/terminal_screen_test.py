#!/usr/bin/env python3
"""Runs listora in real terminals (tmux panes of 80x25, 120x40 and 60x20) on the sample board
and on boards that stop with a report, and compares each pane, text and colours, with the
screen that the run must leave, as a terminal of that size shows it. Also checks that with
standard output not a terminal the same screen comes out as plain text, without a single
control sequence."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402

# Keeps the pane open after the program ends without writing anything into it (tmux's own
# remain-on-exit would print a notice and scroll the screen), and records the exit status.
# Standard error, where a stopped run tells the operator more, is kept out of the pane: the
# pane shows the screen alone.
PANE_COMMAND = '"$1" 2> "$2.err"; echo $? > "$2.part"; mv "$2.part" "$2"; exec sleep 3600'

TMUX_CONFIG = "set -g status off\n"

# DOS colour of each ANSI colour number 0-7 (ANSI counts red as 1, DOS blue as 1).
DOS_COLOUR_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\))")


def dos_colour(ansi):
    if ansi is None or ansi > 15:
        return ansi
    return DOS_COLOUR_OF_ANSI[ansi & 7] + (ansi & 8)


def cells_with_colours(captured):
    """Parses `capture-pane -e` output into rows of (character, foreground, background);
    colours are DOS colour numbers 0-15, or None for the terminal's default. Attributes carry
    across rows, as tmux writes only their changes."""
    foreground, background, bold = None, None, False
    rows = []
    for line in captured.split("\n")[:-1]:
        row = []
        position = 0
        while position < len(line):
            match = SGR.match(line, position)
            if match:
                codes = [int(code) if code else 0 for code in re.split("[;:]", match.group(1))]
                index = 0
                while index < len(codes):
                    code = codes[index]
                    if code == 0:
                        foreground, background, bold = None, None, False
                    elif code == 1:
                        bold = True
                    elif code == 22:
                        bold = False
                    elif 30 <= code <= 37:
                        foreground = code - 30
                    elif 90 <= code <= 97:
                        foreground = code - 90 + 8
                    elif code == 39:
                        foreground = None
                    elif 40 <= code <= 47:
                        background = code - 40
                    elif 100 <= code <= 107:
                        background = code - 100 + 8
                    elif code == 49:
                        background = None
                    elif code in (38, 48) and index + 2 < len(codes) and codes[index + 1] == 5:
                        if code == 38:
                            foreground = codes[index + 2]
                        else:
                            background = codes[index + 2]
                        index += 2
                    index += 1
                position = match.end()
                continue
            other = OTHER_ESCAPE.match(line, position)
            if other:
                position = other.end()
                continue
            shown = foreground
            if bold and shown is not None and shown < 8:
                shown += 8
            row.append((line[position], dos_colour(shown), dos_colour(background)))
            position += 1
        rows.append(row)
    return rows


class TmuxPane:
    """One private tmux server with one pane of `columns` x `rows` running listora in
    `folder`."""

    def __init__(self, tmux, folder, columns, rows):
        self.tmux = tmux
        self.work = tempfile.mkdtemp(prefix="listora-tmux-")
        self.socket = os.path.join(self.work, "socket")
        self.status_file = os.path.join(self.work, "status")
        config = os.path.join(self.work, "tmux.conf")
        with open(config, "w") as out:
            out.write(TMUX_CONFIG)
        self.command("-f", config, "new-session", "-d", "-s", "run", "-x", str(columns),
                     "-y", str(rows), "-c", folder, "sh", "-c", PANE_COMMAND, "listora-pane",
                     support.ARGUMENTS.binary, self.status_file)

    def command(self, *arguments):
        return subprocess.run([self.tmux, "-S", self.socket, *arguments], check=True,
                              capture_output=True, text=True, stdin=subprocess.DEVNULL,
                              timeout=60).stdout

    def wait_for_exit_status(self):
        deadline = time.monotonic() + 120  # a guard against a hanging run, not a measurement
        while not os.path.exists(self.status_file):
            if time.monotonic() > deadline:
                raise AssertionError("listora did not end in the tmux pane")
            time.sleep(0.05)
        with open(self.status_file) as status:
            return int(status.read())

    def show(self, format_string):
        return self.command("display-message", "-p", "-t", "run", format_string).strip()

    def capture(self, history_lines, *options):
        """The pane's lines, with the last `history_lines` lines that scrolled off its top."""
        return self.command("capture-pane", "-p", "-t", "run", "-S", str(-history_lines),
                            *options)

    def close(self):
        subprocess.run([self.tmux, "-S", self.socket, "kill-server"], capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=60)
        for name in os.listdir(self.work):
            os.remove(os.path.join(self.work, name))
        os.rmdir(self.work)


def shorten_pcboard_dat(board):
    """PCBOARD.DAT cut to 93 lines: the board name on line 94 is missing (error 62)."""
    lines = board.read("board", "PCB", "PCBOARD.DAT").split(b"\r\n")
    board.write("board/PCB/PCBOARD.DAT", b"\r\n".join(lines[:93]) + b"\r\n")


def break_drive_map(board):
    board.write("listora.drv", board.read("listora.drv") + b"W web\n")


def remove_config(board):
    os.remove(board.path("listora.cfg"))


def select_only_conference_without_files(board):
    """Only conference 5, which has no directory-list path, and no main board: no conference
    screen follows the start-up screen and its conference number."""
    board.set_config_line(11, "NO")
    board.set_config_line(12, "5")


LONG_FOLDER = "D" * 70


def use_long_html_folder(board):
    """HtmlDir of 570 characters: the page file name fills rows 18 to 25, and its line end
    scrolls the screen up by one row."""
    os.makedirs(board.path("web", *[LONG_FOLDER] * 8))
    board.set_config_line(3, "W:" + ("\\" + LONG_FOLDER) * 8)


def scrolled_page_screen():
    name = "W:" + ("\\" + LONG_FOLDER) * 8 + "\\DERIR12.HTM"
    screen = (support.Screen()
              .put(11, 1, "Converting the following Directory List : ", support.LIGHT_GREEN)
              .put(13, 1, r"C:\PCB\FILES\MUSIC.TXT", support.YELLOW)
              .put(15, 1, "To :", support.LIGHT_GREEN))
    for row, start in enumerate(range(0, len(name), support.COLUMNS), 17):
        screen.put(row, 1, name[start:start + support.COLUMNS], support.YELLOW)
    return screen


def text_of(cells):
    return "".join(character for character, _ in cells).rstrip()


FAILURE_POINT = re.compile(r"Error in Line Number : (\d+)$")


def expected_screen(case, rows):
    """The screen of `case`; an error report takes its failure point from the screen, whose
    value is the program's own, once its shape is checked."""
    if case == "sample board":
        return support.sample_final_screen()
    if case == "PCBOARD.DAT of 93 lines":
        match = FAILURE_POINT.match(rows[1] if len(rows) > 1 else "")
        if not match:
            raise AssertionError(f"row 2 is not a failure point line: {rows[1:2]}")
        return support.error_report_screen(62, match.group(1))
    if case == "start-up screen and conference number":
        return (support.banner(support.Screen())
                .put(12, 1, "Setting up LISTORA, please wait.......", support.LIGHT_CYAN)
                .put(12, 41, " 5 ", support.LIGHT_GREY))
    if case == "page name that scrolls the screen":
        return scrolled_page_screen()
    if case == "bad drive map line":
        return support.message_screen("LISTORA Drive map error in listora.drv line 5")
    return support.message_screen("LISTORA Config file not found")


# (case, how the sample board is spoilt, exit status)
CASES = [
    ("sample board", None, 0),
    ("start-up screen and conference number", select_only_conference_without_files, 0),
    ("page name that scrolls the screen", use_long_html_folder, 0),
    ("PCBOARD.DAT of 93 lines", shorten_pcboard_dat, 1),
    ("bad drive map line", break_drive_map, 1),
    ("no listora.cfg", remove_config, 1),
]


# (columns, rows) of the panes: the screen's own size, a larger terminal, and a smaller one.
TERMINAL_SIZES = [(80, 25), (120, 40), (60, 20)]


class TerminalScreenTest(unittest.TestCase):
    def board_for(self, spoil):
        board = support.SampleBoard()
        self.addCleanup(board.remove)
        if spoil:
            spoil(board)
        return board

    def test_screen_in_terminals_of_three_sizes(self):
        tmux = support.require_tool("tmux", "LISTORA_TMUX", ["tmux"])
        for columns, rows in TERMINAL_SIZES:
            for case, spoil, exit_status in CASES:
                with self.subTest(f"{columns}x{rows}: {case}"):
                    board = self.board_for(spoil)
                    pane = TmuxPane(tmux, board.folder, columns, rows)
                    self.addCleanup(pane.close)
                    self.assertEqual(pane.show("#{pane_width}x#{pane_height}"),
                                     f"{columns}x{rows}")
                    self.assertEqual(pane.wait_for_exit_status(), exit_status)
                    self.check_pane(pane, case, columns, rows)

    def check_pane(self, pane, case, columns, rows):
        """The pane after the run, as a terminal of its size shows the final screen: each row
        cut at the pane's width, then the cursor on the line below the screen. On a pane of
        25 rows or fewer that line is made by scrolling the pane up by one, so the screen's
        first row is the last line of the pane's history. A pane of fewer than 25 rows shows
        the screen's rows above its last row, on which a terminal draws every lower row of the
        screen: that row holds whichever was drawn last, and is only checked to be blank or
        one of the final screen's rows that it stands for."""
        scrolled = 1 if rows <= support.ROWS else 0
        lines = [line.rstrip() for line in pane.capture(scrolled).split("\n")[:-1]]
        self.assertEqual(len(lines), scrolled + rows)
        joined = pane.capture(scrolled, "-J").split("\n")[:-1]
        self.assertEqual(len(joined), len(lines), "a row wrapped into the next one")
        self.assertEqual(pane.show("#{cursor_x},#{cursor_y}"),
                         f"0,{min(support.ROWS, rows - 1)}", "the cursor below the screen")

        screen = expected_screen(case, lines)
        cut = [row[:columns] for row in screen.cells]
        texts = [text_of(row) for row in cut]
        fitting = support.ROWS if rows >= support.ROWS else rows - 1
        wanted = cut[:fitting]
        if fitting < support.ROWS:
            folded = lines[fitting]
            self.assertIn(folded, [""] + texts[fitting:], "the pane's last row of the screen")
            wanted.append(cut[texts.index(folded, fitting)] if folded else [])
        wanted += [[]] * (len(lines) - len(wanted))
        self.assertEqual(lines, [text_of(row) for row in wanted])

        coloured = cells_with_colours(pane.capture(scrolled, "-e"))
        wrong = []
        for row, cells in enumerate(wanted, 1):
            for column, (character, colour) in enumerate(cells, 1):
                if character == " ":
                    continue
                row_cells = coloured[row - 1]
                cell = row_cells[column - 1] if column <= len(row_cells) else None
                if cell is None or cell[1] != colour:
                    wrong.append((row, column, colour, cell))
        self.assertEqual(wrong, [], "(line, column, colour wanted, cell found)")
        backgrounds = {cell[2] for row in coloured for cell in row}
        self.assertLessEqual(backgrounds, {0, None}, "every cell on black")

    def test_screen_as_plain_text_when_output_is_not_a_terminal(self):
        for case, spoil, exit_status in CASES:
            with self.subTest(case):
                board = self.board_for(spoil)
                result = board.run()
                self.assertEqual(result.returncode, exit_status)
                control = sorted({byte for byte in result.stdout if byte < 32 and byte != 10}
                                 | ({0x7F} & set(result.stdout)))
                self.assertEqual(control, [], "control bytes on standard output")
                text = result.stdout.decode("utf-8")
                expected = expected_screen(case, text.split("\n"))
                self.assertEqual(text, expected.plain_text())
                # A finished run of the sample board has nothing to tell besides its screen;
                # a stopped one says on standard error what stopped it.
                self.assertEqual(result.stderr.startswith(b"listora: "), exit_status == 1)
                self.assertEqual(result.stderr == b"", exit_status == 0)


if __name__ == "__main__":
    support.main()
