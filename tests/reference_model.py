"""A literal reference model of one LISTORA run, written from the rules of the system and not
from its C++ code: given a folder holding a board, it computes every file that the run leaves
in that folder, the final plain screen that the run writes to standard output when that is not
a terminal, and the exit status.

The model keeps the board in memory and follows the literal algorithms step by step: the work
files are written and read back through the text-line rule, the skip list and the members list
are read again for every directory, the file-location index is searched record by record, the
selection walk stops early, and the directory table is bounded at 2500 rows.

Use:  reference_model.run_board(folder, support_address) -> ModelResult
      python3 reference_model.py FOLDER [SUPPORT_ADDRESS]   (prints the screen, exit status)
"""

import collections
import fractions
import math
import os
import re
import struct
import sys

# The report line whose failure point the model cannot know; compare it by shape only.
FAILURE_POINT_LINE = "Error in Line Number : <failure point>"
FAILURE_POINT_PATTERN = re.compile(r"^Error in Line Number : \d+$", re.MULTILINE)

CRLF = b"\r\n"
SEPARATOR = b"=" * 78
Q = b'"'

# How often each notable path of the rules was taken, for judging what random boards reach.
coverage = collections.Counter()


class NotModelled(Exception):
    """A board that leaves the ground the model covers (host paths outside the board folder)."""


class HostError(Exception):
    """A failure of a host file operation, carrying the error number it maps to."""

    def __init__(self, number):
        super().__init__(number)
        self.number = number


class RunError(Exception):
    """A failure raised to the error trap: its error number and, for file not found, the one
    message of the failing operation (None shows nothing)."""

    def __init__(self, number, message=None):
        super().__init__(number, message)
        self.number = number
        self.message = message


class DriveMapError(Exception):
    """A bad line of listora.drv; the run stops with one screen line."""

    def __init__(self, line_number):
        super().__init__(line_number)
        self.line_number = line_number


# ----------------------------------------------------------------------------------------------
# Text, number and line rules


def f32(value):
    """The single-precision value nearest to `value`."""
    try:
        return struct.unpack("<f", struct.pack("<f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def upper(text):
    """Upper-casing changes the letters a to z only."""
    return bytes(b - 32 if 97 <= b <= 122 else b for b in text)


def strip_blanks(text):
    """Removing blanks removes space characters (code 32) only, at both ends."""
    return text.strip(b" ")


def text_lines(data):
    """Every line of a text file by the text-line rule: NUL bytes are absent, a Ctrl-Z ends the
    file, a line ends at CR and an LF right after that CR belongs to the line end; any other LF
    is an ordinary character; the last line needs no line end."""
    data = data.replace(b"\x00", b"")
    end = data.find(b"\x1a")
    if end >= 0:
        data = data[:end]
    lines = []
    current = bytearray()
    i = 0
    while i < len(data):
        byte = data[i]
        i += 1
        if byte == 13:
            lines.append(bytes(current))
            current = bytearray()
            if i < len(data) and data[i] == 10:
                i += 1
        else:
            current.append(byte)
    if current:
        lines.append(bytes(current))
    return lines


def numeric_value(text):
    """The numeric value of a text: blanks, tabs, CR and LF are ignored wherever they stand; an
    optional sign, digits with an optional point and an optional exponent (E or D); read up to
    the first character that cannot continue the number; no number gives 0."""
    t = bytes(b for b in text if b not in (32, 9, 13, 10))
    i = 0
    sign = ""
    if i < len(t) and t[i] in b"+-":
        sign = chr(t[i])
        i += 1
    whole = ""
    while i < len(t) and 48 <= t[i] <= 57:
        whole += chr(t[i])
        i += 1
    fraction = ""
    if i < len(t) and t[i] == ord("."):
        i += 1
        while i < len(t) and 48 <= t[i] <= 57:
            fraction += chr(t[i])
            i += 1
    if not whole and not fraction:
        return 0.0
    exponent = "0"
    if i < len(t) and t[i] in b"ED":
        j = i + 1
        exponent_sign = ""
        if j < len(t) and t[j] in b"+-":
            exponent_sign = chr(t[j])
            j += 1
        exponent_digits = ""
        while j < len(t) and 48 <= t[j] <= 57:
            exponent_digits += chr(t[j])
            j += 1
        if exponent_digits:
            exponent = exponent_sign + exponent_digits
    try:
        value = float(f"{sign}{whole or '0'}.{fraction or '0'}e{exponent}")
    except OverflowError:
        value = math.copysign(math.inf, -1.0 if sign == "-" else 1.0)
    return f32(value)


def number_digits(value):
    """The digits of a number: whole values without a point, others as the shortest decimal
    that reads back as the same single-precision value, positional, never with an exponent."""
    magnitude = abs(value)
    if magnitude == int(magnitude):
        return str(int(magnitude)).encode()
    digits = shortest_decimal(magnitude)
    coverage["number shown with a fraction"] += 1
    if len(digits.replace(".", "").lstrip("0")) > 7:
        coverage["fraction of more than 7 digits"] += 1
    return digits.encode()


def _single_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def _single_value(bits):
    return fractions.Fraction(struct.unpack("<f", struct.pack("<I", bits))[0])


def shortest_decimal(value):
    """The positive single-precision `value` with the fewest significant digits that still
    round to it (to nearest, ties to even), the closest such decimal when several have as few
    digits; written positionally with "0" before the point below 1."""
    bits = _single_bits(value)
    exact = fractions.Fraction(value)
    low = (_single_value(bits - 1) + exact) / 2
    high = (exact + _single_value(bits + 1)) / 2
    even = bits % 2 == 0

    def reads_back(decimal):
        return low < decimal < high or (even and decimal in (low, high))

    exponent = 0
    while fractions.Fraction(10) ** (exponent + 1) <= exact:
        exponent += 1
    while fractions.Fraction(10) ** exponent > exact:
        exponent -= 1
    for digits in range(1, 18):
        scale = fractions.Fraction(10) ** (exponent - digits + 1)
        below = math.floor(exact / scale)
        fits = [m for m in (below, below + 1) if reads_back(m * scale)]
        if fits:
            best = min(fits, key=lambda m: (abs(m * scale - exact), m % 2))
            return _positional(best, exponent - digits + 1)
    raise AssertionError(f"no decimal reads back as {value!r}")


def _positional(mantissa, power):
    """mantissa x 10^power in positional notation without needless zeros."""
    if power >= 0:
        return str(mantissa) + "0" * power
    digits = str(mantissa).rjust(1 - power, "0")
    whole, fraction = digits[:power], digits[power:].rstrip("0")
    return whole + "." + fraction if fraction else whole


def number_item(value):
    """A number written as an item of a line: a blank (or "-"), the digits, one blank."""
    return (b"-" if value < 0 else b" ") + number_digits(value) + b" "


def number_text(value):
    """A number turned into text: a blank (or "-") and the digits."""
    return (b"-" if value < 0 else b" ") + number_digits(value)


def round_half_even(value):
    """Real to whole: to the nearest, a value exactly halfway going to the even neighbour."""
    return int(round(value))


def escape_html(text):
    """The four replacements made as a text read from a file goes into a page."""
    return (text.replace(b"&", b"&amp;").replace(b"<", b"&lt;").replace(b">", b"&gt;")
            .replace(b'"', b"&quot;"))


def page_text(text):
    """Text from the board's files as it goes into a page (a board name, conference name,
    directory description or piece of a directory-text line): escaped, and every byte of 128
    or more as the numeric character reference of its code page 437 glyph, so that a browser
    shows the letter the board shows."""
    out = bytearray()
    for byte in text:
        if byte >= 128:
            coverage["code page 437 reference"] += 1
            out += b"&#%d;" % CP437_HIGH[byte - 128]
        else:
            out += escape_html(bytes([byte]))
    return bytes(out)


# The bytes that stand for themselves in an href; every other byte is percent-encoded.
HREF_BYTES = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                       b"-._~!$&'()*+,;=@/")


def href_text(text):
    """A file location or file name as it goes into an href: percent-encoded, so that "#",
    "%", ":" and blanks stay part of the path, then with "&" as "&amp;"."""
    out = bytearray()
    for byte in text:
        if byte in HREF_BYTES:
            out.append(byte)
        else:
            coverage["href byte percent-encoded"] += 1
            out += b"%%%02X" % byte
    return bytes(out).replace(b"&", b"&amp;")


def work_field(text):
    """A field copied into a work file: each NUL, LF, CR and Ctrl-Z written as a blank, so
    that the line rule reads the field back on its own line and in its own columns."""
    return text.translate(_WORK_FIELD_BLANKS)


_WORK_FIELD_BLANKS = bytes(32 if byte in (0, 10, 13, 26) else byte for byte in range(256))


def read_at(data, position, length):
    """Reading by byte position: past the end gives NUL bytes, before the start error 63."""
    if position < 0:
        raise RunError(63)
    piece = data[position:position + length]
    return piece + b"\x00" * (length - len(piece))


def up_to_nul(field):
    """A text field of a fixed record ends at its first NUL byte."""
    end = field.find(b"\x00")
    return field if end < 0 else field[:end]


# ----------------------------------------------------------------------------------------------
# The screen: 25 rows of 80 code page 437 cells, printed as plain text at the end

# The glyphs of the bytes 0 to 31 (0 shown as a blank).
_LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# The Unicode code points of the code page 437 glyphs of the bytes 128 to 255.
CP437_HIGH = (
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  # 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  # 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  # 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  # 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  # A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  # A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  # B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  # B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  # C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  # C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  # D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  # D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  # E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  # E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  # F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  # F8
)


def glyph(byte):
    """The character a screen cell shows: its code page 437 glyph, byte 0 as a blank."""
    if byte == 0:
        return " "
    if byte < 32:
        return _LOW_GLYPHS[byte]
    if byte == 127:
        return "⌂"
    if byte < 128:
        return chr(byte)
    return chr(CP437_HIGH[byte - 128])


class Screen:
    """The 80 x 25 screen model: deferred wrapping at column 80, scrolling at row 25."""

    def __init__(self):
        self.clear()

    def clear(self):
        self.cells = [[32] * 80 for _ in range(25)]
        self.row = 0
        self.column = 0
        self.pending_wrap = False

    def move_to(self, row, column):
        self.row = row - 1
        self.column = column - 1
        self.pending_wrap = False

    def _next_row(self):
        self.column = 0
        if self.row == 24:
            coverage["screen scrolled"] += 1
            self.cells.pop(0)
            self.cells.append([32] * 80)
        else:
            self.row += 1

    def write(self, text):
        for byte in text:
            if self.pending_wrap:
                self._next_row()
                self.pending_wrap = False
            self.cells[self.row][self.column] = byte
            if self.column == 79:
                coverage["screen row filled"] += 1
                self.pending_wrap = True
            else:
                self.column += 1

    def write_line(self, text):
        self.write(text)
        self.pending_wrap = False
        self._next_row()

    def banner(self):
        self.write(b" " * 19 + b"LISTORA" + b" ")
        self.write_line(b" V2.0 ")

    def plain_text(self):
        rows = []
        for cells in self.cells:
            while cells and cells[-1] in (0, 32):
                cells = cells[:-1]
            rows.append("".join(glyph(b) for b in cells))
        while rows and not rows[-1]:
            rows.pop()
        return "".join(row + "\n" for row in rows)


# ----------------------------------------------------------------------------------------------
# The board's folder in memory, with DOS paths mapped by the drive map


def without_dots(components):
    """The components of a DOS path with a drive or a leading separator, "." and ".." taken
    from the text as DOS does: ".." removes the component before it and stays at the top, so
    that no path leaves its drive's folder."""
    kept = []
    for component in components:
        if component == b".":
            coverage["DOS path: . dropped"] += 1
        elif component == b"..":
            if kept:
                coverage["DOS path: .. removes a component"] += 1
                kept.pop()
            else:
                coverage["DOS path: .. stays at the top"] += 1
        else:
            kept.append(component)
    return kept


class BoardFolder:
    """The files and folders below the folder the run starts in, with the host mapping of DOS
    paths: drive map, both separators, empty components dropped, "." and ".." of a path with a
    drive or a leading separator taken from its text, names matched without regard to letter
    case (the exact name first, else the first entry in byte order that equals it
    upper-cased)."""

    def __init__(self, top):
        self.files = {}
        self.folders = {()}
        for here, folder_names, file_names in os.walk(top):
            relative = os.path.relpath(here, top)
            base = () if relative == "." else tuple(
                os.fsencode(part) for part in relative.split(os.sep))
            self.folders.add(base)
            for name in folder_names:
                self.folders.add(base + (os.fsencode(name),))
            for name in file_names:
                with open(os.path.join(here, name), "rb") as source:
                    self.files[base + (os.fsencode(name),)] = bytearray(source.read())
        self.drive_map = None

    # -- entries --------------------------------------------------------------------------------
    def entries(self, folder):
        n = len(folder)
        names = {key[n] for key in self.files if len(key) == n + 1 and key[:n] == folder}
        names |= {key[n] for key in self.folders if len(key) == n + 1 and key[:n] == folder}
        return names

    def find_entry(self, folder, name):
        names = self.entries(folder)
        if name in names:
            return name
        wanted = upper(name)
        for candidate in sorted(names):
            if upper(candidate) == wanted:
                return candidate
        return None

    # -- DOS paths ------------------------------------------------------------------------------
    @staticmethod
    def _host_components(host_folder):
        if host_folder.startswith(b"/"):
            raise NotModelled("absolute host folder")
        result = []
        for part in host_folder.split(b"/"):
            if part in (b"", b"."):
                continue
            if part == b"..":
                if not result:
                    raise NotModelled("host folder outside the board")
                result.pop()
            else:
                result.append(part)
        return tuple(result)

    def _base_and_rest(self, dos_path):
        """The folder a DOS path starts from (None for the host root), the rest of it, and
        whether it is anchored (a drive or a leading separator) rather than relative."""
        if len(dos_path) >= 2 and dos_path[1:2] == b":" and chr(dos_path[0]).isalpha():
            if self.drive_map is None:
                return None, dos_path[2:], True
            drive = upper(dos_path[:1])
            if drive not in self.drive_map:
                raise HostError(76)
            base = self._host_components(self.drive_map[drive])
            if base not in self.folders:
                raise HostError(76)
            return base, dos_path[2:], True
        if dos_path[:1] in (b"\\", b"/"):
            return None, dos_path, True
        return (), dos_path, False

    def resolve(self, dos_path):
        """(folder, last component as found or as written, True when it was found) for a DOS
        path, the last component being None when the path names the folder itself; raises
        HostError for a path that cannot name an entry."""
        if not dos_path or b"\x00" in dos_path:
            raise HostError(64)
        folder, rest, anchored = self._base_and_rest(dos_path)
        components = [c for c in re.split(rb"[\\/]", rest) if c]
        if anchored:
            components = without_dots(components)
        if any(len(component) > 255 for component in components):
            raise HostError(64)
        if folder is None:
            self._probe_host_root(components)
        for index, component in enumerate(components):
            if component == b".":
                continue
            if component == b"..":
                if not folder:
                    raise NotModelled("a path above the board folder")
                folder = folder[:-1]
                continue
            found = self.find_entry(folder, component)
            if index == len(components) - 1:
                if found is None:
                    return folder, component, False
                if folder + (found,) in self.folders:
                    return folder + (found,), None, True
                return folder, found, True
            if found is None or folder + (found,) not in self.folders:
                raise HostError(76)
            folder = folder + (found,)
        return folder, None, True

    @staticmethod
    def _probe_host_root(components):
        """A path from the host root leaves the board: the model only knows it fails when the
        host has no such file (53) or no such folder (76)."""
        here = "/"
        for index, component in enumerate(components):
            name = os.fsdecode(component)
            if name in (".", ".."):
                here = os.path.normpath(os.path.join(here, name))
                continue
            try:
                names = os.listdir(here)
            except OSError:
                raise NotModelled("an unreadable host folder")
            if name not in names:
                matches = sorted(n for n in names
                                 if upper(os.fsencode(n)) == upper(component))
                if not matches:
                    raise HostError(53 if index == len(components) - 1 else 76)
                name = matches[0]
            here = os.path.join(here, name)
            if index < len(components) - 1 and not os.path.isdir(here):
                raise HostError(76)
        raise NotModelled("a path that names a host file outside the board")

    def read(self, dos_path):
        folder, name, found = self.resolve(dos_path)
        if name is None:
            raise HostError(75)
        if not found:
            raise HostError(53)
        return bytes(self.files[folder + (name,)])

    def replacement(self, dos_path):
        """The key under which a page written in full takes the place of what stands at its
        name (a file of that name in another letter case included)."""
        folder, name, _ = self.resolve(dos_path)
        if name is None:
            raise NotModelled("a folder stands at the name of a page")
        return folder + (name,)

    def open_for_writing(self, dos_path, truncate):
        """The key of a file created (or opened without truncation), named as written unless a
        matching entry exists already."""
        folder, name, _ = self.resolve(dos_path)
        if name is None:
            raise HostError(75)
        key = folder + (name,)
        if truncate or key not in self.files:
            self.files[key] = bytearray()
        return key

    def remove(self, dos_path):
        """Removes a file if it exists; never fails."""
        try:
            folder, name, found = self.resolve(dos_path)
        except HostError:
            return
        if name is not None and found and folder + (name,) in self.files:
            del self.files[folder + (name,)]

    def remove_old_pages(self, dos_folder):
        """Removes every regular file named DERIR*.HTM (letter case ignored) of a folder; a
        folder that does not exist has nothing to remove."""
        try:
            folder, name, found = self.resolve(dos_folder)
        except HostError:
            return
        if name is not None:
            return
        for entry in list(self.entries(folder)):
            key = folder + (entry,)
            shown = upper(entry)
            if key in self.files and shown.startswith(b"DERIR") and shown.endswith(b".HTM"):
                del self.files[key]

    def snapshot(self):
        return {"/".join(os.fsdecode(p) for p in key): bytes(data)
                for key, data in self.files.items()}


# ----------------------------------------------------------------------------------------------
# Readers of the formats


def parse_drive_map(data):
    """The drive letters and host folders of listora.drv; a bad line raises DriveMapError."""
    mapping = {}
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for number, line in enumerate(lines, start=1):
        if line.endswith(b"\r"):
            line = line[:-1]
        content = line.strip(b" \t")
        if not content or content.startswith(b"#"):
            continue
        match = re.fullmatch(rb"([A-Za-z]):[ \t]+(.*?)[ \t]*", line, re.DOTALL)
        if not match or not match.group(2):
            raise DriveMapError(number)
        mapping[upper(match.group(1))] = match.group(2)
    return mapping


class DirectoryText:
    """A directory text read front to back: header lines passed over, lines of at most 79 stored
    bytes (CR dropped and not counted, no byte lost, every other byte kept)."""

    def __init__(self, data):
        self.data = data
        self.position = 0

    def at_end(self):
        return self.position >= len(self.data)

    def skip_header_lines(self, skip_lines):
        if skip_lines == 0:
            return
        passed = 0.0
        while not self.at_end():
            byte = self.data[self.position]
            self.position += 1
            if byte == 10:
                passed += 1
            if passed == skip_lines:
                return
        coverage["header skip consumed the text"] += 1

    def read_line(self):
        line = bytearray()
        while len(line) < 79:
            if self.at_end():
                return bytes(line)
            byte = self.data[self.position]
            self.position += 1
            if byte == 10:
                return bytes(line)
            if byte != 13:
                line.append(byte)
        # A full line: an LF right after it (CR bytes between dropped) belongs to it; any
        # other byte starts the next line.
        while not self.at_end():
            byte = self.data[self.position]
            if byte == 13:
                coverage["CR dropped after 79 bytes"] += 1
                self.position += 1
            elif byte == 10:
                coverage["79 bytes ended by LF"] += 1
                self.position += 1
                return bytes(line)
            else:
                coverage["79 bytes go on in the next line"] += 1
                return bytes(line)
        coverage["79 bytes at the end of the text"] += 1
        return bytes(line)


def trailing_blanks(field):
    """The blanks at the end of a name field, written after the name so that the later
    columns of an entry stay where the listing has them."""
    return b" " * (len(field) - len(field.rstrip(b" ")))


def column_byte(line, column):
    """The line's byte in `column` (from 1), as a page writes it, where the line reaches it; a
    blank otherwise."""
    if len(line) < column:
        return b" "
    if line[column - 1] != 32:
        coverage[f"entry with a non-blank in column {column}"] += 1
    return page_text(line[column - 1:column])


def index_key(name_field):
    """The search form of a file name: upper-cased, blanks removed at both ends, and a base
    before the first dot padded with blanks to 8 characters, the dot left out."""
    key = strip_blanks(upper(name_field))
    if b"." in key:
        base, extension = key.split(b".", 1)
        key = base.ljust(8, b" ") + extension
    return key


# ----------------------------------------------------------------------------------------------
# One run


class Settings:
    """The 13 positional lines of listora.cfg with their derived codes and flags."""

    def __init__(self, lines):
        (self.index_file, skip_lines, self.html_dir, self.pcb_dir, self.skip_file,
         self.members_file, self.ftp_host, self.web_base, self.url_base, link_mode,
         main_board, self.conf_select, debug_switch) = lines[:13]
        self.skip_lines = numeric_value(skip_lines)
        self.members_all = upper(self.members_file) == b"ALL"
        self.link_mode = {b"FTP": 1, b"NO": 0, b"URL": 2}.get(upper(link_mode), 0)
        self.main_board = upper(main_board) == b"YES"
        self.debug = upper(debug_switch) == b"DEBUG ON"
        self.select_all = upper(self.conf_select) == b"ALL"


class PendingPage:
    """A page or the index page while it is written: it appears under its name only once it
    is complete, so a run stopped in the middle leaves no page of that name at all."""

    def __init__(self, board, key):
        self.board = board
        self.key = key
        self.text = bytearray()
        self.completed = False

    def extend(self, data):
        self.text.extend(data)

    def complete(self):
        self.board.files[self.key] = self.text
        self.completed = True


class ModelResult:
    """What a run leaves: every file (path relative to the run's folder, bytes), the plain
    final screen and the exit status."""

    def __init__(self, files, screen, status):
        self.files = files
        self.screen = screen
        self.status = status


class Run:
    """One LISTORA run over a BoardFolder."""

    def __init__(self, board, support_address):
        self.board = board
        self.support_address = support_address
        self.screen = Screen()
        self.debug_key = None
        self.last_page = None

    # -- file helpers ---------------------------------------------------------------------------
    def read(self, dos_path, missing_message=None):
        try:
            return self.board.read(dos_path)
        except HostError as error:
            raise RunError(error.number, missing_message if error.number == 53 else None)

    def start_page(self, dos_path):
        """A page or the index page, to be written in full before it takes its name."""
        try:
            self.last_page = PendingPage(self.board, self.board.replacement(dos_path))
        except HostError as error:
            raise RunError(error.number)
        return self.last_page

    def create(self, dos_path, truncate=True):
        try:
            return self.board.open_for_writing(dos_path, truncate)
        except HostError as error:
            raise RunError(error.number)

    def append(self, key, data):
        self.board.files[key].extend(data)

    def log(self, data):
        self.append(self.debug_key, data)

    def log_copy(self, data):
        for line in text_lines(data):
            self.log(line + CRLF)

    # -- the run --------------------------------------------------------------------------------
    def run(self):
        try:
            self.stages()
            return 0
        except RunError as error:
            coverage[f"stopped by error {error.number}"] += 1
            if self.last_page is not None and not self.last_page.completed:
                coverage["stopped in the middle of a page"] += 1
            self.screen.clear()
            if error.number == 53:
                if error.message is not None:
                    self.screen.write_line(error.message)
            else:
                self.screen.write_line(b"Error : " + number_item(error.number))
                self.screen.write_line(FAILURE_POINT_LINE.encode())
                self.screen.write_line(b"Notify " + self.support_address + b" of this problem.")
            return 1
        except DriveMapError as error:
            self.screen.clear()
            self.screen.write_line(
                b"LISTORA Drive map error in listora.drv line %d" % error.line_number)
            return 1

    def stages(self):
        screen = self.screen
        screen.clear()
        screen.banner()
        screen.move_to(12, 1)
        screen.write_line(b"Setting up LISTORA, please wait.......")

        config = self.read(b"listora.cfg", b"LISTORA Config file not found")
        config_lines = text_lines(config)
        if len(config_lines) < 13:
            raise RunError(62)
        try:
            drive_map = self.board.read(b"listora.drv")
        except HostError as error:
            if error.number != 53:
                raise NotModelled("unreadable drive map")
            drive_map = None
        if drive_map is not None:
            self.board.drive_map = parse_drive_map(drive_map)
        s = self.settings = Settings(config_lines)

        if s.debug:
            self.debug_key = self.create(b"debug.htm")

        ranges = []
        if not s.select_all:
            clist = self.create(b"clist.$$$")
            rest = s.conf_select
            while b"," in rest:
                item, rest = rest.split(b",", 1)
                self.append(clist, work_field(item) + CRLF)
            if rest:
                self.append(clist, work_field(rest) + CRLF)
            if s.debug:
                self.log(b"====== listora.cfg ======" + CRLF)
                self.log_copy(self.read(b"listora.cfg"))
                self.log(CRLF + b"====== clist.$$$======" + CRLF)
                self.log_copy(self.read(b"clist.$$$"))
                if upper(s.skip_file) != b"NONE":
                    self.log(CRLF + b"====== skip directory contents ======" + CRLF)
                    self.log_copy(self.read(s.skip_file, b"SKIP DIRECTORY file not found"))
            for item in text_lines(self.read(b"clist.$$$")):
                if len(ranges) == 100:
                    coverage["range table full"] += 1
                    raise RunError(9)
                if b"-" in item:
                    before, after = item.split(b"-", 1)
                    ranges.append((numeric_value(before), numeric_value(after)))
                else:
                    value = numeric_value(item)
                    ranges.append((value, value))
        self.board.remove(b"clist.$$$")
        if s.debug:
            self.log(CRLF + b"====== Conference Groups ======" + CRLF)
            self.log(number_item(len(ranges)) + CRLF)

        pcboard_path = s.pcb_dir + b"\\pcboard.dat"
        pcboard = self.read(pcboard_path, b"PCB.DAT file not found")
        pcboard_lines = text_lines(pcboard)
        if len(pcboard_lines) < 94:
            raise RunError(62)
        self.bbs_name = pcboard_lines[93]
        cnames = pcboard_lines[30]
        if s.debug:
            self.log(CRLF + b"====== PCBOARD DAT VARIABLES ======" + CRLF)
            self.log(b"GenDir$= " + CRLF)
            self.log(b"BBSName$= " + self.bbs_name + CRLF)
            self.log(b"Cnames$= " + cnames + CRLF)

        index = self.read(s.index_file, b"BBS INDEX file not found")
        self.index = index
        count_bytes = read_at(index, 0, 2)
        self.name_count = count_bytes[0] + 256 * count_bytes[1]
        self.letters = [0] * 41
        for k in range(1, 28):
            pair = read_at(index, 2 * k, 2)
            self.letters[k] = pair[0] + 256 * pair[1]

        self.conference_stage(cnames, ranges)
        self.directory_list_stage()
        if s.debug:
            self.log(CRLF + b"====== dirlist.$$$ ======" + CRLF)
            self.log_copy(self.read(b"dirlist.$$$"))
            self.log(CRLF + b"====== File text listings being processed ======" + CRLF)
        self.conversion_stage()
        self.index_stage()
        if s.debug:
            self.log(CRLF + b"====== CONTENTS PAGE ======" + CRLF)
            self.log_copy(self.read(b"contents.$$$"))
            self.log(CRLF + b"====== PCBOARD.DAT ======" + CRLF)
            copy = text_lines(self.read(pcboard_path))
            self.log(b"Lines in file: " + str(len(copy)).encode() + CRLF)
            self.log(b"Line 31: " + copy[30] + CRLF)
            self.log(b"Line 94: " + copy[93] + CRLF)
        self.board.remove(b"dirlist.$$$")
        self.board.remove(b"contents.$$$")

    # -- conference stage -----------------------------------------------------------------------
    def conference_stage(self, cnames, ranges):
        s = self.settings
        records = self.read(cnames + b".@@@", b"CNAMES.@@@ file not found")
        additions = self.read(cnames + b".add", b"CNAMES.ADD file not found")
        dirlist = self.create(b"dirlist.$$$")
        size_bytes = read_at(records, 0, 2)
        record_size = size_bytes[0] + 256 * size_bytes[1]
        if record_size == 0:
            raise RunError(11)
        conferences = f32(f32(f32(len(records) - 2) / f32(record_size)) - 1)
        self.conferences = conferences
        if conferences != int(conferences):
            coverage["fractional number of conferences"] += 1
        if conferences < 0:
            coverage["negative number of conferences"] += 1

        def conference_line(number, path, name):
            head = number_item(number).ljust(9, b" ")
            self.append(dirlist, head + work_field(path).ljust(40, b" ") + work_field(name)
                        + CRLF)

        if s.main_board:
            name = up_to_nul(read_at(records, 2, 14))
            path = up_to_nul(read_at(records, record_size - 64, 33))
            conference_line(0, path, name)
        if s.debug:
            self.log(CRLF + b"====== Number of Conferences ======" + CRLF)
            self.log(b"NumOfConferences= " + number_text(conferences) + CRLF)
        if s.select_all:
            ranges = [(1.0, conferences)]
        for low, high in ranges:
            stop_at = f32(high + 1)
            n = 1.0
            while n <= conferences:
                if low <= n <= high:
                    self.list_conference(int(n), records, additions, record_size,
                                         conference_line)
                elif n == stop_at:
                    coverage["selection walk stopped early"] += 1
                    break
                n += 1

    def list_conference(self, n, records, additions, record_size, conference_line):
        self.screen.move_to(12, 41)
        self.screen.write_line(number_item(n))
        name = up_to_nul(read_at(records, 2 + n * record_size, 14))
        name += up_to_nul(read_at(additions, 256 * n + 208, 47))
        path = up_to_nul(read_at(records, (n + 1) * record_size - 64, 33))
        if b":" in path:
            coverage["conference listed"] += 1
            conference_line(n, path, name)

    # -- directory-list stage -------------------------------------------------------------------
    def directory_list_stage(self):
        screen = self.screen
        rows = []
        known = set()
        for line in text_lines(self.read(b"dirlist.$$$")):
            number_part, path_part, name_part = line[0:9], line[9:48], line[49:]
            screen.clear()
            screen.banner()
            screen.move_to(12, 1)
            screen.write_line(b"Working on Conference Number : " + number_part + b"of"
                              + number_text(self.conferences) + b".")
            screen.write_line(b"Processing Conference : " + name_part)
            screen.write_line(b" File Directory : " + path_part)
            try:
                data = self.read(path_part.rstrip(b" "))
                for k in range(len(data) // 96):
                    record = data[96 * k:96 * k + 96]
                    path = upper(strip_blanks(record[0:30]))
                    # A path is known as the directory list carries it: its NUL, LF, CR and
                    # Ctrl-Z bytes as blanks, the blanks at its end lost in the padding.
                    carried = work_field(path).rstrip(b" ")
                    if carried != path:
                        coverage["path differs as the directory list carries it"] += 1
                    if not path or carried in known:
                        continue
                    if len(rows) == 2500:
                        coverage["directory table full"] += 1
                        raise RunError(9)
                    known.add(carried)
                    rows.append((path, upper(strip_blanks(record[59:94])), name_part))
            except RunError:
                coverage["conference passed over"] += 1
                continue
        dirlist = self.create(b"dirlist.$$$")
        for path, description, name in rows:
            self.append(dirlist, work_field(path).ljust(39, b" ")
                        + work_field(description).ljust(40, b" ") + work_field(name) + CRLF)
        self.append(dirlist, b" " * 79 + CRLF)

    # -- conversion stage -----------------------------------------------------------------------
    def conversion_stage(self):
        s = self.settings
        self.board.remove_old_pages(s.html_dir)
        self.board.remove(s.html_dir + b"\\dovora.htm")
        self.contents_key = self.create(b"contents.$$$")
        page_number = 0
        for line in text_lines(self.read(b"dirlist.$$$")):
            page_number += 1
            path = upper(strip_blanks(line[0:39]))
            description = upper(strip_blanks(line[39:78]))
            conference = upper(strip_blanks(line[79:]))
            if upper(s.skip_file) != b"NONE":
                skip_list = self.read(s.skip_file, b"SKIP DIRECTORY file not found")
                if any(upper(strip_blanks(entry)) == path for entry in text_lines(skip_list)):
                    coverage["directory skipped" if path else "closing line skipped"] += 1
                    continue
            try:
                text = self.board.read(path)
            except HostError:
                coverage["directory text failed to open"] += 1
                continue
            coverage["page written"] += 1
            self.convert_directory(path, description, conference, page_number, text)

    def convert_directory(self, path, description, conference, page_number, text):
        s = self.settings
        screen = self.screen
        screen.clear()
        screen.banner()
        screen.move_to(12, 1)
        screen.write_line(b"Converting the following Directory List : ")
        screen.move_to(14, 1)
        screen.write_line(path)
        screen.move_to(16, 1)
        screen.write_line(b"To :")
        screen.move_to(18, 1)
        digits = str(page_number).encode()
        page_path = s.html_dir + b"\\DERIR" + digits + b".HTM"
        shown = upper(s.html_dir) + b"\\DERIR" + digits + b".HTM"
        if s.debug:
            self.log(path + b" - " + shown + CRLF)
        self.append(self.contents_key,
                    work_field(description).ljust(69, b" ") + digits.ljust(10, b" ")
                    + work_field(conference) + CRLF)
        screen.write_line(shown)

        reader = DirectoryText(text)
        reader.skip_header_lines(s.skip_lines)
        if s.members_all:
            members_only = False
        else:
            members = self.read(s.members_file, b"do.lnk file not found")
            members_only = not any(upper(entry) == path for entry in text_lines(members))
            coverage[f"members only {members_only}"] += 1

        page = self.start_page(page_path)
        page.extend(b"<html>" + CRLF + b"<head>" + CRLF + b"<title></title>" + CRLF
                    + b"</head>" + CRLF + b"<body bgcolor=" + Q + b"#FFFF00" + Q + b">" + CRLF
                    + b"<pre><strong>" + SEPARATOR + CRLF)
        name_length = len(self.bbs_name)
        a = round_half_even((76 - name_length) / 2)
        if a < 0:
            raise RunError(5)
        b = max(1, 77 - (1 + 2 * a + name_length))
        name_line = (b"=" + b" " * a + page_text(self.bbs_name) + b" " * a + b" " * b + b"=")
        d = len(description)
        c = round_half_even((40 - d) / 2)
        e = 40 - c - d
        if c < 0 or e < 0:
            raise RunError(5)
        description_line = (b"================---" + b" " * c + b"<font color=" + Q + b"#0000FF"
                            + Q + b">" + page_text(description) + b"</font>" + b" " * e
                            + b"---================")
        heading = (b"= <font color=" + Q + b"#FF0000" + Q + b">FILE NAME </font>"
                   + b" * <font color=" + Q + b"#FF00FF" + Q + b"> SIZE </font> "
                   + b"* <font color=" + Q + b"#0000FF" + Q + b"> DATE</font> * "
                   + b"    <font color=" + Q + b"#000080" + Q + b"> FILE DESCRIPTION</font> "
                   + b" " * 23 + b"=")
        header = [name_line, SEPARATOR, description_line, SEPARATOR, heading, SEPARATOR]
        if members_only:
            header.append(b"<center>FILES FOR MEMBERS ONLY</center>")
        page.extend(b"".join(line + CRLF for line in header))

        self.format_next_line(reader, page, members_only)
        while not reader.at_end():
            self.format_next_line(reader, page, members_only)
        page.complete()

    def format_next_line(self, reader, page, members_only):
        s = self.settings
        line = reader.read_line()
        if len(line) < 3 or line[0] == 32:
            page.extend(b"<em><font color=" + Q + b"#000080" + Q + b">"
                        + page_text(line) + b"</font></em>" + CRLF)
            return
        link_allowed = True
        location = b""
        name_field = line[0:12]
        if s.link_mode == 1 or (s.link_mode == 2 and s.members_all):
            if not s.members_all and members_only:
                link_allowed = False
            else:
                location = self.lookup(name_field).replace(b":", b"").replace(b"\\", b"/")
        location = strip_blanks(location)
        name = strip_blanks(name_field)
        if location and max(name) >= 128:
            coverage["found a name with a byte of 128 or more"] += 1
        red = b"<em><font color=" + Q + b"#FF0000" + Q + b">"
        if link_allowed and location and s.link_mode == 1:
            coverage["ftp link"] += 1
            name_piece = (red + b"<a href=" + Q + b"ftp://" + escape_html(s.ftp_host) + b"/"
                          + href_text(location) + href_text(name) + Q + b">"
                          + page_text(name) + b"</a></font></em>")
        elif link_allowed and location and s.link_mode == 2:
            name_piece = (red + b"<a href=" + Q + escape_html(strip_blanks(s.url_base))
                          + href_text(location) + href_text(name) + Q + b">"
                          + page_text(name) + b"</a></font></em>")
            coverage["url link"] += 1
            side = self.create(b"listora.x", truncate=False)
            content = self.board.files[side]
            if len(content) > len(name_piece):
                coverage["listora.x keeps a tail"] += 1
            content[0:len(name_piece)] = name_piece
        else:
            name_piece = red + page_text(name) + b"</font></em>"
        size_piece = (b"<em><font color=" + Q + b"#FF00FF" + Q + b">" + page_text(line[12:21])
                      + b"</font></em>")
        date_piece = (column_byte(line, 22) + b"<em><font color=" + Q + b"#0000FF" + Q + b">"
                      + page_text(line[22:31]) + b"</font></em>")
        description_piece = (column_byte(line, 32) + b"<em><font color=" + Q + b"#000080" + Q
                             + b">" + page_text(line[32:]) + b"</font></em>")
        page.extend(name_piece + trailing_blanks(name_field) + size_piece + date_piece
                    + description_piece + CRLF)

    def lookup(self, name_field):
        """The directory path of a file from the file-location index, searched record by
        record in the range of the key's first letter; empty when not found."""
        key = index_key(name_field)
        index = self.index
        c = key[0] - 64
        letters = self.letters
        if 1 <= c <= 25:
            first, count = letters[c], letters[c + 1] - letters[c]
        elif c == 26:
            first, count = letters[26], self.name_count - letters[26]
        else:
            first, count = 0, letters[1]
        for number in range(first, first + max(count, 0)):
            record = read_at(index, 128 + 13 * number, 13)
            if len(key) == 11 and record[0:11] == key:
                path_number = record[11] + 256 * record[12]
                coverage["index name found"] += 1
                if record[12]:
                    coverage["index name found with path number of 256 or more"] += 1
                path_record = read_at(index, 128 + 13 * self.name_count + 64 * path_number, 64)
                end = path_record.find(b"\x00")
                if end < 0:
                    coverage["index path without NUL"] += 1
                    raise RunError(5)
                return strip_blanks(path_record[:end])
        return b""

    # -- index stage ----------------------------------------------------------------------------
    def index_stage(self):
        s = self.settings
        contents = self.read(b"contents.$$$")
        page = self.start_page(s.html_dir + b"\\dovora.htm")
        page.extend(b"<html>" + CRLF + b"<head>" + CRLF
                    + b"<title>DOVORA Directory Links</title>" + CRLF
                    + b"<meta name=" + Q + b"DOVORA" + Q + b">" + CRLF + b"</head>" + CRLF
                    + b"<body>" + CRLF)
        blanks = round_half_even((80 - (len(self.bbs_name) + 21)) / 2)
        if blanks < 0:
            raise RunError(5)
        bbs = page_text(self.bbs_name)
        head = [
            b"<h1 align=" + Q + b"center" + Q + b"><font color=" + Q + b"#0000FF" + Q + b">"
            + b" " * blanks + bbs + b" File Directory Links</font></h1>",
            b"</center>",
            b"",
            b"<table border=" + Q + b"1" + Q + b" width=" + Q + b"100%" + Q + b">",
            b"<tr>",
            b"<td width=" + Q + b"50%" + Q + b"><p align=" + Q + b"center" + Q
            + b"><font color=" + Q + b"#FF0000" + Q + b"><strong>" + bbs
            + b" Conference</strong></font></td>",
            b"<td width=" + Q + b"50%" + Q + b"><p align=" + Q + b"center" + Q
            + b"><font color=" + Q + b"#FF0000" + Q
            + b"><strong>Conference File Directory Description</strong></font></td>",
            b"</tr>",
        ]
        for line in text_lines(contents):
            digits = strip_blanks(line[69:78])
            description = strip_blanks(line[0:35])
            conference = strip_blanks(line[79:])
            link = b"http://" + escape_html(s.web_base) + b"/DERIR" + escape_html(digits) + b".HTM"
            head += [
                b"<tr>",
                b"<td width=" + Q + b"50%" + Q + b"><strong><font color=" + Q + b"#800000" + Q
                + b"size=" + Q + b"2" + Q + b">" + page_text(conference)
                + b"</font></strong></td>",
                b"<td width=" + Q + b"50%" + Q + b"><font size=" + Q + b"2" + Q + b">"
                + b"<strong>" + b"<a href=" + Q + link + Q + b">" + page_text(description)
                + b"</a></strong></td>",
                b"</tr>",
            ]
        head += [b"</table>", b"</body>", b"</html>"]
        page.extend(b"".join(line + CRLF for line in head))
        page.complete()


def run_board(folder, support_address="your system operator"):
    """Runs the model on the board in `folder` (which is not changed) and returns the files the
    run leaves, its plain final screen and its exit status."""
    board = BoardFolder(folder)
    run = Run(board, support_address.encode("utf-8"))
    status = run.run()
    return ModelResult(board.snapshot(), run.screen.plain_text(), status)


def shape_of_screen(text):
    """The screen with the failure point of a report line replaced, for comparing by shape."""
    return FAILURE_POINT_PATTERN.sub(FAILURE_POINT_LINE, text)


if __name__ == "__main__":
    result = run_board(sys.argv[1], *(sys.argv[2:3] or []))
    sys.stdout.write(result.screen)
    print(f"[exit status {result.status}]", file=sys.stderr)
