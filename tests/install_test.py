#!/usr/bin/env python3
"""`cmake --install` into a fresh prefix puts the program, its man page, the README, copyright
and changelog of the package and the example settings where a Linux tool's belong, and the
installed program and man page work; `cpack -G DEB` packs the same files under /usr."""

import filecmp
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="listora-install-")
        self.addCleanup(shutil.rmtree, self.prefix, True)
        subprocess.run([support.ARGUMENTS.cmake, "--install", support.ARGUMENTS.build_dir,
                        "--prefix", self.prefix], check=True, capture_output=True, timeout=120)

    def installed(self, relative):
        return os.path.join(self.prefix, relative)

    def test_files_in_place(self):
        source = support.ARGUMENTS.source_dir
        self.assertTrue(os.access(self.installed("bin/listora"), os.X_OK))
        for installed, original in (
                ("share/doc/listora/README", "doc/package/README"),
                ("share/doc/listora/copyright", "doc/package/copyright"),
                ("share/doc/listora/examples/listora.cfg", "examples/listora.cfg"),
                ("share/doc/listora/examples/listora.drv", "doc/package/listora.drv")):
            with self.subTest(installed):
                self.assertTrue(filecmp.cmp(self.installed(installed),
                                            os.path.join(source, original), shallow=False))
        with open(os.path.join(source, "doc", "listora.1"), "rb") as page:
            self.assertEqual(self.gunzipped("share/man/man1/listora.1.gz"), page.read())
        self.assertTrue(self.gunzipped("share/doc/listora/changelog.gz").startswith(
            b"listora (2.0) unstable; urgency=medium\n"))

    def gunzipped(self, relative):
        """The bytes of an installed .gz file, whose header holds neither a file name nor a
        time, so that every build packs the same bytes."""
        with open(self.installed(relative), "rb") as packed:
            data = packed.read()
        flags, mtime = data[3], int.from_bytes(data[4:8], "little")
        self.assertEqual((flags & 0x08, mtime), (0, 0), relative)
        return gzip.decompress(data)

    def test_package_documents_speak_of_the_installed_files(self):
        # The README and the example drive map are read by someone who has the package, not
        # the sources: nothing of the repository, and no drive mapped to a folder that the
        # package does not bring.
        readme = self.read_text("share/doc/listora/README")
        for repository_only in ("scripts/", "examples/board", "demo", "README.md", "build/"):
            self.assertNotIn(repository_only, readme)
        self.assertIn("/usr/share/doc/listora/examples/", readme)
        drive_map = self.read_text("share/doc/listora/examples/listora.drv")
        mappings = [line for line in drive_map.splitlines()
                    if line.strip() and not line.lstrip().startswith("#")]
        self.assertEqual(mappings, [])

    def read_text(self, relative):
        with open(self.installed(relative), encoding="utf-8") as text:
            return text.read()

    def test_installed_program_answers_help_and_version(self):
        for argument, wanted in (("--help", "listora(1)"), ("--version", "2.0")):
            with self.subTest(argument):
                result = subprocess.run([self.installed("bin/listora"), argument],
                                        capture_output=True, text=True, timeout=60,
                                        cwd=self.prefix, stdin=subprocess.DEVNULL)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertIn(wanted, result.stdout)

    def test_man_page_formats_without_warnings(self):
        groff = support.require_tool("groff", "LISTORA_GROFF", ["groff"])
        result = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z"],
                                input=self.gunzipped("share/man/man1/listora.1.gz"),
                                capture_output=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_man_page_fits_80_columns_and_keeps_file_names_whole(self):
        # As man shows it on terminals of several widths: no line, examples included, wider
        # than 80 columns, and no line that ends in a hyphen that the source does not have
        # (a word broken by hyphenation) or that breaks a file name or path.
        groff = support.require_tool("groff", "LISTORA_GROFF", ["groff"])
        source = self.gunzipped("share/man/man1/listora.1.gz").decode("utf-8")
        words = set(re.findall(r"\S+", source.replace("\\-", "-").replace("\\e", "\\")))
        for width in (60, 72, 80):
            with self.subTest(width=width):
                text = subprocess.run(
                    [groff, "-man", "-Tutf8", "-P-cbou", f"-rLL={width - 2}n"],
                    input=source.encode("utf-8"), capture_output=True, check=True,
                    timeout=60).stdout.decode("utf-8")
                lines = text.splitlines()
                wide = [line for line in lines if len(line) > 80]
                self.assertEqual(wide, [])
                for line, after in zip(lines, lines[1:]):
                    if not re.search(r"\w[-\u2010]$", line) or not after.split():
                        continue
                    broken = (line.split()[-1].rstrip("-\u2010").lstrip("(\"") + "-" +
                              after.split()[0].rstrip(".,;:)\""))
                    self.assertTrue(any(broken in word for word in words), broken)
                    self.assertIsNone(re.search(r"[./\\]", broken), broken)

    def test_debian_package_holds_the_program_man_page_and_docs(self):
        dpkg_deb = support.require_tool("dpkg-deb", "LISTORA_DPKG_DEB", ["dpkg-deb"])
        packages = tempfile.mkdtemp(prefix="listora-package-")
        self.addCleanup(shutil.rmtree, packages, True)
        subprocess.run([support.ARGUMENTS.cpack, "-G", "DEB", "-B", packages, "--config",
                        os.path.join(support.ARGUMENTS.build_dir, "CPackConfig.cmake")],
                       check=True, capture_output=True, timeout=300)
        debs = [name for name in os.listdir(packages) if name.endswith(".deb")]
        self.assertEqual(len(debs), 1, debs)
        listing = subprocess.run([dpkg_deb, "-c", os.path.join(packages, debs[0])],
                                 check=True, capture_output=True, text=True, timeout=60).stdout
        # "-rwxr-xr-x root/root 123 2026-01-01 00:00 ./usr/bin/listora": the path is last.
        files = {line.split()[-1] for line in listing.splitlines() if not line.startswith("d")}
        self.assertEqual(files, {"./usr/bin/listora",
                                 "./usr/share/man/man1/listora.1.gz",
                                 "./usr/share/doc/listora/README",
                                 "./usr/share/doc/listora/copyright",
                                 "./usr/share/doc/listora/changelog.gz",
                                 "./usr/share/doc/listora/examples/listora.cfg",
                                 "./usr/share/doc/listora/examples/listora.drv"})
        mode = next(line.split()[0] for line in listing.splitlines()
                    if line.endswith("./usr/bin/listora"))
        self.assertEqual(mode, "-rwxr-xr-x")
        # The maintainer, settable when configuring, signs the changelog too.
        maintainer = subprocess.run([dpkg_deb, "-f", os.path.join(packages, debs[0]),
                                     "Maintainer"], check=True, capture_output=True, text=True,
                                    timeout=60).stdout.strip()
        self.assertRegex(maintainer, r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+\.[^<>@\s]+>$")
        changelog = self.gunzipped("share/doc/listora/changelog.gz").decode("utf-8")
        self.assertIn(f"\n -- {maintainer}  ", changelog)


if __name__ == "__main__":
    support.main()
