#!/usr/bin/env python3
"""Checks the search page's JavaScript, src/html/find_page/*.js, with Node.js: each file
parses (`node --check`, as strictly as a browser parses it) and is plain ASCII, as the page
declares itself to be; and the page's matching (matching.js, run as it stands) finds the names
that DOS's wildcard rules find, against a table written from the rules and against random
patterns matched by a regular expression here, and reads the words of a query as one AND."""

import glob
import json
import os
import random
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # keep the source folder free of __pycache__
import script_support as support  # noqa: E402
from find_page_test import dos_match  # noqa: E402

# Loads matching.js into a context of its own and answers the questions on standard input:
# [["name", pattern, name], ["words", query], ["fold", text]], each answer in turn.
RUNNER = r"""
const fs = require("fs"), vm = require("vm");
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(process.argv[1], "utf8"), context, {filename: "matching.js"});
const matching = context.dovfindMatching;
const answers = JSON.parse(fs.readFileSync(0, "utf8")).map(([kind, a, b]) => {
  if (kind === "name") return matching.namePattern(matching.fold(a)).test(matching.fold(b));
  if (kind === "words") return matching.queryWords(a);
  return matching.fold(a);
});
process.stdout.write(JSON.stringify(answers));
"""

# (pattern, name, found) as DOS matches names: with a dot, name and extension each on its own;
# a "?" at the end of a part may match nothing; an extension of only wildcards (or none) lets
# the name have any extension without a dot, or none; without a dot the whole name.
NAME_CASES = [
    ("WOLF*.ARJ", "WOLF3D.ARJ", True), ("WOLF*.ARJ", "WOLF.ARJ", True),
    ("WOLF*.ARJ", "WOLF3D.ZIP", False), ("wolf*.arj", "WOLF3D.ARJ", True),
    ("DOOM?.ZIP", "DOOM2.ZIP", True), ("DOOM?.ZIP", "DOOM.ZIP", True),
    ("DOOM?.ZIP", "DOOM12.ZIP", False), ("DOOM??.ZIP", "DOOM12.ZIP", True),
    ("*.GIF", "PICTURE.GIF", True), ("*.GIF", "GIF", False), ("*.GIF", "A.B.GIF", True),
    ("WOLF*", "WOLF3D.ZIP", True), ("WOLF", "WOLF3D.ZIP", False),
    ("*.*", "README", True), ("*.*", "A.B", True), ("DOOM?.*", "DOOM2.WAD", True),
    ("DOOM?.*", "DOOM", True), ("DOOM?.*", "DOOM2.WAD.BAK", False), ("X.", "X", True),
    ("X.", "X.TXT", True), ("X.???", "X.ZIPPY", True), ("A?", "A", True), ("A?", "AB", True),
    ("A?", "ABC", False), ("?.ZIP", "A.ZIP", True), ("?.ZIP", "AB.ZIP", False),
    ("A?B", "AB", False), ("A?B", "AXB", True), ("A*?", "A", True), ("A?*?", "ABCDEFGH", True),
    ("*A*A*A*A*A*A*B", "AAAAAAAAAAAA", False), ("*A*A*A*A*A*A*B", "AAAAAAAAAAAB", True),
    ("*" * 24 + "x", "UNDELME.ZIP", False), ("*" * 24 + "x", "X", True),
    ("?" * 40 + ".ZIP", "A.ZIP", True), ("?" * 40 + ".ZIP", "ABCDEFGH.ZIP", True),
    ("A" * 13, "A" * 12, False), ("SK?NE.*", "SK\u00c5NE.ZIP", True),
    ("sk\u00e5ne.zip", "SKANE.ZIP", True), ("T.T", "T.T", True), ("T.T", "TXT", False),
    ("#9*", "#9DUNGEN.ZIP", True), ("[A]*", "[A]B", True), ("A+B.*", "A+B.C", True),
]

WORD_CASES = [
    ("  pa*.zip   Games\tgames ", ["pa*.zip", "games"]),
    ("a|b", ["a|b"]),
    (" ".join(["zip"] * 256), ["zip"]),
    (" ".join(f"w{n:03}" for n in range(256)), [f"w{n:03}" for n in range(256)]),
    ("SK\u00c5NE sm\u00e5", ["skane", "sma"]),
    ("", []),
]


class JavaScriptTest(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.node = support.require_tool("Node.js", "LISTORA_NODE", ["node", "nodejs"])
        self.folder = os.path.join(support.ARGUMENTS.source_dir, "src", "html", "find_page")

    def ask(self, questions):
        run = subprocess.run([self.node, "-e", RUNNER, os.path.join(self.folder, "matching.js")],
                             input=json.dumps(questions), capture_output=True, text=True,
                             timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        return json.loads(run.stdout)

    def test_every_script_parses_and_is_ascii(self):
        scripts = sorted(glob.glob(os.path.join(self.folder, "*.js")))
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

    def test_names_match_as_dos_matches_them(self):
        answers = self.ask([["name", pattern, name] for pattern, name, _ in NAME_CASES])
        for (pattern, name, found), answer in zip(NAME_CASES, answers):
            with self.subTest(pattern=pattern, name=name):
                self.assertEqual(answer, found)

    def test_random_patterns_agree_with_a_regular_expression(self):
        chance = random.Random(22)
        cases = []
        for _ in range(20000):
            name = "".join(chance.choice("AB.") for _ in range(chance.randint(1, 12)))
            pattern = "".join(chance.choice("AB.*??") for _ in range(chance.randint(1, 9)))
            cases.append((pattern, name))
        answers = self.ask([["name", pattern, name] for pattern, name in cases])
        wrong = [(pattern, name, answer) for (pattern, name), answer in zip(cases, answers)
                 if answer != dos_match(pattern, name)]
        self.assertEqual(wrong[:10], [])

    def test_the_words_of_a_query_are_folded_each_once(self):
        answers = self.ask([["words", query] for query, _ in WORD_CASES] +
                           [["fold", "SK\u00c5NE \u00c9t\u00e9 \u00c7A \u2500\u2502 \u00df \u03a3\u03a3"]])
        for (query, words), answer in zip(WORD_CASES, answers):
            with self.subTest(query=query[:30]):
                self.assertEqual(answer, words)
        self.assertEqual(answers[-1], "skane ete ca \u2500\u2502 \u00df \u03c3\u03c3")


if __name__ == "__main__":
    support.main()
