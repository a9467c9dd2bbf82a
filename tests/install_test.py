#!/usr/bin/env python3
"""`cmake --install` into a fresh prefix puts the program, its man page, the README and the
example settings where a Linux tool's belong, and the installed program and man page work;
`cpack -G DEB` packs the same files under /usr."""

import filecmp
import os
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
        self.assertTrue(filecmp.cmp(self.installed("share/man/man1/listora.1"),
                                    os.path.join(source, "doc", "listora.1"), shallow=False))
        self.assertTrue(filecmp.cmp(self.installed("share/doc/listora/README.md"),
                                    os.path.join(source, "README.md"), shallow=False))
        for example in ("listora.cfg", "listora.drv"):
            self.assertTrue(filecmp.cmp(self.installed("share/doc/listora/examples/" + example),
                                        os.path.join(source, "examples", example),
                                        shallow=False))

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
        result = subprocess.run([groff, "-man", "-Tutf8", "-ww", "-z",
                                 self.installed("share/man/man1/listora.1")],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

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
                                 "./usr/share/man/man1/listora.1",
                                 "./usr/share/doc/listora/README.md",
                                 "./usr/share/doc/listora/examples/listora.cfg",
                                 "./usr/share/doc/listora/examples/listora.drv"})
        mode = next(line.split()[0] for line in listing.splitlines()
                    if line.endswith("./usr/bin/listora"))
        self.assertEqual(mode, "-rwxr-xr-x")


if __name__ == "__main__":
    support.main()
