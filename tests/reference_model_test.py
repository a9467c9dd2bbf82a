"""Hand-computed cases for the reference model (reference_model.py): the directory text reader,
the entry columns, the href and page-text encodings, numbers with a fraction, and whole runs on
tiny boards built byte by byte. Run directly: python3 tests/reference_model_test.py"""

import os
import random
import shutil
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model as model  # noqa: E402

CRLF = b"\r\n"
RED = b'<em><font color="#FF0000">'
SIZE = b'<em><font color="#FF00FF">'
DATE = b'<em><font color="#0000FF">'
TEXT = b'<em><font color="#000080">'
END = b"</font></em>"


def read_all_lines(data):
    text = model.DirectoryText(data)
    lines = [text.read_line()]
    while not text.at_end():
        lines.append(text.read_line())
    return lines


class DirectoryTextTest(unittest.TestCase):
    def test_lines_keep_every_byte(self):
        a79, b79 = b"A" * 79, b"B" * 79
        digits = bytes(48 + k % 10 for k in range(100))
        cases = [
            (b"A" * 78 + CRLF + b"B", [b"A" * 78, b"B"]),
            (a79 + CRLF + b"B", [a79, b"B"]),
            (a79 + b"\n" + b"B", [a79, b"B"]),
            (a79 + CRLF, [a79]),
            (a79, [a79]),
            (a79 + b"\r", [a79]),
            (b"A" * 80 + CRLF, [a79, b"A"]),
            (b"A" * 80 + b"\n", [a79, b"A"]),
            (a79 + b79 + CRLF, [a79, b79]),
            (a79 + b79 + b"\n" + b"C", [a79, b79, b"C"]),
            (a79 + b"\r\r\n" + b"B", [a79, b"B"]),
            (a79 + b"\r" + b"B" + CRLF, [a79, b"B"]),
            (a79 + b"\r\r" + b"\n\n", [a79, b""]),
            (digits + CRLF, [digits[:79], digits[79:]]),
            (b"\r" * 60 + b"X" * 30 + b"\n", [b"X" * 30]),
            (b"\xb3" + b"A" * 77 + b"\xcd" + b"\xcd", [b"\xb3" + b"A" * 77 + b"\xcd", b"\xcd"]),
            (b"", [b""]),
        ]
        for data, lines in cases:
            with self.subTest(data=data):
                self.assertEqual(read_all_lines(data), lines)

    def test_header_lines_are_skipped_by_line_feeds(self):
        text = model.DirectoryText(b"H" * 200 + CRLF + b"H2\r\nA\r\n")
        text.skip_header_lines(2.0)
        self.assertEqual(text.read_line(), b"A")
        self.assertTrue(text.at_end())


class EncodingTest(unittest.TestCase):
    def test_href_text(self):
        cases = [
            (b"#1WOLF3D.ARJ", b"%231WOLF3D.ARJ"),
            (b"F&F.ARC", b"F&amp;F.ARC"),
            (b":alert().foo", b"%3Aalert().foo"),
            (b"100%.ZIP", b"100%25.ZIP"),
            (b'A"B <C>', b"A%22B%20%3CC%3E"),
            (b"C/DL/\x8f\t/", b"C/DL/%8F%09/"),
            (b"az-._~!$'()*+,;=@/", b"az-._~!$'()*+,;=@/"),
        ]
        for text, href in cases:
            with self.subTest(text=text):
                self.assertEqual(model.href_text(text), href)

    def test_page_text(self):
        self.assertEqual(model.page_text(b"\x8f\x86\xc4"), b"&#197;&#229;&#9472;")
        self.assertEqual(model.page_text(b'<&>"\xff'), b"&lt;&amp;&gt;&quot;&#160;")

    def test_code_page_437_table_is_the_standard_one(self):
        for byte in range(128, 256):
            self.assertEqual(chr(model.CP437_HIGH[byte - 128]), bytes([byte]).decode("cp437"))
            self.assertEqual(model.glyph(byte), bytes([byte]).decode("cp437"))


def single(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


class NumberTest(unittest.TestCase):
    def test_digits(self):
        cases = [
            (3.0, b"3"),
            (1234567.0, b"1234567"),
            (10.001953125, b"10.001953"),
            (0.5, b"0.5"),
            (1234567.5, b"1234567.5"),
            (2.0 ** -16, b"0.000015258789"),
            (-0.5, b"0.5"),
            (single(1 / 3), b"0.33333334"),
            (single(0.1), b"0.1"),
            (1.00390625, b"1.0039062"),  # two 8-digit decimals as near: the even one
        ]
        for value, digits in cases:
            with self.subTest(value=value):
                self.assertEqual(model.number_digits(value), digits)
        self.assertEqual(model.number_text(-0.5), b"-0.5")

    def test_shortest_decimal_reads_back_and_is_shortest(self):
        rng = random.Random(5)
        for _ in range(3000):
            value = single(rng.choice([rng.uniform(0, 1), rng.uniform(1, 2e6),
                                       rng.uniform(0, 1e-4)]))
            if value == int(value):
                continue
            text = model.shortest_decimal(value)
            self.assertNotIn("e", text)
            self.assertEqual(single(float(text)), value)
            significant = len(text.replace(".", "").lstrip("0"))
            if significant > 1:
                shorter = "%.*e" % (significant - 2, value)
                self.assertNotEqual(single(float(shorter)), value, (value, text))


def entry(name, size=b"", col22=b" ", date=b"", col32=b" ", description=b""):
    """A directory-text line from its columns."""
    return name.ljust(12) + size.rjust(9) + col22 + date.ljust(9) + col32 + description


class TinyBoard:
    """A board of one conference with one directory text C:\\FILES\\DIR1.TXT, in a temporary
    folder: drive C: is the folder c, drive W: (HtmlDir) the folder web."""

    def __init__(self, text, board_name=b"Tiny BBS", description=b"UTILITIES",
                 conference_name=b"MAIN", link_mode=b"FTP", index=b"", record_size=96,
                 cnames_tail=b"", list_path=b"C:\\FILES\\DIR1.TXT", html_dir=b"W:\\"):
        self.folder = tempfile.mkdtemp(prefix="listora-model-test-")
        config = [b"C:\\PCB\\FILES.IDX", b"0", html_dir, b"C:\\PCB", b"NONE", b"ALL",
                  b"ftp.example.org", b"www.example.org", b"http://x.example/", link_mode,
                  b"NO", b"ALL", b"DEBUG ON"]
        self.put("listora.cfg", b"".join(line + CRLF for line in config))
        self.put("listora.drv", b"C: c\nW: web\n")
        os.makedirs(os.path.join(self.folder, "web"))
        pcboard = [b"x"] * 94
        pcboard[30] = b"C:\\PCB\\CNAMES"
        pcboard[93] = board_name
        self.put("c/PCB/PCBOARD.DAT", b"".join(line + CRLF for line in pcboard))
        cnames = bytearray(record_size.to_bytes(2, "little") + bytes(2 * record_size))
        cnames[2 + record_size:2 + record_size + len(conference_name) + 1] = (
            conference_name + b"\x00")
        path = b"C:\\PCB\\CONF1.LST\x00"
        cnames[2 * record_size - 64:2 * record_size - 64 + len(path)] = path
        self.put("c/PCB/CNAMES.@@@", bytes(cnames) + cnames_tail)
        self.put("c/PCB/CNAMES.ADD", bytes(512))
        self.put("c/PCB/CONF1.LST", list_path.ljust(30) + b" " * 29 + description.ljust(37))
        self.put("c/PCB/FILES.IDX", index or bytes(128))
        self.put("c/FILES/DIR1.TXT", text)

    def put(self, relative, data):
        path = os.path.join(self.folder, *relative.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as target:
            target.write(data)

    def run(self):
        try:
            return model.run_board(self.folder)
        finally:
            shutil.rmtree(self.folder)


def index_file(names_and_paths):
    """A file-location index of (IndexKey, path text) pairs, keys grouped by first letter."""
    pairs = sorted(names_and_paths, key=lambda pair: max(0, min(pair[0][0] - 64, 26)))
    header = bytearray(len(pairs).to_bytes(2, "little"))
    for k in range(1, 28):
        first = sum(1 for key, _ in pairs if max(0, min(key[0] - 64, 26)) < k)
        header += (first if k <= 26 else len(pairs)).to_bytes(2, "little")
    header += bytes(128 - len(header))
    names = b"".join(key + n.to_bytes(2, "little") for n, (key, _) in enumerate(pairs))
    paths = b"".join((path + b"\x00").ljust(64, b"\x00") for _, path in pairs)
    return bytes(header) + names + paths


def body(page):
    """The lines of a page after its 12 header lines."""
    return page.split(CRLF)[12:-1]


class FormatterTest(unittest.TestCase):
    def test_entry_columns_and_links(self):
        index = index_file([(b"#1WOLF3DARJ", b"C:\\GAMES\\"),
                            (b"F&F     ARC", b" C:\\DL\\A#B %\x8f\\ ")])
        heading = b"Birmingham Telecommunications & <Radio> Club"
        text = CRLF.join([
            entry(b"#1WOLF3D.ARJ", b"12345", b" ", b"01-02-93", b" ", b"Wolfenstein"),
            entry(b"F&F.ARC", b"99", b" ", b"12-31-99", b" ", b"Fight & flight"),
            entry(b"A", b"7"),
            heading,
            b"AB ",
            b" " * 31 + b"| more",
        ])
        result = TinyBoard(text, index=index).run()
        self.assertEqual(result.status, 0)
        self.assertEqual(body(result.files["web/DERIR1.HTM"]), [
            RED + b'<a href="ftp://ftp.example.org/C/GAMES/%231WOLF3D.ARJ">#1WOLF3D.ARJ</a>'
            + END + SIZE + b"    12345" + END + b" " + DATE + b"01-02-93 " + END + b" "
            + TEXT + b"Wolfenstein" + END,
            RED + b'<a href="ftp://ftp.example.org/C/DL/A%23B%20%25%8F/F&amp;F.ARC">'
            + b"F&amp;F.ARC</a>" + END + b"     " + SIZE + b"       99" + END + b" " + DATE
            + b"12-31-99 " + END + b" " + TEXT + b"Fight &amp; flight" + END,
            RED + b"A" + END + b" " * 11 + SIZE + b"        7" + END + b" " + DATE + b" " * 9
            + END + b" " + TEXT + END,
            # Birmingham T | elecommun | i | cations & | space | <Radio> Club
            RED + b"Birmingham T" + END + SIZE + b"elecommun" + END + b"i" + DATE
            + b"cations &amp;" + END + b" " + TEXT + b"&lt;Radio&gt; Club" + END,
            RED + b"AB" + END + b" " + SIZE + END + b" " + DATE + END + b" " + TEXT + END,
            TEXT + b" " * 31 + b"| more" + END,
        ])

    def test_columns_22_and_32_are_kept_and_escaped(self):
        text = entry(b"NAME", b"1", b"<", b"DATE", b"&", b"desc")
        page = TinyBoard(text).run().files["web/DERIR1.HTM"]
        self.assertEqual(body(page), [
            RED + b"NAME" + END + b" " * 8 + SIZE + b"        1" + END + b"&lt;" + DATE
            + b"DATE     " + END + b"&amp;" + TEXT + b"desc" + END])

    def test_code_page_437_bytes_show_as_their_glyphs(self):
        index = index_file([(b"F\x99R     ZIP", b"C:\\SPEL\\")])
        text = (entry(b"f\x99r.zip", b"1", b"\xb3", b"01-02-93", b"\xba", b"Sm\x86 spel")
                + CRLF + b" \xda\xc4\xbf")
        page = TinyBoard(text, index=index).run().files["web/DERIR1.HTM"]
        self.assertEqual(body(page), [
            RED + b'<a href="ftp://ftp.example.org/C/SPEL/f%99r.zip">f&#214;r.zip</a>' + END
            + b" " * 5 + SIZE + b"        1" + END + b"&#9474;" + DATE + b"01-02-93 " + END
            + b"&#9553;" + TEXT + b"Sm&#229; spel" + END,
            TEXT + b" &#9484;&#9472;&#9488;" + END])

    def test_url_link_and_side_file(self):
        index = index_file([(b"#1WOLF3DARJ", b"C:\\GAMES\\"), (b"F&F     ARC", b"C:\\DL\\")])
        text = entry(b"#1wolf3d.arj", b"1") + CRLF + entry(b"f&f.arc", b"2")
        result = TinyBoard(text, index=index, link_mode=b"URL").run()
        first = (RED + b'<a href="http://x.example/C/GAMES/%231wolf3d.arj">#1wolf3d.arj</a>'
                 + END)
        second = RED + b'<a href="http://x.example/C/DL/f&amp;f.arc">f&amp;f.arc</a>' + END
        lines = body(result.files["web/DERIR1.HTM"])
        self.assertEqual(lines[0][:len(first) + 1], first + b"<")
        self.assertEqual(lines[1][:len(second) + 6], second + b"     <")
        self.assertEqual(result.files["listora.x"], second + first[len(second):])

    def test_long_lines_come_back_whole(self):
        long_line = entry(b"LONG.ZIP", b"1", description=b"d" * 60)
        text = long_line + CRLF + b"X" * 79 + CRLF + b"Y"
        page = TinyBoard(text).run().files["web/DERIR1.HTM"]
        # 92 bytes: the first 79 hold 47 of the 60 "d"s, the other 13 make an entry of their own
        self.assertEqual(body(page)[1:], [
            RED + b"d" * 12 + END + SIZE + b"d" + END + b" " + DATE + END + b" " + TEXT + END,
            RED + b"X" * 12 + END + SIZE + b"X" * 9 + END + b"X" + DATE + b"X" * 9 + END
            + b"X" + TEXT + b"X" * 47 + END,
            TEXT + b"Y" + END,
        ])


class CodePage437Test(unittest.TestCase):
    def test_names_and_descriptions_as_character_references(self):
        board_name = b"K\x8eLLE \xc4 BBS"  # 11 bytes: A = 32.5 rounded to 32, S = 24
        result = TinyBoard(b"", board_name=board_name, description=b"\x8fre",
                           conference_name=b"M\x86l").run()
        page = result.files["web/DERIR1.HTM"].split(CRLF)
        self.assertEqual(page[6], b"=" + b" " * 32 + b"K&#196;LLE &#9472; BBS" + b" " * 33
                         + b"=")
        # "\x8fRE": 3 bytes, C = 18.5 rounded to 18, E = 19
        self.assertEqual(page[8], b"================---" + b" " * 18
                         + b'<font color="#0000FF">&#197;RE</font>' + b" " * 19
                         + b"---================")
        index = result.files["web/dovora.htm"].split(CRLF)
        self.assertEqual(index[6], b'<h1 align="center"><font color="#0000FF">' + b" " * 24
                         + b"K&#196;LLE &#9472; BBS File Directory Links</font></h1>")
        self.assertEqual(index[15], b'<td width="50%"><strong><font color="#800000"size="2">'
                         b"M&#229;L</font></strong></td>")
        self.assertEqual(index[16], b'<td width="50%"><font size="2"><strong><a href='
                         b'"http://www.example.org/DERIR1.HTM">&#197;RE</a></strong></td>')
        self.assertIn(b"\r\nBBSName$= " + board_name + CRLF, result.files["debug.htm"])


class NumberOfConferencesTest(unittest.TestCase):
    def test_a_ctrl_z_after_the_records_shows_as_a_fraction(self):
        # 2 + 11 x 512 + 1 bytes: (5633 / 512) - 1 = 10.001953125
        result = TinyBoard(b"", record_size=512, cnames_tail=bytes(9 * 512) + b"\x1a").run()
        self.assertIn(b"\r\nNumOfConferences=  10.001953\r\n", result.files["debug.htm"])


class StoppedRunTest(unittest.TestCase):
    def test_a_page_stopped_in_its_header_is_not_left(self):
        board = TinyBoard(b"A.ZIP", board_name=b"B" * 78)
        board.put("web/DERIR1.HTM", b"old page")
        result = board.run()
        self.assertEqual(result.status, 1)
        self.assertTrue(result.screen.startswith("Error :  5\n"))
        self.assertNotIn("web/DERIR1.HTM", result.files)
        self.assertEqual(sorted(n for n in result.files if n.startswith("web/")), [])
        self.assertEqual(result.files["contents.$$$"],
                         b"UTILITIES".ljust(69) + b"1".ljust(10) + b"MAIN" + CRLF)

    def test_a_page_stopped_in_its_body_is_not_left(self):
        index = bytearray(index_file([(b"A       ZIP", b"C:\\X")]))
        index[128 + 13:] = b"P" * 64  # a path record without its NUL
        result = TinyBoard(entry(b"A.ZIP", b"1"), index=bytes(index)).run()
        self.assertEqual(result.status, 1)
        self.assertTrue(result.screen.startswith("Error :  5\n"))
        self.assertNotIn("web/DERIR1.HTM", result.files)

    def test_an_index_page_stopped_in_its_title_is_not_left(self):
        board = TinyBoard(b"", board_name=b"N" * 61)
        board.put("web/dovora.htm", b"old index")
        result = board.run()
        self.assertEqual(result.status, 1)
        self.assertIn("web/DERIR1.HTM", result.files)
        self.assertNotIn("web/dovora.htm", result.files)


class DotsTest(unittest.TestCase):
    def test_dots_of_a_drive_path_are_taken_from_its_text(self):
        for path in [b"C:..\\..\\FILES\\DIR1.TXT", b"C:\\..\\FILES\\DIR1.TXT",
                     b"C:\\NOPE\\..\\FILES\\.\\DIR1.TXT", b"C:\\FILES\\DIR1.TXT\\..\\DIR1.TXT",
                     b"C:/FILES/SUB/../DIR1.TXT"]:
            with self.subTest(path=path):
                result = TinyBoard(b"A", list_path=path).run()
                self.assertEqual(body(result.files["web/DERIR1.HTM"]), [TEXT + b"A" + END])
                self.assertIn(CRLF + path + b" - W:\\\\DERIR1.HTM" + CRLF,
                              result.files["debug.htm"])

    def test_dots_of_a_relative_path_keep_their_host_meaning(self):
        result = TinyBoard(b"A", list_path=b"c\\PCB\\..\\FILES\\DIR1.TXT").run()
        self.assertIn("web/DERIR1.HTM", result.files)
        result = TinyBoard(b"A", list_path=b"c\\NOPE\\..\\FILES\\DIR1.TXT").run()
        self.assertEqual(result.status, 0)
        self.assertNotIn("web/DERIR1.HTM", result.files)

    def test_html_dir_with_dots(self):
        result = TinyBoard(b"A", html_dir=b"W:\\..\\X\\..").run()
        self.assertIn("web/DERIR1.HTM", result.files)
        self.assertIn("web/dovora.htm", result.files)


if __name__ == "__main__":
    unittest.main(verbosity=1)
