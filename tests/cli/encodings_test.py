#!/usr/bin/env python3
"""linemeasure-cli on sources in UTF-16 (either byte order) and in UTF-8
with a byte order mark, run as a process in both builds: each is counted in
its own units, the mark is no text, and the size is the file's as stored.
Same arguments as cli_test.py."""
import json
import os
import tempfile
import unittest

import harness
from harness import run
from harness import windows_path as as_argument




def utf16le(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


def utf16be(text):
    return b"\xfe\xff" + text.encode("utf-16-be")


def utf8bom(text):
    return b"\xef\xbb\xbf" + text.encode("utf-8")


# name, bytes as stored, then lines, code, comment, blank worked out by hand.
# 上 is U+4E0A and ਊ U+0A0A: a byte 0x0A in either order, never a line feed.
CASES = [
    ("le.c", utf16le("// app\r\n上\r\nint x;\r\n"), 4, 2, 1, 1),
    ("be.c", utf16be("// app\r\n上\r\nint x;\r\n"), 4, 2, 1, 1),
    ("block.c", utf16le("/* a\n   b */\n\t \nx = 1; /* c */\n"), 5, 1, 2, 2),
    ("gurmukhi.cpp", utf16le("ਊ\r\n"), 2, 1, 0, 1),
    ("le.def", utf16le("; def\r\nEXPORTS\r\n"), 3, 1, 1, 1),
    ("be.vb", utf16be("' vb\nDim x\n"), 3, 1, 1, 1),
    ("bom.c", utf8bom("// app.c\nint x;\n"), 3, 1, 1, 1),
    ("bom.bas", utf8bom("' a\r\n  ' b\r\nPublic X"), 3, 1, 2, 0),
    ("mark.c", b"\xff\xfe", 1, 0, 0, 1),
    ("markbe.h", b"\xfe\xff", 1, 0, 0, 1),
    ("bommark.c", b"\xef\xbb\xbf", 1, 0, 0, 1),
    # An odd last byte is text.
    ("odd.c", b"\xff\xfe\n\x00y", 2, 1, 0, 1),
    # No mark: byte by byte, as ever.
    ("plain.c", "上\n".encode("utf-16-le"), 3, 2, 0, 1),
]


class Encodings(unittest.TestCase):
    def test_each_text_counts_in_its_own_units(self):
        with tempfile.TemporaryDirectory() as d:
            for name, data, lines, code, comment, blank in CASES:
                with self.subTest(name=name):
                    path = os.path.join(d, name)
                    with open(path, "wb") as f:
                        f.write(data)
                    code_, out, err = run("--json", as_argument(path))
                    self.assertEqual(code_, 0, err)
                    obj = json.loads(out)
                    self.assertEqual(obj["bytes"], len(data))
                    self.assertEqual((obj["lines"], obj["code"], obj["comment"], obj["blank"]),
                                     (lines, code, comment, blank))
                    # Leaving comment and blank lines out leaves the code.
                    code_, out, err = run("--json", "-c", "-b", as_argument(path))
                    self.assertEqual(code_, 0, err)
                    self.assertEqual(json.loads(out)["lines"], code)

    def test_a_project_of_utf16_sources_sums_them(self):
        with tempfile.TemporaryDirectory() as d:
            dsp = b""
            total_bytes = total_lines = 0
            for name, data, lines, code, comment, blank in CASES:
                if not name.endswith((".c", ".cpp", ".h")):
                    continue
                with open(os.path.join(d, name), "wb") as f:
                    f.write(data)
                dsp += b"SOURCE=.\\" + name.encode() + b"\r\n"
                total_bytes += len(data)
                total_lines += lines
            with open(os.path.join(d, "p.dsp"), "wb") as f:
                f.write(dsp)
            for _ in range(2):
                code_, out, err = run("--json", as_argument(os.path.join(d, "p.dsp")))
                self.assertEqual(code_, 0, err)
                obj = json.loads(out)
                self.assertEqual((obj["bytes"], obj["lines"], obj["missing"]),
                                 (total_bytes, total_lines, []))


if __name__ == "__main__":
    harness.main()
