#!/usr/bin/env python3
"""Runs the real linemeasure-cli as a process: arguments, output bytes, exit
codes and the JSON object. Used by both builds: --emulator runs the Windows
program under Wine, where its text is code page 932 with CR LF line ends."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None

TITLE = {
    "dsw": "Visual C++ワークスペース",
    "vbp": "Visual Basicプロジェクト",
    "vcproj": "Visual C++.NET プロジェクト",
    "c": "Cソースファイル",
    "def": "リンカ定義ファイル",
}
HEADING = "\n\n以下のファイルは存在しないか、またはアクセスできませんでした。\n"


def report(name, kind, flags, files, size, lines):
    return (f"プロジェクトファイル 「{name}」 結果\n\nファイルタイプ\t\t: {kind}\n"
            f"スキャンフラグ\t\t: {flags}\n\nファイル数\t\t: {files}\n"
            f"総ファイルサイズ\t: {size} バイト\n総行数\t\t\t: {lines} 行\n")


def native(text):
    """The bytes that the program under test prints for text."""
    if ARGS.windows:
        return text.replace("\n", "\r\n").encode("cp932")
    return text.encode("utf-8")


def run(*args, cwd=None):
    command = ([ARGS.emulator] if ARGS.emulator else []) + [ARGS.program] + list(args)
    p = subprocess.run(command, capture_output=True, cwd=cwd, timeout=120)
    return p.returncode, p.stdout, p.stderr


def example(*parts):
    path = os.path.join(ARGS.examples, *parts)
    if ARGS.windows:
        # Wine's drive Z: is the Linux root.
        return "Z:" + path.replace("/", "\\")
    return path


class Reports(unittest.TestCase):
    def test_examples_give_their_reports(self):
        missing = HEADING + "\n.\\calc\\.\\history.c\n"
        cases = [
            (["sample.dsw"], [], report("sample.dsw", TITLE["dsw"], "0x1", 8, 1650, 97) + missing),
            (["sample.dsw"], ["-c"], report("sample.dsw", TITLE["dsw"], "0x3", 8, 1650, 84) + missing),
            (["sample.dsw"], ["-c", "-r", "-H", "-d"], report("sample.dsw", TITLE["dsw"], "0xE3", 4, 1091, 50) + missing),
            (["sample.dsw"], ["--exclude-header", "--exclude-def"], report("sample.dsw", TITLE["dsw"], "0xC1", 5, 1211, 70) + missing),
            (["vb", "Sample.vbp"], [], report("Sample.vbp", TITLE["vbp"], "0x1", 3, 727, 41)),
            (["vb", "Sample.vbp"], ["-c"], report("Sample.vbp", TITLE["vbp"], "0x3", 3, 727, 37)),
            (["net", "sample.vcproj"], ["-c"], report("sample.vcproj", TITLE["vcproj"], "0x3", 2, 226, 10)),
            (["calc", "calc.def"], ["-c"], report("calc.def", TITLE["def"], "0x3", 1, 120, 6)),
            (["calc", "main.c"], ["-cH"], report("main.c", TITLE["c"], "0x43", 1, 417, 21)),
        ]
        for parts, options, expected in cases:
            with self.subTest(parts=parts, options=options):
                code, out, err = run(*options, example(*parts))
                self.assertEqual(code, 0, err)
                self.assertEqual(out, native(expected))

    def test_line_ends_are_the_platforms(self):
        code, out, _ = run(example("sample.dsw"))
        self.assertEqual(code, 0)
        if ARGS.windows:
            self.assertEqual(out.count(b"\n"), out.count(b"\r\n"))
        else:
            self.assertNotIn(b"\r", out)

    def test_the_chosen_files_directory_resolves_relative_names(self):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "sub"))
            with open(os.path.join(d, "sub", "a.c"), "wb") as f:
                f.write(b"x\r\ny\r\n")
            code, out, _ = run(os.path.join("sub", "a.c") if not ARGS.windows else "sub\\a.c", cwd=d)
            self.assertEqual(code, 0)
            self.assertEqual(out, native(report("a.c", TITLE["c"], "0x1", 1, 6, 3)))


class Json(unittest.TestCase):
    def test_the_object_holds_every_figure(self):
        code, out, err = run("--json", "-c", example("sample.dsw"))
        self.assertEqual(code, 0, err)
        self.assertTrue(out.endswith(b"}\n"))
        self.assertEqual(out.count(b"\n"), 1)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual(list(obj), ["file", "kind", "kind_code", "scan_flags", "files", "bytes",
                                     "lines", "missing", "code", "comment", "blank", "projects"])
        # The split of the 97 lines: 13 comment lines; the rest code or blank.
        self.assertEqual(obj.pop("comment"), 13)
        self.assertEqual(obj.pop("code") + obj.pop("blank"), 97 - 13)
        dsp = "Visual C++プロジェクト"
        self.assertEqual(obj, {
            "file": "sample.dsw",
            "kind": TITLE["dsw"],
            "kind_code": 0x200,
            "scan_flags": 3,
            "files": 8,
            "bytes": 1650,
            "lines": 84,
            "missing": [".\\calc\\.\\history.c"],
            "projects": [
                {"path": ".\\calc\\calc.dsp", "kind": dsp, "status": "read",
                 "files": 6, "bytes": 1156, "lines": 63},
                {"path": ".\\util\\util.dsp", "kind": dsp, "status": "read",
                 "files": 2, "bytes": 494, "lines": 21},
            ],
        })

    def test_no_missing_files_is_an_empty_array(self):
        code, out, _ = run("--json", example("vb", "Sample.vbp"))
        self.assertEqual(code, 0)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual(obj["missing"], [])
        self.assertEqual(obj["kind_code"], 0x302)
        self.assertEqual((obj["files"], obj["bytes"], obj["lines"]), (3, 727, 41))
        self.assertEqual(obj["projects"], [])

    def test_names_that_are_not_utf8_still_give_valid_json(self):
        with tempfile.TemporaryDirectory() as d:
            project = os.path.join(d, "p.dsp")
            with open(project, "wb") as f:
                f.write(b'SOURCE=".\\\x95\x5c\\a.c"\r\nSOURCE=tab\there.c\r\n')
            code, out, _ = run("--json", project if not ARGS.windows else "Z:" + project.replace("/", "\\"))
            self.assertEqual(code, 0)
            obj = json.loads(out.decode("utf-8"))
            self.assertEqual(len(obj["missing"]), 2)
            self.assertEqual(obj["missing"][1], "tab\there.c")
            self.assertEqual(obj["missing"][0], ".\\表\\a.c" if ARGS.windows else ".\\\ufffd\\\\a.c")


class Errors(unittest.TestCase):
    def test_usage_errors_print_the_usage_and_exit_2(self):
        for args in ([], ["--bogus"], ["-x", "a.c"], ["a.c", "b.c"], ["--json"]):
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertIn(b"usage: linemeasure-cli [options] FILE", err)

    def test_bad_names_exit_2(self):
        for name in ["", "a" * 258 + ".c"]:
            with self.subTest(length=len(name)):
                code, out, err = run(name)
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertEqual(err, native("ファイル名が不正です。\n"))

    def test_a_failed_count_exits_1(self):
        for name in ["Makefile", "notes.txt", "absent.dsp", "absent.dsw"]:
            with self.subTest(name=name):
                code, out, err = run(name)
                self.assertEqual(code, 1)
                self.assertEqual(out, b"")
                self.assertEqual(err, native("カウントに失敗しました。\n"))

    def test_help_and_version(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn(b"--exclude-comments", out)
        code, out, _ = run("-V")
        self.assertEqual((code, out), (0, native("linemeasure-cli 1.0.3.5\n")))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--emulator")
    ARGS, rest = parser.parse_known_args()
    ARGS.windows = ARGS.program.lower().endswith(".exe")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
