#!/usr/bin/env python3
"""Runs the program with --link-tree in URL mode on a small board written here byte by byte,
serves HtmlDir from a real HTTP server on 127.0.0.1 and fetches every href of the pages as a
visitor's browser would: the downloads answer with their bytes, PCBOARD.DAT, a directory text
and a file that is not on disk answer 404. Then re-runs over an unchanged board (the tree
untouched), after an entry left its listing (its link and emptied folder gone), with a file
someone put in the tree (kept and named), with the tree's folder a symbolic link (no tree, exit
status 1, nothing written through it), and without the option (the same pages, the tree left
alone). The tree, standard error and the pages are compared whole with what the rules give."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402

HREF_SAFE = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~!$&'()*+,;=@/")


def crlf(lines):
    return b"".join(line + b"\r\n" for line in lines)


def nul_field(data, length):
    return data[:length].ljust(length, b"\0")


def index_key(name):
    """The 11-byte search form of a name: upper-cased a to z, the base padded to 8."""
    upper = bytes(c - 32 if 97 <= c <= 122 else c for c in name.strip(b" "))
    base, dot, extension = upper.partition(b".")
    return base.ljust(8) + extension if dot else upper


def file_location_index(files):
    """NameCount, the LetterTable, 72 unused bytes, the name records grouped by first byte
    (below "A" first), then one NUL-padded path record per folder."""
    folders = []
    groups = [[] for _ in range(28)]
    for name, folder in files:
        if folder not in folders:
            folders.append(folder)
        key = index_key(name)
        group = 0 if key[0] < 65 else key[0] - 64 if key[0] <= 90 else 27
        groups[group].append(nul_field(key, 11) + struct.pack("<H", folders.index(folder)))
    records, letters = [], []
    for group, members in enumerate(groups):
        if group >= 1:
            letters.append(len(records))
        records += members
    header = struct.pack("<H27H", len(records), *letters).ljust(128, b"\0")
    return header + b"".join(records) + b"".join(nul_field(f, 64) for f in folders)


def entry(name, description):
    """A listing line of a file entry: name, size, date, description in their columns."""
    return name.ljust(12) + b"    12345 " + b"01-02-93 " + b" " + description


def href_text(text):
    """A link's location or name as the pages' hrefs write it."""
    return "".join(chr(c) if c in HREF_SAFE else f"%{c:02X}" for c in text).replace("&", "&amp;")


class ByteExactHandler(support.QuietHandler):
    """The standard library's file server, asked for the bytes of a name as a request gives
    them, as nginx and Apache take them: `python3 -m http.server` reads a request's path as
    UTF-8, so a name with a code page 437 byte (SK%8FNE.ZIP) would never be found by it."""

    def translate_path(self, path):
        path = path.split("?", 1)[0].split("#", 1)[0]
        words = urllib.parse.unquote(path, errors="surrogateescape").split("/")
        found = self.directory
        for word in filter(None, words):
            if word in (".", ".."):
                continue
            found = os.path.join(found, word)
        return found


# The downloads on drive C: (folder names in small letters on disk, as the index has them in
# capitals), with their bytes; GONE.ZIP is indexed but not on disk.
DOWNLOADS = {
    b"PLAIN.ZIP": b"a plain name\n",
    b"#1WOLF3D.ARJ": b"a name with a #\n",
    b"SK\x8fNE.ZIP": b"a code page 437 letter\n",
    b"LOWER.ZIP": b"listed in small letters\n",
}
UTIL_LINES = [
    entry(b"PLAIN.ZIP", b"A plain name"),
    entry(b"#1WOLF3D.ARJ", b"Wolfenstein"),
    entry(b"SK\x8fNE.ZIP", b"Spel f\x94r sm\x86 barn"),
    entry(b"lower.zip", b"The href keeps the listing's letters"),
    entry(b"UNKNOWN.ZIP", b"The index does not know it"),
    entry(b"GONE.ZIP", b"Indexed, not on disk"),
    entry(b"PCBOARD.DAT", b"The board's settings"),
    entry(b"UTIL.TXT", b"This very listing"),
]


class LinkTreeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="listora-link-tree-")
        self.web = self.path("web")
        os.mkdir(self.web)
        self.server = support.LocalWebServer(self.web, ByteExactHandler)
        self.base = f"http://127.0.0.1:{self.server.port}/dovfiles/"
        self.write_board()

    def tearDown(self):
        self.server.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def put(self, relative, data):
        target = self.path(relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as out:
            out.write(data)

    def write_board(self):
        config = [rb"C:\PCB\FILES.IDX", b"0", b"W:", rb"C:\PCB", b"NONE", b"ALL",
                  b"ftp.example.com", f"127.0.0.1:{self.server.port}".encode(),
                  self.base.encode(), b"URL", b"NO", b"ALL", b"DEBUG OFF"]
        self.put("listora.cfg", crlf(config))
        self.put("listora.drv", b"C: drive_c\nW: web\n")
        self.put("drive_c/pcb/pcboard.dat",
                 crlf(rb"C:\PCB\CNAMES" if n == 31 else b"LINK BOARD" if n == 94
                      else b"SECRET SETTING %d" % n for n in range(1, 95)))
        cnames = bytearray(struct.pack("<H", 128) + bytes(2 * 128))
        cnames[2:16] = nul_field(b"MAIN BOARD", 14)
        cnames[130:144] = nul_field(b"FILES", 14)
        cnames[192:225] = nul_field(rb"C:\PCB\CONF1.LST", 33)
        self.put("drive_c/pcb/cnames.@@@", bytes(cnames))
        self.put("drive_c/pcb/cnames.add", bytes(512))
        self.put("drive_c/pcb/conf1.lst",
                 b"".join(path.ljust(30) + b" " * 29 + text.ljust(35) + b"  "
                          for path, text in ((rb"C:\PCB\UTIL.TXT", b"UTILITIES"),
                                             (rb"C:\PCB\GAMES.TXT", b"GAMES"))))
        util, pcb = rb"C:\FILES\UTIL" + b"\\", rb"C:\PCB" + b"\\"
        self.put("drive_c/pcb/files.idx", file_location_index(
            [(b"#1WOLF3D.ARJ", util), (b"PLAIN.ZIP", util), (b"SK\x8fNE.ZIP", util),
             (b"LOWER.ZIP", util), (b"GONE.ZIP", util), (b"PCBOARD.DAT", pcb),
             (b"UTIL.TXT", pcb), (b"DOOM.ZIP", rb"C:\FILES\GAMES" + b"\\")]))
        self.put("drive_c/pcb/util.txt", crlf(UTIL_LINES))
        self.put("drive_c/pcb/games.txt", crlf([entry(b"DOOM.ZIP", b"Shareware episode")]))
        for name, data in DOWNLOADS.items():
            self.put(os.fsdecode(b"drive_c/files/util/" + name), data)
        self.put("drive_c/files/games/DOOM.ZIP", b"doom\n")

    def run_listora(self, *options):
        return subprocess.run([support.ARGUMENTS.binary, "-q", *options], cwd=self.folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    def tree(self):
        """Every entry of web/dovfiles by its path: "/" for a folder, "-> target" for a link
        (the run folder shown as "@"), the bytes of a file."""
        entries = {}
        top = os.fsencode(self.path("web", "dovfiles"))
        run = os.fsencode(self.folder)
        for folder, names, files in os.walk(top):
            for name in names + files:
                full = os.path.join(folder, name)
                relative = os.path.relpath(full, top)
                if os.path.islink(full):
                    entries[relative] = b"-> " + os.readlink(full).replace(run, b"@", 1)
                elif os.path.isdir(full):
                    entries[relative] = b"/"
                else:
                    with open(full, "rb") as data:
                        entries[relative] = data.read()
        return entries

    def stamps(self):
        """Inode and change times of every entry of the tree, links not followed."""
        top = self.path("web", "dovfiles")
        seen = {}
        for folder, names, files in os.walk(top):
            for path in [folder] + [os.path.join(folder, name) for name in names + files]:
                info = os.lstat(path)
                seen[path] = (info.st_ino, info.st_mtime_ns, info.st_ctime_ns)
        return seen

    def read(self, *parts):
        with open(self.path(*parts), "rb") as data:
            return data.read()

    def pages(self):
        return {name: self.read("web", name) for name in sorted(os.listdir(self.web))
                if name != "dovfiles"}

    def hrefs(self, page):
        return re.findall(rb'href="([^"]*)"', self.read("web", page))

    def expected_tree(self, names=(b"#1WOLF3D.ARJ", b"PLAIN.ZIP", b"SK\x8fNE.ZIP", b"lower.zip"),
                      games=True):
        tree = {b"C": b"/", b"C/FILES": b"/", b"C/FILES/UTIL": b"/"}
        for name in names:
            on_disk = b"LOWER.ZIP" if name == b"lower.zip" else name
            tree[b"C/FILES/UTIL/" + name] = b"-> @/drive_c/files/util/" + on_disk
        if games:
            tree[b"C/FILES/GAMES"] = b"/"
            tree[b"C/FILES/GAMES/DOOM.ZIP"] = b"-> @/drive_c/files/games/DOOM.ZIP"
        return tree

    def expect_first_run_stderr(self, err, more=b""):
        self.assertEqual(
            err,
            rb"listora: 1 linked file is not on disk: C:\FILES\UTIL\GONE.ZIP "
            rb"(drive_c/files/util/GONE.ZIP)" + b"\n" +
            rb"listora: 2 linked files are files the run reads and get no link in the tree: "
            rb"C:\PCB\PCBOARD.DAT (drive_c/pcb/pcboard.dat), C:\PCB\UTIL.TXT "
            rb"(drive_c/pcb/util.txt)" + b"\n" + more)

    def test_serves_the_downloads_and_nothing_else(self):
        run = self.run_listora("--link-tree")
        self.assertEqual(run.returncode, 0, run)
        self.assertEqual(run.stdout, b"")
        self.expect_first_run_stderr(run.stderr)
        self.assertEqual(self.tree(), self.expected_tree())

        # The page links what the rules link, the index knowing the file: UNKNOWN.ZIP is not.
        util = self.base + "C/FILES/UTIL/"
        pcb = self.base + "C/PCB/"
        names = [b"PLAIN.ZIP", b"#1WOLF3D.ARJ", b"SK\x8fNE.ZIP", b"lower.zip", b"GONE.ZIP"]
        expected = [util + href_text(name) for name in names]
        expected += [pcb + href_text(b"PCBOARD.DAT"), pcb + href_text(b"UTIL.TXT")]
        self.assertEqual([href.decode() for href in self.hrefs("DERIR1.HTM")], expected)

        # Fetched as a browser asks for each href (its &amp; read as &).
        answers = {}
        for href in expected:
            answers[href] = self.server.fetch(href.replace("&amp;", "&"))
        self.assertEqual(answers, {
            util + "PLAIN.ZIP": (200, DOWNLOADS[b"PLAIN.ZIP"]),
            util + "%231WOLF3D.ARJ": (200, DOWNLOADS[b"#1WOLF3D.ARJ"]),
            util + "SK%8FNE.ZIP": (200, DOWNLOADS[b"SK\x8fNE.ZIP"]),
            util + "lower.zip": (200, DOWNLOADS[b"LOWER.ZIP"]),
            util + "GONE.ZIP": (404, b""),
            pcb + "PCBOARD.DAT": (404, b""),
            pcb + "UTIL.TXT": (404, b""),
        })
        # Nor is a file the pages do not link, by whatever name.
        for guess in ("C/PCB/pcboard.dat", "C/PCB/CNAMES.@@@", "C/FILES/UTIL/UNKNOWN.ZIP"):
            self.assertEqual(self.server.fetch(self.base + guess)[0], 404, guess)
        self.assertEqual(self.server.fetch(self.base + "C/FILES/GAMES/DOOM.ZIP"), (200, b"doom\n"))

    def test_reruns_keep_what_stands_and_remove_what_is_gone(self):
        first = self.run_listora("--link-tree")
        self.assertEqual(first.returncode, 0, first)
        pages = self.pages()

        # Over an unchanged board nothing in the tree changes: same inodes, same times.
        before = self.stamps()
        again = self.run_listora("--link-tree")
        self.assertEqual(again.returncode, 0, again)
        self.expect_first_run_stderr(again.stderr)
        self.assertEqual(self.stamps(), before)

        # An entry left its listing, a directory lost its only file: its link goes, and the
        # folder left empty with it; every other link stays as it was.
        self.put("drive_c/pcb/util.txt", crlf([line for line in UTIL_LINES
                                               if not line.startswith(b"PLAIN.ZIP")]))
        self.put("drive_c/pcb/games.txt", crlf([b"  no files yet"]))
        # Someone's file in the tree stays, and is named.
        self.put("web/dovfiles/C/README.TXT", b"a note\n")
        removed = self.run_listora("--link-tree")
        self.assertEqual(removed.returncode, 0, removed)
        self.expect_first_run_stderr(
            removed.stderr,
            b"listora: warning: 1 entry of the link tree is not the run's and stays: "
            b"web/dovfiles/C/README.TXT\n")
        expected = self.expected_tree(names=(b"#1WOLF3D.ARJ", b"SK\x8fNE.ZIP", b"lower.zip"),
                                      games=False)
        expected[b"C/README.TXT"] = b"a note\n"
        self.assertEqual(self.tree(), expected)
        # The folders that lost or gained an entry have new times; nothing else has.
        for path, stamp in self.stamps().items():
            if not path.endswith(("/C", "/FILES", "/UTIL", "README.TXT")):
                self.assertEqual(stamp, before[path], path)
        self.assertEqual(self.server.fetch(self.base + "C/FILES/UTIL/PLAIN.ZIP")[0], 404)

        # A run without the option writes the same pages as one with it, and leaves the tree.
        self.put("drive_c/pcb/util.txt", crlf(UTIL_LINES))
        self.put("drive_c/pcb/games.txt", crlf([entry(b"DOOM.ZIP", b"Shareware episode")]))
        tree = self.tree()
        plain = self.run_listora()
        self.assertEqual(plain.returncode, 0, plain)
        self.assertEqual(plain.stderr, b"")
        self.assertEqual(self.pages(), pages)
        self.assertEqual(self.tree(), tree)

    def test_makes_no_tree_through_a_link(self):
        elsewhere = self.path("elsewhere")
        os.mkdir(elsewhere)
        os.symlink("../elsewhere", self.path("web", "dovfiles"))
        run = self.run_listora("--link-tree")
        self.assertEqual(run.returncode, 1, run)
        self.expect_first_run_stderr(
            run.stderr,
            b"listora: 1 entry stands where the link tree needs a folder or a link of its own, "
            b"so no link is made at or below it: web/dovfiles (a symbolic link, not a folder)\n")
        self.assertEqual(os.listdir(elsewhere), [])
        self.assertEqual(os.readlink(self.path("web", "dovfiles")), "../elsewhere")
        # The pages are written all the same; under --quiet a run that ends with status 1
        # shows its last screen.
        self.assertEqual(sorted(os.listdir(self.web)),
                         ["DERIR1.HTM", "DERIR2.HTM", "dovfiles", "dovora.htm"])
        self.assertTrue(run.stdout.startswith(b"                   LISTORA  V2.0\n"), run.stdout)


if __name__ == "__main__":
    support.main()
