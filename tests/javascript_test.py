#!/usr/bin/env python3
"""Checks the search page's JavaScript, src/html/find_page/*.js, with Node.js: each file
parses (`node --check`, as strictly as a browser parses it) and is plain ASCII, as the page
declares itself to be."""

import glob
import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402


def page_scripts():
    return sorted(glob.glob(os.path.join(support.ARGUMENTS.source_dir, "src", "html",
                                         "find_page", "*.js")))


class JavaScriptTest(unittest.TestCase):
    def setUp(self):
        self.node = support.require_tool("Node.js", "LISTORA_NODE", ["node", "nodejs"])

    def test_every_script_parses_and_is_ascii(self):
        scripts = page_scripts()
        self.assertTrue(scripts)
        for script in scripts:
            with self.subTest(script=os.path.basename(script)):
                check = subprocess.run([self.node, "--check", script], capture_output=True,
                                       text=True, timeout=60)
                self.assertEqual(check.returncode, 0, check.stderr)
                with open(script, "rb") as source:
                    data = source.read()
                self.assertTrue(all(byte == 10 or 32 <= byte < 127 for byte in data),
                                "a byte other than printable ASCII and LF")


if __name__ == "__main__":
    support.main()
