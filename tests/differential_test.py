"""Randomized differential test: builds random small boards, runs the real listora binary and
the reference model (reference_model.py) on each, and compares every file the run leaves (the
set of files and each byte), the final plain screen and the exit status.

    python3 differential_test.py --binary build/listora [--support-address TEXT]

LISTORA_DIFF_BOARDS sets how many boards are made (default 400), LISTORA_DIFF_SEED the first
seed (default 1); LISTORA_DIFF_KEEP names a folder where every board that differs is kept.
A board's seed alone makes it again: --seed N --boards 1 --keep DIR.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference_model  # noqa: E402

DEFAULT_BOARDS = 400
CRLF = b"\r\n"

PRINTABLE = bytes(range(32, 127))
MARKUP_BYTES = b"&<>\""
HIGH = bytes(range(128, 256))
CONTROLS = b"\t\t\t\x00\x00" + bytes(range(1, 32)) + b"\x7f"
CP437_LETTERS = b"\x8f\x86\xc4\x8e\x84\x94\x99\x81\x9a\xe1\x80\x87\xa5\xb3\xcd\xff"


# ----------------------------------------------------------------------------------------------
# Random pieces


class Pieces:
    """Random texts, names and numbers of the kinds a board holds."""

    def __init__(self, rng):
        self.rng = rng

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, *choices):
        return self.rng.choice(choices)

    def text(self, length, spice=0.05, controls=0.0):
        """Printable bytes with some markup characters and high bytes, and optionally control
        bytes (TAB and NUL more often than the others)."""
        out = bytearray()
        for _ in range(length):
            r = self.rng.random()
            if r < spice:
                out.append(self.rng.choice(MARKUP_BYTES))
            elif r < 2 * spice:
                out.append(self.rng.choice(HIGH))
            elif r < 2 * spice + controls:
                out.append(self.rng.choice(CONTROLS))
            else:
                out.append(self.rng.choice(PRINTABLE))
        return bytes(out)

    def accented(self, text, share=0.3):
        """The text with some bytes turned into code page 437 letters and box lines."""
        return bytes(self.rng.choice(CP437_LETTERS) if self.chance(share) else byte
                     for byte in text)

    def word(self, low=1, high=8):
        return bytes(self.rng.choice(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                     for _ in range(self.rng.randint(low, high)))

    def case_variant(self, text):
        """The same name in another letter case, sometimes."""
        r = self.rng.random()
        if r < 0.55:
            return text.upper()
        if r < 0.8:
            return text.lower()
        return bytes(b ^ 32 if (65 <= b <= 90 or 97 <= b <= 122) and self.chance(0.5) else b
                     for b in text)


# ----------------------------------------------------------------------------------------------
# The board


class Board:
    """Host files of a board, with DOS paths on drive C: (folder "c") and W: (folder "web")
    stored under names in varying letter case."""

    def __init__(self, pieces):
        self.p = pieces
        self.files = {}
        self.folders = set()
        self.folder_names = {}

    def host_path(self, dos_path):
        """The host file of a DOS path: each folder keeps the letter case first chosen for it,
        the file's own name gets a case of its own."""
        drive = dos_path[:1].upper()
        base = {b"C": "c", b"W": "web"}[drive]
        parts = [part for part in dos_path[2:].replace(b"/", b"\\").split(b"\\") if part]
        host = base
        for part in parts[:-1]:
            key = (host, part.upper())
            if key not in self.folder_names:
                self.folder_names[key] = self.p.case_variant(part).decode("latin-1")
            host = host + "/" + self.folder_names[key]
            self.folders.add(host)
        return host + "/" + self.p.case_variant(parts[-1]).decode("latin-1")

    def put(self, dos_path, data):
        self.files[self.host_path(dos_path)] = data

    def put_own(self, name, data):
        self.files[name] = data

    def write(self, folder):
        os.makedirs(folder)
        for name in sorted(self.folders | {"c", "web"}):
            os.makedirs(os.path.join(folder, name), exist_ok=True)
        for name, data in self.files.items():
            if name in self.folders:
                continue
            path = os.path.join(folder, *name.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as target:
                target.write(data)


def upper_is(text, wanted):
    """Equal when both are upper-cased."""
    return text.upper() == wanted.upper()


def text_file(lines, pieces, crlf=0.9):
    """Lines joined with CR LF (sometimes LF alone), the last line end sometimes left out."""
    end = CRLF if pieces.chance(crlf) else b"\n"
    data = b"".join(line + (b"\r\x00\n" if pieces.chance(0.01) else end) for line in lines)
    if lines and pieces.chance(0.15):
        data = data[:-len(end)]
    if data and pieces.chance(0.03):
        at = pieces.rng.randrange(len(data))
        data = data[:at] + b"\x00" * pieces.rng.randint(1, 3) + data[at:]
    return data


class BoardMaker:
    """One random board from one seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.p = Pieces(self.rng)
        self.board = Board(self.p)

    # -- directory texts and the index ----------------------------------------------------------
    def file_name(self):
        p = self.p
        r = self.rng.random()
        if r < 0.4:
            name = p.word(1, 8) + b"." + p.word(3, 3)
        elif r < 0.5:
            name = p.word(1, 8) + b"." + p.word(1, 2)
        elif r < 0.58:
            name = p.word(1, 11)
        elif r < 0.63:
            name = p.word(9, 10) + b"." + p.word(1, 2)
        elif r < 0.68:
            name = self.rng.choice([b"_", b"$", b"1", b"-", b"."]) + p.word(1, 6) + b".ZIP"
        elif r < 0.72:
            name = p.word(1, 3) + self.rng.choice([b"&", b"<", b">", b'"']) + p.word(1, 3) + b".ZIP"
        elif r < 0.8:
            name = p.pick(p.word(1, 1), p.word(11, 11), p.word(8, 8) + b"." + p.word(3, 3),
                          p.word(1, 1) + b"." + p.word(1, 1))
        elif r < 0.92:
            name = (p.word(0, 3) + p.pick(b"#", b"%", b":", b"&", b'"', b" ") + p.word(1, 4)
                    + p.pick(b".ARJ", b".ZIP", b".ZIP", b".TXT", b"", b".#1", b"%"))
            if p.chance(0.2):
                name = p.pick(b"#1WOLF3D.ARJ", b"F&F.ARC", b"100%.ZIP")
        else:
            name = p.word(1, 8) + b"." + p.word(3, 3)
            name = name.lower() if p.chance(0.5) else p.case_variant(name)
            if p.chance(0.4):
                name = name[:1] + p.accented(name[1:])
        return name[:12]

    def entry_line(self, name):
        p = self.p
        size = str(self.rng.randint(0, 99999999)).encode().rjust(9)
        date = b"%02d-%02d-%02d" % (self.rng.randint(1, 12), self.rng.randint(1, 28),
                                     self.rng.randint(0, 99))
        line = name.ljust(12) + size + b" " + date.ljust(9) + b" "
        return line + p.text(self.rng.randint(0, 50), spice=0.06, controls=0.02)

    def long_line(self):
        """A line of 78 to 160 bytes, where the 79-byte limit and the byte after it matter."""
        p = self.p
        length = p.pick(78, 79, 79, 80, self.rng.randint(81, 160), 158)
        if p.chance(0.5):
            return self.entry_line(self.file_name()).ljust(length, b"-")[:length]
        return p.text(length, controls=0.02)

    def heading(self):
        """A heading that starts in column 1, so that it is cut as an entry, with non-blanks
        in columns 22 and 32."""
        p = self.p
        line = bytearray(p.pick(b"Birmingham Telecommunications Exchange",
                                b"Programs for the IBM PC and compatibles",
                                p.word(12, 12) + p.word(20, 40)))
        line = line.ljust(self.rng.randint(32, 79), b"x")
        for column in (22, 32):
            line[column - 1] = p.pick(ord("<"), ord("&"), ord("m"), ord("-"), 0xB3)
        return bytes(line)

    def directory_text(self, names_out):
        p = self.p
        lines = []
        ends = {}
        for _ in range(self.rng.randint(0, 4)):
            lines.append(p.text(self.rng.randint(0, 90), controls=0.02))
        for _ in range(self.rng.randint(0, 14)):
            r = self.rng.random()
            if r < 0.45:
                name = self.file_name()
                names_out.append(name)
                lines.append(self.entry_line(name))
            elif r < 0.55:
                lines.append(self.long_line())
                ends[len(lines) - 1] = p.pick(CRLF, CRLF, b"\n", b"\r\r\n", b"\r")
            elif r < 0.6:
                lines.append(self.heading())
            elif r < 0.7:
                lines.append(b" " * 31 + b"| " + p.text(self.rng.randint(0, 45)))
            elif r < 0.78:
                lines.append(p.text(self.rng.randint(0, 3), controls=0.1))
            elif r < 0.86:
                lines.append(p.text(self.rng.randint(76, 200), controls=0.03))
            elif r < 0.92:
                cr = b"\r" * self.rng.randint(1, 70)
                lines.append(p.text(self.rng.randint(0, 30)) + cr + p.text(self.rng.randint(0, 40)))
            else:
                lines.append(p.text(self.rng.randint(0, 79), spice=0.1, controls=0.1))
        for line in lines:
            if len(line) >= 3 and line[:1] != b" " and p.chance(0.3):
                names_out.append(line[:12])
        r = self.rng.random()
        end = CRLF if r < 0.75 else (b"\n" if r < 0.9 else b"\r")
        line_ends = [ends.get(k, end) for k in range(len(lines))]
        if line_ends and p.chance(0.2):
            line_ends[-1] = b""
        if p.chance(0.05):
            lines.append(p.text(79))
            line_ends.append(p.pick(b"", b"\r"))
        data = b"".join(line + line_end for line, line_end in zip(lines, line_ends))
        if p.chance(0.05):
            data += b"\x1a"
        return data

    def index_file(self, names):
        p = self.p
        rng = self.rng
        keys = [reference_model.index_key(name[:12]) for name in names if p.chance(0.85)]
        keys = [k for k in keys if len(k) == 11]
        for _ in range(rng.randint(0, 8)):
            keys.append(reference_model.index_key(self.file_name()).ljust(11)[:11])
        if p.chance(0.3):
            keys.append(b"readme  txt")
        if keys and p.chance(0.3):
            keys.append(rng.choice(keys))
        many_paths = p.chance(0.15)
        path_count = rng.randint(260, 300) if many_paths else rng.randint(1, 6)
        paths = []
        for _ in range(path_count):
            r = rng.random()
            if r < 0.5:
                text = b"C:\\" + p.word(1, 8) + b"\\"
            elif r < 0.65:
                text = b"  c:\\dl\\" + p.word(1, 5) + b"\\ "
            elif r < 0.75:
                text = b"C:X:\\TWO:COLONS\\" + p.text(rng.randint(0, 6))
            elif r < 0.78:
                text = b""
            elif r < 0.93:
                text = (p.pick(b"C:\\", b" C:", b"J:") + p.word(0, 3)
                        + b"".join(p.pick(b"#", b"%", b":", b" ", b"\x8f", b"\xc4", b"\\", b"A")
                                   for _ in range(rng.randint(1, 6)))
                        + p.pick(b"\\", b"", b" "))
            else:
                text = p.text(rng.randint(0, 40))
            text = text.replace(b"\x00", b"")[:63]
            record = text + b"\x00" + p.text(63 - len(text))
            paths.append(record[:64])

        def group(key):
            first = key[0]
            if first < 65:
                return 0
            if first <= 90:
                return first - 64
            return 26

        rng.shuffle(keys)
        keys.sort(key=group)
        letters = []
        for k in range(1, 28):
            letters.append(sum(1 for key in keys if group(key) < k) if k <= 26 else len(keys))
        if p.chance(0.1) and letters:
            letters[rng.randrange(27)] = rng.randint(0, len(keys) + 3)
        count = len(keys)
        if p.chance(0.08):
            count = max(0, count + rng.randint(-3, 3))
        header = bytearray(count.to_bytes(2, "little"))
        for value in letters:
            header += value.to_bytes(2, "little")
        header += p.text(72)
        body = bytearray()
        for key in keys:
            if many_paths and p.chance(0.5):
                number = rng.randint(256, path_count - 1)
            else:
                number = rng.randint(0, min(path_count, 256) - 1)
            if p.chance(0.03):
                number = path_count + rng.randint(0, 3)
            body += key + number.to_bytes(2, "little")
            if number < path_count and p.chance(0.01):
                paths[number] = (paths[number].replace(b"\x00", b"!") + p.text(64))[:64]
        data = bytes(header) + bytes(body) + b"".join(paths)
        if p.chance(0.05):
            data = data[:rng.randint(0, 60)]
        elif p.chance(0.05):
            data = data[:len(data) - rng.randint(1, 100)]
        return data

    # -- directory-list files -------------------------------------------------------------------
    def dotted(self, path, width=1000):
        """The path with "." and ".." components that leave its meaning as it is: taken from
        the text for a path with a drive or a leading separator ("X\\.." anywhere, ".." at
        the top), by the host for a relative one ("." anywhere, a folder left and entered
        again, or now and then a missing folder entered and left)."""
        p = self.p
        head = path[:2] if path[1:2] == b":" else b""
        rest = path[len(head):]
        lead = rest[:1] if rest[:1] in (b"\\", b"/") else b""
        parts = rest[len(lead):].split(b"\\")
        anchored = bool(head or lead)
        for _ in range(self.rng.randint(1, 2)):
            r = self.rng.random()
            at = self.rng.randrange(len(parts))
            if r < 0.3:
                parts[at:at] = [b"."]
            elif anchored and r < 0.6:
                parts[at:at] = [p.pick(p.word(1, 8), parts[at] or b"X"), b".."]
            elif anchored:
                parts[0:0] = [b".."] * self.rng.randint(1, 3)
            elif at < len(parts) - 1 and parts[at] not in (b"", b".", b".."):
                parts[at + 1:at + 1] = [b"..", parts[at]]
            elif p.chance(0.2):
                parts[0:0] = [b"NOPE", b".."]
        text = head + lead + b"\\".join(parts)
        return text if len(text) <= width else path

    def path_field(self, dos_path, width):
        p = self.p
        if p.chance(0.12):
            dos_path = self.dotted(dos_path, width)
        text = p.case_variant(dos_path)
        if p.chance(0.08):
            text = text.replace(b"\\", b"/", self.rng.randint(1, 3))
        if p.chance(0.05):
            text = text.replace(b"\\", b"\\\\", 1)
        if p.chance(0.03):
            text = text.replace(b":\\", b":", 1)
        if p.chance(0.2) and len(text) + 2 <= width:
            text = b" " * self.rng.randint(1, width - len(text)) + text
        pad = b"\x00" if p.chance(0.1) else b" "
        return text[:width].ljust(width, pad)

    def directory_list(self, pool):
        p = self.p
        records = bytearray()
        for _ in range(self.rng.randint(0, 6)):
            r = self.rng.random()
            if r < 0.75 and pool:
                path = self.path_field(self.rng.choice(pool), 30)
            elif r < 0.87:
                path = b" " * 30
            else:
                path = p.text(self.rng.randint(1, 29), controls=0.05)
                if path.lstrip(b" ")[:1] in (b"\\", b"/"):
                    path = b"X" + path
                path = path.ljust(30)
            padding = self.p.pick(b" ", b" ", b"\x00")
            description = p.text(self.rng.randint(0, 35))
            if p.chance(0.15):
                description = p.accented(description)
            description = description.ljust(35, padding)
            if p.chance(0.03):
                at = self.rng.randrange(35)
                description = (description[:at] + p.pick(b"\r", b"\n", b"\x1a")
                               + description[at + 1:])
            records += path + p.text(29) + description + p.text(2)
        if p.chance(0.15):
            records += p.text(self.rng.randint(1, 95))
        return bytes(records)

    def full_directory_list(self):
        """A list of 2600 distinct directories, to fill the directory table."""
        records = bytearray()
        for k in range(2600):
            records += (b"C:\\F\\D%05d.TXT" % k).ljust(30) + b" " * 29 + (b"DIR %d" % k).ljust(35)
            records += b"  "
        return bytes(records)

    # -- the whole board ------------------------------------------------------------------------
    def make(self, folder):
        p = self.p
        rng = self.rng
        board = self.board

        # Directory texts.
        pool = []
        names = []
        for k in range(rng.randint(2, 9)):
            r = rng.random()
            if r < 0.6:
                dos = b"C:\\FILES\\DIR%d.TXT" % k
            elif r < 0.75:
                dos = b"C:\\FILES\\SUB\\L%d" % k
            elif r < 0.85:
                dos = b"C:\\FILES2\\D%d.LST" % k
            elif r < 0.9:
                dos = b"D:\\OTHER\\D%d.TXT" % k
            elif r < 0.93:
                dos = b"C:\\FILES"
            elif r < 0.95:
                dos = p.pick(b"W:\\DERIR1.HTM", b"W:\\HTML\\DERIR2.HTM", b"dirlist.$$$",
                             b"listora.cfg", b"c\\pcb\\pcboard.dat")
            else:
                dos = b"C:\\FILES\\X" + p.word(1, 12) + b".TXT"
            pool.append(dos[:30])
            if dos.startswith(b"C:\\FILES\\") or dos.startswith(b"C:\\FILES2\\"):
                if p.chance(0.85):
                    board.put(dos, self.directory_text(names))
                if p.chance(0.05):
                    board.put(dos, self.directory_text(names))

        # Conferences.
        many_conferences = p.chance(0.03)
        conference_count = rng.randint(90, 150) if many_conferences else rng.randint(1, 6)
        r = rng.random()
        if r < 0.7:
            record_size = rng.randint(66, 300)
        elif r < 0.88:
            record_size = rng.choice([64, 65, 66, 96, 224])
        elif r < 0.95:
            record_size = rng.randint(32, 63)
        elif r < 0.97:
            record_size = rng.randint(1, 31)
        else:
            record_size = rng.choice([0, 256 + rng.randint(0, 50)])
        size = max(record_size, 1)
        cnames = bytearray(size.to_bytes(2, "little") if record_size else b"\x00\x00")
        cnames += b"\x00" * (size * (conference_count + 1))
        additions = bytearray(b"\x00" * (256 * (conference_count + 1)))
        table_full = p.chance(0.015)
        parade = p.chance(0.03)
        parade_bytes = bytes(b for b in range(1, 256) if b not in (13, 26)) * 2
        for n in range(conference_count + 1):
            name = p.text(rng.randint(0, 14), spice=0.08, controls=0.04)
            if p.chance(0.15):
                name = p.accented(name)
            name_field = name + b"\x00" if len(name) < 14 else name
            if p.chance(0.05):
                line_break = p.pick(b"\r", b"\n", b"\x1a", b"\r\n")
                name_field = p.text(3) + line_break + p.text(3) + b"\x00"
            fills_row = p.chance(0.1)
            if fills_row:
                name_field = p.text(14).replace(b"\x00", b"!")
            if parade:
                at = rng.randrange(253)
                name_field = parade_bytes[at:at + 14]
            start = 2 + n * size
            cnames[start:start + len(name_field)] = name_field
            r = rng.random()
            list_name = b"C:\\PCB\\CONF%d.LST" % rng.randint(0, conference_count + 1)
            if r < 0.7:
                path = p.case_variant(list_name)
                if p.chance(0.1):
                    path = self.dotted(path, 32)
            elif r < 0.75:
                path = p.pick(b" ", b"") + list_name + b" " * self.rng.randint(1, 4)
            elif r < 0.82:
                path = b"PCB\\CONF%d.LST" % n
            elif r < 0.87:
                path = b""
            elif r < 0.92:
                path = b"C:\\PCB\\" + p.word(26, 26)
            else:
                path = b"C:\\PCB\\NOLIST%d.LST" % n
            if many_conferences and p.chance(0.9):
                path = b""
            elif p.chance(0.02):
                path = b"C:\\PCB\\"
            elif p.chance(0.03):
                path = path.replace(b":\\", b":", 1)
            elif p.chance(0.04):
                path = path + p.pick(b"\r", b"\n", b"\x1a", b"\r\n") + p.word(0, 2)
            path_field = path + b"\x00" if len(path) < 33 else path
            position = (n + 1) * size - 64
            if position >= 0:
                cnames[position:position + len(path_field)] = path_field
            continuation = p.text(rng.randint(0, 47), spice=0.08)
            if p.chance(0.1):
                continuation = p.accented(continuation)
            if p.chance(0.4):
                continuation = b""
            if fills_row:
                continuation = p.text(42).replace(b"\x00", b"!")
            field = continuation + b"\x00" if len(continuation) < 47 else continuation
            if parade:
                at = rng.randrange(253)
                field = parade_bytes[at:at + 47]
            additions[256 * n + 208:256 * n + 208 + len(field)] = field
        if p.chance(0.2):
            cnames += p.text(rng.randint(1, size))
        elif p.chance(0.1):
            cnames += p.pick(b"\x1a", bytes(size // 2), b"\x1a" * rng.randint(2, 9))
        if p.chance(0.05):
            cnames = cnames[:rng.randint(0, 30)]
        if p.chance(0.1):
            additions = additions[:rng.randint(0, len(additions))]
        cnames_dos = p.pick(b"C:\\PCB\\CNAMES", b"c:\\pcb\\cnames", b"C:\\PCB\\CNAMES",
                            b"C:/PCB/CNAMES", b"C:PCB\\CNAMES")
        if p.chance(0.1):
            cnames_dos = self.dotted(cnames_dos)
        board.put(b"C:\\PCB\\CNAMES.@@@", bytes(cnames))
        if p.chance(0.98):
            board.put(b"C:\\PCB\\CNAMES.ADD", bytes(additions))
        for k in range(conference_count + 2):
            if p.chance(0.8):
                board.put(b"C:\\PCB\\CONF%d.LST" % k, self.directory_list(pool))
        if table_full:
            board.put(b"C:\\PCB\\CONF1.LST", self.full_directory_list())
            for k in (7, 1234, 2498, 2499, 2500, 2599):
                board.put(b"C:\\F\\D%05d.TXT" % k, self.directory_text(names))

        # PCBOARD.DAT.
        line_count = rng.randint(94, 105) if p.chance(0.97) else rng.randint(20, 93)
        lines = [p.text(rng.randint(0, 20), spice=0.02, controls=0.001)
                 for _ in range(line_count)]
        if len(lines) > 30:
            lines[30] = cnames_dos + (b" " if p.chance(0.02) else b"")
        if len(lines) > 93:
            r = rng.random()
            length = (rng.randint(0, 30) if r < 0.8 else rng.randint(55, 64) if r < 0.93
                      else rng.randint(74, 82))
            lines[93] = p.text(length, spice=0.08)
            if p.chance(0.15):
                lines[93] = p.accented(lines[93])
            if p.chance(0.03):
                lines[93] = lines[93][:3] + b"\n" + lines[93][3:]
        if p.chance(0.01):
            lines[rng.randrange(len(lines))] += b"\x1a"
        board.put(b"C:\\PCB\\PCBOARD.DAT", text_file(lines, p, crlf=0.99))

        # The index.
        if p.chance(0.97):
            board.put(b"C:\\PCB\\FILES.IDX", self.index_file(names))

        # Skip and members lists.
        def list_lines(share):
            out = []
            for dos in pool:
                if p.chance(share):
                    text = p.case_variant(dos)
                    r = rng.random()
                    if r < 0.15:
                        text = b"  " + text
                    elif r < 0.3:
                        text = text + b" "
                    elif r < 0.35:
                        text = text[:3] + b" " + text[3:]
                    elif r < 0.4:
                        text = b"\t" + text
                    out.append(text)
            if p.chance(0.1):
                out.append(b"")
            if p.chance(0.3):
                out.append(p.text(rng.randint(0, 20), controls=0.05))
            rng.shuffle(out)
            return out

        skip_setting = p.pick(b"NONE", b"none", b"C:\\PCB\\SKIP.LST", b"C:\\PCB\\SKIP.LST",
                              b"c:\\pcb\\skip.lst")
        if p.chance(0.03):
            skip_setting = b"NONE "
        if p.chance(0.96):
            board.put(b"C:\\PCB\\SKIP.LST", text_file(list_lines(0.3), p))
        members_setting = p.pick(b"ALL", b"all", b"C:\\PCB\\DO.LNK", b"C:\\PCB\\DO.LNK",
                                 b"c:\\pcb\\do.lnk", b"ALL ")
        if p.chance(0.93):
            board.put(b"C:\\PCB\\DO.LNK", text_file(list_lines(0.7), p))
        if members_setting == b"ALL " and p.chance(0.5):
            board.put_own("ALL ", text_file(list_lines(0.7), p))

        # The web folder and files left by earlier runs.
        html_dir = p.pick(b"W:\\", b"W:", b"W:\\HTML", b"w:\\html\\", b"W:\\HTML")
        if p.chance(0.05):
            html_dir = b"W:\\NOPE"
        if p.chance(0.04):
            html_dir = b"W:" + b"\\" * p.pick(rng.randint(60, 700), 63, 62, 143) + b"HTML"
        if p.chance(0.05):
            html_dir = p.pick(b"web\\html", b"WEB", b"web/", b".")
        web = ("web/html" if b"HTML" in html_dir.upper() else "." if html_dir == b"."
               else "web")
        board.folders.add(web)
        for _ in range(rng.randint(0, 4)):
            old = p.pick("DERIR%d.HTM", "derir%d.htm", "DeRiR%d.HtM", "DERIR%d.HTML",
                         "XDERIR%d.HTM", "DERIR.HTM", "dovora.htm", "DOVORA.HTM", "index.htm")
            name = old % rng.randint(1, 30) if "%d" in old else old
            board.files[web + "/" + name] = p.text(rng.randint(0, 40))
        if p.chance(0.01):
            board.folders.add(web + "/DERIR1.HTM")
        for own in ("dirlist.$$$", "contents.$$$", "clist.$$$", "listora.x", "debug.htm"):
            if p.chance(0.12):
                board.put_own(p.pick(own, own, own.upper()), p.text(rng.randint(0, 300)))
            if p.chance(0.02):
                board.put_own(own.upper(), p.text(rng.randint(0, 300)))

        # listora.cfg and listora.drv.
        config = [
            p.pick(b"C:\\PCB\\FILES.IDX", b"c:\\pcb\\files.idx", b"C:\\PCB\\FILES.IDX"),
            p.pick(b"0", b"0", b"1", b"2", b" 3", b"2 lines", b"", b"-1", b"1.5", b"2.0000001",
                   b"1D1", b"+1", b"x", b"1E400", b"\t2", b"1E", b".", b"-0", b"00002", b"2E-0",
                   b"0.2E1"),
            html_dir,
            p.pick(b"C:\\PCB", b"c:\\pcb", b"C:\\PCB\\"),
            skip_setting,
            members_setting,
            p.pick(b"ftp.example.org", b"ftp.a&b.example", b" ftp.example.org"),
            p.pick(b"www.example.org", b"www.example.org ", b"w<&>\".example/x"),
            p.pick(b"http://files.example.org/", b" http://x.example/a&b/ ", b""),
            p.pick(b"FTP", b"ftp", b"URL", b"url", b"FTP", b"URL", b"FTP", b"URL", b"NO", b"FTP ",
                   b"web"),
            p.pick(b"YES", b"yes", b"NO", b"YES "),
            self.selection(conference_count),
            p.pick(b"DEBUG ON", b"debug on", b"DEBUG", b"DEBUG  ON", b"", b"DEBUG ON"),
        ]
        if p.chance(0.2):
            # Every entry that the index knows is linked.
            config[5] = b"ALL"
            config[9] = p.pick(b"FTP", b"URL")
        if p.chance(0.02):
            config[0] = b"C:\\PCB\\MISSING.IDX"
        if p.chance(0.02):
            config[0] = b"C:\\NOFOLDER\\FILES.IDX"
        if p.chance(0.02):
            config[3] = p.pick(b"C:\\NOPE", b"C:\\FILES")
        if p.chance(0.01):
            config[p.pick(0, 3, 4, 5)] = b""
        if p.chance(0.01):
            config[0] = p.pick(b"C:\\PCB", b"C:\\PCB\\FILES.IDX ")
        if p.chance(0.01):
            config[2] = b"C:\\PCB\\PCBOARD.DAT"
        if p.chance(0.05):
            config[0] = b"c\\PCB\\FILES.IDX"
        if p.chance(0.05) and upper_is(config[4], b"C:\\PCB\\SKIP.LST"):
            config[4] = b"c/pcb/skip.lst"
        for at in (0, 2, 3, 4, 5):
            keyword = upper_is(config[at], b"NONE") or upper_is(config[at], b"ALL")
            if config[at] and not keyword and p.chance(0.06):
                config[at] = self.dotted(config[at])
        config += [p.text(rng.randint(0, 10)) for _ in range(rng.randint(0, 3))]
        if p.chance(0.02):
            config = config[:rng.randint(0, 12)]
        if p.chance(0.01):
            board.put_own("listora.cfg", b"\n".join(config))
        elif p.chance(0.99):
            if config and p.chance(0.02):
                config[rng.randrange(len(config))] += b"\n"
            if config and p.chance(0.03):
                at = rng.randrange(len(config))
                config[at] = p.pick(b"\x00", b"\x1a") + config[at]
            name = "LISTORA.CFG" if p.chance(0.03) else "listora.cfg"
            board.put_own(name, text_file(config, p, crlf=1.0))

        drive_lines = [b"# drive map", p.pick(b"C: ", b"c:  ") + p.pick(b"c", b"./c", b"c/"),
                       b"", b"  # note", b" \t",
                       b"W:\t" + p.pick(b"web", b"web/", b"web", b"web \t")]
        if p.chance(0.02):
            drive_lines[-1] = b"W: nowhere"
        if p.chance(0.3):
            rng.shuffle(drive_lines)
        if p.chance(0.02):
            drive_lines.insert(rng.randint(0, len(drive_lines)),
                               p.pick(b"C:/nospace", b"CC: x", b"nonsense"))
        end = p.pick(b"\n", b"\r\n")
        board.put_own("LISTORA.DRV" if p.chance(0.03) else "listora.drv",
                      b"".join(line + end for line in drive_lines))

        board.write(folder)

    def selection(self, conference_count):
        p = self.p
        rng = self.rng
        r = rng.random()
        if r < 0.25:
            return p.pick(b"ALL", b"all", b"All")
        if r < 0.27:
            return b",".join(b"1" for _ in range(p.pick(100, 101)))
        if conference_count > 50:
            return p.pick(b"ALL", b"100,5", b"98-101,3", b"120-200,12", b"7,140-141")
        items = []
        for _ in range(rng.randint(0, 5)):
            a = rng.randint(0, conference_count + 2)
            b = rng.randint(0, conference_count + 3)
            items.append(p.pick(b"%d" % a, b"%d-%d" % (a, b), b" %d - %d" % (a, b), b"-%d" % a,
                                b"%d-" % a, b"", b"x", b"%d.5-%d" % (a, b), b"%d-%d-%d" % (a, b, a),
                                b"+%d" % a, b"%d-%d.5" % (a, b), b"%dD0" % a,
                                p.pick(b"1E1", b"1E", b"1E+", b".5-2.5", b"--3", b"1\t2",
                                       b"1-99999999999", b"2-3E0", b"1.-2.", b"3 .5-4",
                                       b"+2-+3", b"0.1E1-2D0", b"1\n2", b"2-\n3")))
        text = b",".join(items)
        if p.chance(0.1):
            text += b","
        return text


# ----------------------------------------------------------------------------------------------
# Running and comparing


def snapshot(folder):
    files = {}
    for here, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(here, name)
            relative = os.path.relpath(path, folder).replace(os.sep, "/")
            with open(path, "rb") as source:
                files[relative] = source.read()
    return files


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def describe(name, expected, actual):
    i = first_difference(expected, actual)
    return (f"  {name}: differs at byte {i} (model {len(expected)} bytes, program {len(actual)})\n"
            f"    model:   {expected[max(0, i - 60):i + 60]!r}\n"
            f"    program: {actual[max(0, i - 60):i + 60]!r}")


def compare_board(seed, binary, support_address, work):
    """Makes board `seed`, runs both sides, returns a list of difference texts (empty when the
    two agree) or None when the board leaves the ground the model covers."""
    board_folder = os.path.join(work, "board")
    run_folder = os.path.join(work, "run")
    for folder in (board_folder, run_folder):
        shutil.rmtree(folder, ignore_errors=True)
    BoardMaker(seed).make(board_folder)
    try:
        expected = reference_model.run_board(board_folder, support_address)
    except reference_model.NotModelled:
        return None
    shutil.copytree(board_folder, run_folder)
    completed = subprocess.run([binary], cwd=run_folder, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    actual_files = snapshot(run_folder)
    differences = []
    if completed.returncode != expected.status:
        differences.append(f"  exit status: model {expected.status}, program "
                           f"{completed.returncode}")
    screen = reference_model.shape_of_screen(completed.stdout.decode("utf-8", "replace"))
    if screen != expected.screen:
        differences.append(describe("screen", expected.screen, screen))
    for name in sorted(set(expected.files) | set(actual_files)):
        if name not in actual_files:
            differences.append(f"  {name}: left by the model only")
        elif name not in expected.files:
            differences.append(f"  {name}: left by the program only")
        elif expected.files[name] != actual_files[name]:
            differences.append(describe(name, expected.files[name], actual_files[name]))
    return differences


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--support-address", default="your system operator")
    parser.add_argument("--boards", type=int,
                        default=int(os.environ.get("LISTORA_DIFF_BOARDS", DEFAULT_BOARDS)))
    parser.add_argument("--seed", type=int, default=int(os.environ.get("LISTORA_DIFF_SEED", 1)))
    parser.add_argument("--keep", default=os.environ.get("LISTORA_DIFF_KEEP"))
    parser.add_argument("--coverage", action="store_true",
                        help="print how often the model took each notable path")
    arguments, _ = parser.parse_known_args()
    binary = os.path.abspath(arguments.binary)

    failed = []
    skipped = 0
    with tempfile.TemporaryDirectory(prefix="listora-diff-") as work:
        for seed in range(arguments.seed, arguments.seed + arguments.boards):
            differences = compare_board(seed, binary, arguments.support_address, work)
            if differences is None:
                skipped += 1
                continue
            if differences:
                failed.append(seed)
                print(f"board {seed} differs:\n" + "\n".join(differences[:8]))
                if arguments.keep:
                    target = os.path.join(arguments.keep, f"board-{seed}")
                    shutil.rmtree(target, ignore_errors=True)
                    shutil.copytree(os.path.join(work, "board"), target)
    if arguments.coverage:
        for name, count in sorted(reference_model.coverage.items()):
            print(f"{count:8d}  {name}")
    passed = arguments.boards - len(failed) - skipped
    print(f"{passed} boards agree, {len(failed)} differ, {skipped} not modelled "
          f"(seeds {arguments.seed} to {arguments.seed + arguments.boards - 1})")
    if failed:
        print("differing seeds: " + " ".join(map(str, failed)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
