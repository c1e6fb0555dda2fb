#!/usr/bin/env python3
"""Runs the real linemeasure-cli as a process: arguments, output bytes, exit
codes, and the JSON, CSV and TSV read back by Python's own readers. Used by
both builds: --emulator runs the Windows program under Wine, where its text
is code page 932 with CR LF line ends."""
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest

from harness import command, decoded, example, native, report, run, windows_path
import harness


TITLE = {
    "dsw": "Visual C++ワークスペース",
    "vbp": "Visual Basicプロジェクト",
    "vcproj": "Visual C++.NET プロジェクト",
    "c": "Cソースファイル",
    "def": "リンカ定義ファイル",
}
HEADING = "\n\n以下のファイルは存在しないか、またはアクセスできませんでした。\n"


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
        if harness.ARGS.windows:
            self.assertEqual(out.count(b"\n"), out.count(b"\r\n"))
        else:
            self.assertNotIn(b"\r", out)

    def test_the_chosen_files_directory_resolves_relative_names(self):
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "sub"))
            with open(os.path.join(d, "sub", "a.c"), "wb") as f:
                f.write(b"x\r\ny\r\n")
            code, out, _ = run(os.path.join("sub", "a.c") if not harness.ARGS.windows else "sub\\a.c", cwd=d)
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
                                     "lines", "missing", "code", "comment", "blank", "generated",
                                     "projects"])
        # The split of the 97 lines: 13 comment lines; the rest code or blank.
        self.assertEqual(obj.pop("comment"), 13)
        self.assertEqual(obj.pop("generated"), 0)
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
                 "files": 6, "bytes": 1156, "lines": 63, "configuration": None},
                {"path": ".\\util\\util.dsp", "kind": dsp, "status": "read",
                 "files": 2, "bytes": 494, "lines": 21, "configuration": None},
            ],
        })

    # Counted by hand: 20 blank lines, the empty line after each file's last
    # line feed included (see the README's --by-file table).
    def test_the_examples_split(self):
        code, out, err = run("--json", example("sample.dsw"))
        self.assertEqual(code, 0, err)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual((obj["code"], obj["comment"], obj["blank"]), (64, 13, 20))
        for options, flags, lines in [(["-b"], "0x5", 77), (["-b", "-c"], "0x7", 64)]:
            with self.subTest(options=options):
                code, out, _ = run(*options, example("sample.dsw"))
                self.assertEqual(out, native(report("sample.dsw", TITLE["dsw"], flags, 8, 1650, lines)
                                             + HEADING + "\n.\\calc\\.\\history.c\n"))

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
            code, out, _ = run("--json", windows_path(project))
            self.assertEqual(code, 0)
            obj = json.loads(out.decode("utf-8"))
            self.assertEqual(len(obj["missing"]), 2)
            self.assertEqual(obj["missing"][1], "tab\there.c")
            self.assertEqual(obj["missing"][0], ".\\表\\a.c" if harness.ARGS.windows else ".\\\ufffd\\\\a.c")


# A project of hand-made sources whose split is counted by hand: a comment
# line holds nothing but comment, a blank line nothing but spaces and tabs
# (the empty line after a last line feed included), and 表 (0x95 0x5C in code
# page 932) names a directory.
SOURCES = {
    "a.c": b"int a;\r\n\r\n// note\r\n   \r\n/* x\r\n   y */\r\nint b;\r\n\t\r\nreturn;",
    "b.h": b"#define B 1\n\n",
    "表/c.c": b"x;\r\n",
}
LISTED = [".\\a.c", ".\\b.h", ".\\表\\c.c", ".\\gone.c", ".\\readme.txt", 'q"u,o.c', "h\r\ni.c"]
STATUS = ["counted", "counted", "counted", "missing", "other kind", "missing", "missing"]
# (code, comment, blank, lines) of each listed file, by hand.
SPLIT = [(3, 3, 3, 9), (1, 0, 2, 3), (1, 0, 1, 2)] + [(0, 0, 0, 0)] * 4
SIZES = [len(SOURCES["a.c"]), len(SOURCES["b.h"]), len(SOURCES["表/c.c"]), 0, 0, 0, 0]
TOTAL = (5, 3, 6, 14)  # code, comment, blank, lines
MISSING = [".\\gone.c", 'q"u,o.c', "h\r\ni.c"]
PROJECT_TEXT = ('SOURCE=.\\a.c\r\nSOURCE=.\\b.h\r\nSOURCE=.\\表\\c.c\r\nSOURCE=.\\gone.c\r\n'
                'SOURCE=.\\readme.txt\r\nSOURCE=q"u,o.c\r\nSOURCE="h\r\ni.c"\r\n')

class HandCounted(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        root = cls.dir.name
        for name, data in SOURCES.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "wb") as f:
                f.write(data)
        with open(os.path.join(root, "readme.txt"), "wb") as f:
            f.write(b"not counted\r\n")
        with open(os.path.join(root, "p.dsp"), "wb") as f:
            f.write(PROJECT_TEXT.encode("cp932" if harness.ARGS.windows else "utf-8"))
        cls.project = windows_path(os.path.join(root, "p.dsp"))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def count(self, *options):
        code, out, err = run(*options, self.project)
        self.assertEqual(code, 0, err)
        self.assertEqual(err, b"")
        return out

    def json(self, *options):
        out = self.count("--json", *options)
        self.assertEqual(out.count(b"\n"), 1)
        self.assertTrue(out.endswith(b"}\n"))
        return json.loads(out.decode("utf-8"))

    def csv_rows(self, *options):
        out = self.count("--csv", *options)
        self.assertTrue(out.startswith(b"\xef\xbb\xbf"))
        text = out.decode("utf-8-sig")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        # RFC 4180 rows end in CR LF, also after the last one.
        self.assertTrue(text.endswith("\r\n"))
        return rows

    def tsv_rows(self, *options):
        out = self.count("--tsv", *options)
        text = out.decode("cp932" if harness.ARGS.windows else "utf-8")
        self.assertTrue(text.endswith("\r\n"))
        lines = text[:-2].split("\r\n")
        self.assertNotIn("\n", "".join(lines))
        return [line.split("\t") for line in lines]

    def table_rows(self, *options):
        """The --by-file table after the report, each row as its cells."""
        text = decoded(self.count("--by-file", *options))
        table = text[text.index("\npath ") + 1:].split("\n")
        self.assertEqual(table.pop(), "")
        return table


class Splits(HandCounted):
    def test_report_lines_follow_the_flags(self):
        for options, flags, lines in [([], "0x1", 14), (["-c"], "0x3", 11)]:
            with self.subTest(options=options):
                text = decoded(self.count(*options))
                self.assertIn(f"スキャンフラグ\t\t: {flags}\n", text)
                self.assertIn(f"総行数\t\t\t: {lines} 行\n", text)
                self.assertIn("ファイル数\t\t: 6\n", text)

    def test_blank_lines_can_be_left_out(self):
        for options, flags, lines in [(["-b"], "0x5", 8), (["-b", "-c"], "0x7", 5),
                                      (["--exclude-blank", "--exclude-comments"], "0x7", 5)]:
            with self.subTest(options=options):
                text = decoded(self.count(*options))
                self.assertIn(f"スキャンフラグ\t\t: {flags}\n", text)
                self.assertIn(f"総行数\t\t\t: {lines} 行\n", text)

    def test_blank_flag_is_in_the_report(self):
        for options, flags in [(["-b"], "0x5"), (["-bc"], "0x7"), (["-b", "-crHd"], "0xE7")]:
            with self.subTest(options=options):
                self.assertIn(f"スキャンフラグ\t\t: {flags}\n", decoded(self.count(*options)))

    def test_json_entries_name_every_file_in_order(self):
        obj = self.json("--by-file")
        self.assertEqual(obj["missing"], MISSING)
        self.assertEqual(obj["projects"], [])
        self.assertEqual((obj["files"], obj["bytes"], obj["lines"]), (6, sum(SIZES), 14))
        self.assertEqual(obj["comment"], TOTAL[1])
        self.assertEqual([e["path"] for e in obj["entries"]], LISTED)
        for e, status, split, size in zip(obj["entries"], STATUS, SPLIT, SIZES):
            with self.subTest(path=e["path"]):
                self.assertEqual(list(e), ["path", "project", "status", "code", "comment",
                                           "blank", "generated", "lines", "bytes"])
                self.assertEqual((e["project"], e["status"]), (None, status))
                self.assertEqual((e["comment"], e["lines"], e["bytes"]), (split[1], split[3], size))
                self.assertEqual(e["generated"], 0)
                self.assertEqual(e["code"] + e["comment"] + e["blank"], e["lines"])

    def test_json_blank_and_code_figures(self):
        obj = self.json("--by-file")
        self.assertEqual((obj["code"], obj["comment"], obj["blank"]), TOTAL[:3])
        self.assertEqual([(e["code"], e["comment"], e["blank"], e["lines"]) for e in obj["entries"]],
                         SPLIT)

    def test_json_without_by_file_has_no_entries(self):
        self.assertNotIn("entries", self.json())
        self.assertNotIn("entries", self.json("-c", "-j", "1"))

    def test_csv_reads_back_row_by_row(self):
        rows = self.csv_rows()
        self.assertEqual(rows[0], ["path", "project", "status", "code", "comment", "blank",
                                   "generated", "lines", "bytes"])
        self.assertEqual(len(rows), len(LISTED) + 2)
        for row, path, status, split, size in zip(rows[1:], LISTED, STATUS, SPLIT, SIZES):
            with self.subTest(path=path):
                self.assertEqual(row[:3], [path, "", status])
                self.assertEqual((int(row[4]), int(row[7]), int(row[8])), (split[1], split[3], size))
                self.assertEqual(int(row[3]) + int(row[4]) + int(row[5]) + int(row[6]), int(row[7]))
        total = rows[-1]
        self.assertEqual(total[:3], ["total", "", ""])
        self.assertEqual((int(total[4]), int(total[7]), int(total[8])), (3, 14, sum(SIZES)))

    def test_csv_blank_and_code_figures(self):
        rows = self.csv_rows()
        figures = [tuple(int(v) for v in (r[3], r[4], r[5], r[7])) for r in rows[1:]]
        self.assertEqual(figures, SPLIT + [TOTAL])
        self.assertEqual([r[6] for r in rows[1:]], ["0"] * (len(LISTED) + 1))

    def test_tsv_is_one_line_per_row(self):
        rows = self.tsv_rows()
        self.assertEqual(len(rows), len(LISTED) + 2)
        self.assertEqual(rows[0], ["path", "project", "status", "code", "comment", "blank",
                                   "generated", "lines", "bytes"])
        # A line end inside a name is a space here.
        paths = [p.replace("\r", " ").replace("\n", " ") for p in LISTED]
        for row, path, status, split in zip(rows[1:], paths, STATUS, SPLIT):
            with self.subTest(path=path):
                self.assertEqual(len(row), 9)
                self.assertEqual(row[:3], [path, "", status])
                self.assertEqual((int(row[4]), int(row[7])), (split[1], split[3]))
        self.assertEqual(rows[-1][:3], ["total", "", ""])

    def test_by_file_table_lines_up(self):
        table = self.table_rows()
        self.assertEqual(table[0].split(), ["path", "code", "comment", "blank", "generated",
                                            "lines", "bytes", "status"])
        self.assertTrue(set(table[1]) == {"-"} and table[1] == table[-2])
        rows = table[2:-2]
        self.assertEqual(len(rows), len(LISTED))
        end = width(table[0][:table[0].index("bytes") + 5])
        for row, path, status, split, size in zip(rows, LISTED, STATUS, SPLIT, SIZES):
            with self.subTest(path=path):
                shown = path.replace("\r", " ").replace("\n", " ")
                self.assertTrue(row.startswith(shown + " "), row)
                self.assertTrue(row.endswith("  " + status), row)
                figures = row[len(shown):len(row) - len(status)]
                self.assertEqual(width(row[:len(row) - len(status) - 2]), end)
                code, comment, blank, generated, lines, bytes_ = (int(v) for v in figures.split())
                self.assertEqual((comment, lines, bytes_), (split[1], split[3], size))
                self.assertEqual(code + comment + blank + generated, lines)
        self.assertEqual(table[-1].split()[0], "total")
        self.assertEqual(width(table[-1]), end)

    def test_by_file_follows_the_whole_report(self):
        text = decoded(self.count("--by-file", "-c"))
        plain = decoded(self.count("-c"))
        self.assertTrue(text.startswith(plain + "\n"))
        if harness.ARGS.windows:
            raw = self.count("--by-file")
            self.assertEqual(raw.count(b"\n"), raw.count(b"\r\n"))

    def test_every_output_combines_with_every_exclusion(self):
        exclusions = [[], ["-c"], ["-b"], ["-r"], ["-H"], ["-d"], ["-bcrHd"]]
        for ex in exclusions:
            with self.subTest(options=ex):
                obj = self.json(*ex)
                rows = self.csv_rows(*ex)
                tsv = self.tsv_rows(*ex)
                table = self.table_rows(*ex)
                self.assertEqual(int(rows[-1][8]), obj["bytes"])
                self.assertEqual(tsv[-1], rows[-1])
                self.assertEqual(len(table), len(rows) + 2)
                # -H leaves the header out: it stays listed, as excluded.
                status = rows[2][2]
                self.assertEqual(status, "excluded header" if "H" in "".join(ex) else "counted")

    def test_thread_counts_give_the_same_output(self):
        expected = self.count("--json", "--by-file")
        for jobs in (["-j", "1"], ["-j1"], ["--jobs", "2"], ["--jobs=16"], ["-j", "99"],
                     ["-cj", "3"]):
            with self.subTest(jobs=jobs):
                out = self.count("--json", "--by-file", *jobs)
                if "-cj" in jobs:
                    self.assertEqual(json.loads(out)["scan_flags"], 3)
                else:
                    self.assertEqual(out, expected)


def width(text):
    """Terminal columns: East Asian wide and full-width characters take two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


# What the system says on Linux, in the words of a Japanese Windows.
ABSENT = "指定されたファイルが見つかりません。"
DENIED = "アクセスが拒否されました。"


def system_reason(err, ours):
    """The text that follows our reason on the second line of a failure."""
    lines = decoded(err).split("\n")
    if len(lines) != 3 or lines[0] != "カウントに失敗しました。" or not lines[1].startswith(ours):
        return None
    return lines[1][len(ours):]


class Errors(unittest.TestCase):
    def test_usage_errors_print_the_usage_and_exit_2(self):
        for args in ([], ["--bogus"], ["-x", "a.c"], ["a.c", "b.c"], ["--json"],
                     ["-j", "0", "a.c"], ["-j", "x", "a.c"], ["-j"], ["a.c", "-j"],
                     ["--jobs", "a.c"], ["--jobs=", "a.c"], ["-j", "-1", "a.c"], ["-j1x", "a.c"],
                     ["--json", "--csv", "a.c"], ["--csv", "--tsv", "a.c"],
                     ["--config", "a.c"], ["--config=", "a.c"], ["a.c", "--config"]):
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertIn(b"usage: linemeasure-cli [options] FILE", err)

    def test_bad_names_exit_2_and_say_why(self):
        long_name = "a" * 258 + ".c"
        # The second lines are the window's (its string table) word for word.
        for name, why in [("", "ファイル名が入力されていません。"),
                          ('""', "ファイル名が入力されていません。"),
                          (' "" ', "ファイル名が入力されていません。"),
                          (long_name, f"「{long_name}」は 259 バイトより長い名前です。"),
                          (f'"{long_name}"', f"「{long_name}」は 259 バイトより長い名前です。")]:
            with self.subTest(name=name[:10]):
                code, out, err = run(name)
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertEqual(err, native("ファイル名が不正です。\n" + why + "\n"))

    def test_a_failed_count_exits_1_and_says_why(self):
        known = (".c .cpp .h .hpp .rc .def .dsp .dsw .vcproj .vbp .frm .cls .bas .cc .cxx .hh .hxx .inl "
                 ".sln .slnx .vcxproj .vcxitems .vbproj .vbg .vb .cs .csproj .ctl .dsr .pag .dob")
        unknown = "「{}」は読み込めない種類のファイルです。読み込める拡張子: " + known
        cannot = "プロジェクトまたはワークスペース「{}」を開けません。"
        for name, shown, why in [("Makefile", "Makefile", unknown),
                                 ("notes.txt", "notes.txt", unknown),
                                 ("absent.dsp", "absent.dsp", cannot),
                                 ("absent.dsw", "absent.dsw", cannot),
                                 (' "absent.vbp" ', "absent.vbp", cannot)]:
            with self.subTest(name=name):
                code, out, err = run(name)
                self.assertEqual(code, 1)
                self.assertEqual(out, b"")
                # A project that cannot be opened: the system's reason follows.
                reason = system_reason(err, why.format(shown)) if why == cannot else ""
                if why == cannot:
                    self.assertEqual(reason, ABSENT if not harness.ARGS.windows else reason)
                    self.assertNotEqual(reason, "")
                self.assertEqual(err, native("カウントに失敗しました。\n" + why.format(shown) + reason + "\n"))

    def test_the_systems_reason_follows_a_project_that_cannot_be_opened(self):
        with tempfile.TemporaryDirectory() as d:
            # A directory named as a project is no file to read: denied.
            os.makedirs(os.path.join(d, "folder.dsp"))
            reasons = {}
            for name, expected in [("absent.dsp", ABSENT), ("folder.dsp", DENIED),
                                   ("other.sln", ABSENT), ("folder.dsp", DENIED)]:
                with self.subTest(name=name):
                    code, out, err = run(name, cwd=d)
                    self.assertEqual((code, out), (1, b""))
                    reason = system_reason(err, f"プロジェクトまたはワークスペース「{name}」を開けません。")
                    self.assertNotEqual(reason, "")
                    if not harness.ARGS.windows:
                        self.assertEqual(reason, expected)
                    # Under Windows the system's own words (Wine's differ
                    # from Windows'); one cause, one text.
                    self.assertEqual(reasons.setdefault(expected, reason), reason)
            self.assertNotEqual(reasons[ABSENT], reasons[DENIED])

    def test_a_quoted_name_is_taken_without_its_quotes(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "a.c"), "wb") as f:
                f.write(b"x\r\ny\r\n")
            expected = native(report("a.c", TITLE["c"], "0x1", 1, 6, 3))
            # As the window's name box takes them (TypedName's table): blanks
            # inside the quotes too, up to the closing quote, an unclosed one.
            for name in ['"a.c"', '  "a.c"  ', '\t"a.c"', " a.c ", "a.c", '" a.c "', '"\ta.c "',
                         '"a.c" b.c', '"a.c']:
                with self.subTest(name=name):
                    code, out, err = run(name, cwd=d)
                    self.assertEqual(code, 0, err)
                    self.assertEqual(out, expected)

    @unittest.skipIf(sys.platform != "linux", "needs an address-space limit")
    def test_no_memory_exits_1_and_says_so(self):
        if harness.ARGS.windows:
            self.skipTest("Wine needs more address space than the limit leaves")
        import resource
        with tempfile.TemporaryDirectory() as d:
            project = os.path.join(d, "big.dsp")
            with open(project, "wb") as f:
                f.write(b"".join(b"SOURCE=f%07d.c\r\n" % i for i in range(2_000_000)))

            def limit():
                resource.setrlimit(resource.RLIMIT_AS, (96 << 20, 96 << 20))

            code, out, err = run(project, preexec_fn=limit)
            if b"Sanitizer" in err:
                self.skipTest("a sanitizer build cannot start under the limit")
            self.assertEqual(code, 1)
            self.assertEqual(out, b"")
            self.assertEqual(err, native("カウントに失敗しました。\n"
                                         "メモリ不足のため、アクションを実行できませんでした。\n"))

    def test_help_and_version(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        for option in [b"--exclude-comments", b"-b, --exclude-blank", b"--by-file", b"--csv",
                       b"--tsv", b"-j, --jobs N", b"--json"]:
            self.assertIn(option, out)
        code, out, _ = run("-V")
        self.assertEqual((code, out), (0, native("linemeasure-cli 1.0.3.5\n")))

    def test_usage_has_the_platforms_line_ends(self):
        for args, stream in [(["--help"], 1), (["-h"], 1), (["--bogus"], 2)]:
            with self.subTest(args=args):
                result = run(*args)
                text = result[stream]
                self.assertGreater(text.count(b"\n"), 10)
                if harness.ARGS.windows:
                    self.assertEqual(text.count(b"\n"), text.count(b"\r\n"))
                else:
                    self.assertNotIn(b"\r", text)


class Faults(unittest.TestCase):
    def test_a_failed_write_exits_1(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in ([example("sample.dsw")], ["--json", example("sample.dsw")],
                     ["--csv", example("sample.dsw")], ["--help"], ["-V"]):
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                code, _, err = run(*args, stdout=full)
                self.assertEqual(code, 1)
                self.assertEqual(err, native("標準出力に書き込めませんでした。\n"))

    def test_a_missing_name_with_a_line_end_is_one_json_element(self):
        with tempfile.TemporaryDirectory() as d:
            project = os.path.join(d, "p.dsp")
            with open(project, "wb") as f:
                f.write(b'SOURCE="h\r\ni.c"\r\nSOURCE=".\\j.c"\r\n')
            code, out, err = run("--json", windows_path(project))
            self.assertEqual(code, 0, err)
            obj = json.loads(out.decode("utf-8"))
            self.assertEqual(obj["missing"], ["h\r\ni.c", ".\\j.c"])
            self.assertEqual(obj["files"], 2)
            # The report lists it as the project names it, its line end
            # the platform's as every other.
            code, out, _ = run(windows_path(project))
            self.assertTrue(out.endswith(native(HEADING + "\nh\ni.c\n.\\j.c\n")), out)


@unittest.skipIf(sys.platform != "linux", "pseudo-terminals of Linux")
class TerminalNames(unittest.TestCase):
    """A name that a project holds reaches a terminal with its control
    characters shown as \\xNN (the report and the table); redirected, the
    report keeps its bytes."""

    def setUp(self):
        if harness.ARGS.windows:
            self.skipTest("Wine gives the program no console for a pseudo-terminal")
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.path = os.path.join(self.dir.name, "p.dsp")
        with open(os.path.join(self.dir.name, "a.c"), "wb") as f:
            f.write(b"a\n")
        with open(self.path, "wb") as f:
            f.write(b"SOURCE=.\\a.c\r\nSOURCE=\x1b[2J\x1b]0;x\x07.c\r\nSOURCE=\"t\tb\x7f.c\"\r\n")

    def run_on_terminal(self, *args):
        import pty
        master, slave = pty.openpty()
        try:
            p = subprocess.Popen(command(*args), stdout=slave, stderr=subprocess.DEVNULL)
            os.close(slave)
            seen = b""
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # the program has closed the terminal
                    break
                if not chunk:
                    break
                seen += chunk
            return p.wait(timeout=120), seen.replace(b"\r\n", b"\n")
        finally:
            os.close(master)

    def test_control_characters_are_shown_on_a_terminal_only(self):
        missing = HEADING + "\n\\x1B[2J\\x1B]0;x\\x07.c\nt\tb\\x7F.c\n"
        code, seen = self.run_on_terminal(self.path)
        self.assertEqual(code, 0)
        self.assertEqual(seen, native(report("p.dsp", "Visual C++プロジェクト", "0x1", 3, 2, 2) + missing))
        self.assertNotIn(b"\x1b", seen)
        code, seen = self.run_on_terminal("--by-file", self.path)
        self.assertEqual(code, 0)
        self.assertNotIn(b"\x1b", seen)
        self.assertNotIn(b"\x7f", seen)
        self.assertIn(b"\\x1B[2J\\x1B]0;x\\x07.c", seen)
        # Into a file, the bytes as the project holds them.
        code, out, _ = run(self.path)
        self.assertEqual(code, 0)
        self.assertIn(b"\n\x1b[2J\x1b]0;x\x07.c\nt\tb\x7f.c\n", out)


@unittest.skipIf(sys.platform != "linux", "pseudo-terminals of Linux")
class Progress(unittest.TestCase):
    """The progress line on a terminal: standard error on a pseudo-terminal,
    standard output on a pipe. LM_PROGRESS_FIRST_SHOW_MS=0 shows the line
    before the count starts, so that what is seen does not depend on how long
    the count takes (when the line shows and how often is stepped with a fake
    clock in progress_test.cpp)."""

    COPIES = 50
    AT_ONCE = {"LM_PROGRESS_FIRST_SHOW_MS": "0"}

    @classmethod
    def setUpClass(cls):
        if harness.ARGS.windows:
            raise unittest.SkipTest("Wine gives the program no console for a pseudo-terminal")
        cls.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(cls.dir.name, "big.c"), "wb") as f:
            f.write(b"int x;\n" * (1 << 17))  # 896 KiB
        cls.small = os.path.join(cls.dir.name, "small.c")
        with open(cls.small, "wb") as f:
            f.write(b"x\n")
        cls.path = os.path.join(cls.dir.name, "p.dsp")
        with open(cls.path, "wb") as f:
            f.write(b"SOURCE=.\\big.c\r\n" * cls.COPIES)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def run_on_terminal(self, *args, env=None):
        import pty
        master, slave = pty.openpty()
        try:
            start = time.monotonic()
            p = subprocess.Popen(command(*args), stdout=subprocess.PIPE, stderr=slave,
                                 env=dict(os.environ, **(env or {})))
            os.close(slave)
            seen = b""
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the program has closed the terminal
                    break
                if not chunk:
                    break
                seen += chunk
            out = p.stdout.read()
            p.stdout.close()
            code = p.wait(timeout=120)
            return code, out, seen, time.monotonic() - start
        finally:
            os.close(master)

    def test_a_count_shows_its_progress_and_erases_it(self):
        for run_number in (1, 2):
            with self.subTest(run=run_number):
                code, out, seen, elapsed = self.run_on_terminal("-j", "1", self.path,
                                                                env=self.AT_ONCE)
                self.assertEqual(code, 0)
                # The report is untouched by it.
                self.assertEqual(out, run("-j", "1", self.path)[1])
                text = seen.decode("utf-8")
                shown = re.findall(r"\rカウント中: (\d+) / (\d+) ファイル *", text)
                self.assertTrue(shown, repr(text))
                self.assertEqual(shown[0], ("0", "0"))
                # One line at the start, then at most 10 a second.
                self.assertLessEqual(len(shown), int(elapsed * 10) + 2)
                done = [int(d) for d, _ in shown]
                self.assertEqual(done, sorted(done))
                self.assertTrue(all(int(n) in (0, self.COPIES) for _, n in shown))
                self.assertTrue(all(d <= self.COPIES for d in done))
                # Erased at the end: blanks over the widest line, back to its start.
                self.assertRegex(text, r"\r {20,}\r$")

    def test_no_progress_for_a_short_count_or_machine_output(self):
        cases = [(["--json", "-j", "1", self.path], self.AT_ONCE),
                 (["--csv", "-j", "1", self.path], self.AT_ONCE),
                 (["--tsv", "-j", "1", self.path], self.AT_ONCE),
                 ([self.small], None)]  # over long before the first show
        for args, env in cases:
            with self.subTest(args=args[0]):
                code, out, seen, _ = self.run_on_terminal(*args, env=env)
                self.assertEqual(code, 0)
                self.assertEqual(seen, b"")
                self.assertNotIn(b"\r\xe3\x82\xab", out)

    def test_no_progress_when_standard_error_is_redirected(self):
        code, _, err = run("-j", "1", self.path, env=dict(os.environ, **self.AT_ONCE))
        self.assertEqual((code, err), (0, b""))


# The window's words for the English ones of --csv and --tsv.
JAPANESE = {
    "path": "ファイル", "project": "プロジェクト", "status": "状態", "code": "コード",
    "comment": "コメント", "blank": "空行", "generated": "自動生成", "lines": "行数",
    "bytes": "バイト", "counted": "計測", "missing": "存在しない", "excluded resource": "除外 (リソース)",
    "excluded header": "除外 (ヘッダ)", "excluded def": "除外 (定義)", "other kind": "対象外",
    "build output": "ビルド生成物",
    "total": "合計",
}


class JapaneseTables(HandCounted):
    def test_ja_changes_the_words_only(self):
        # sample.dsw with -r -H -d has every status: counted, missing, each
        # exclusion and other kinds.
        for options in ([], ["-r", "-H", "-d"], ["-c", "-b"]):
            for output in ("--csv", "--tsv"):
                with self.subTest(options=options, output=output):
                    code, english, err = run(output, *options, example("sample.dsw"))
                    self.assertEqual(code, 0, err)
                    code, japanese, err = run(output, "--ja", *options, example("sample.dsw"))
                    self.assertEqual((code, err), (0, b""))
                    encoding = "utf-8-sig" if output == "--csv" else (
                        "cp932" if harness.ARGS.windows else "utf-8")
                    en_rows = english.decode(encoding).split("\r\n")
                    ja_rows = japanese.decode(encoding).split("\r\n")
                    self.assertEqual(len(en_rows), len(ja_rows))
                    separator = "," if output == "--csv" else "\t"
                    words = set()
                    for en, ja in zip(en_rows, ja_rows):
                        en_cells, ja_cells = en.split(separator), ja.split(separator)
                        self.assertEqual(len(en_cells), len(ja_cells))
                        for a, b in zip(en_cells, ja_cells):
                            self.assertEqual(JAPANESE.get(a, a), b)
                            if a in JAPANESE:
                                words.add(a)
                    self.assertEqual(ja_rows[0].split(separator),
                                     ["ファイル", "プロジェクト", "状態", "コード", "コメント",
                                      "空行", "自動生成", "行数", "バイト"])
                    if options == ["-r", "-H", "-d"]:
                        # Every word but build output, which the example has none of.
                        self.assertEqual(words, set(JAPANESE) - {"build output"})

    def test_ja_quotes_names_as_before(self):
        english = self.csv_rows()
        code, out, err = run("--csv", "--ja", self.project)
        self.assertEqual((code, err), (0, b""))
        japanese = list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline="")))
        self.assertEqual([row[0] for row in japanese[1:-1]], LISTED)
        self.assertEqual([[JAPANESE.get(c, c) for c in row] for row in english], japanese)

    def test_ja_is_for_the_tables_only(self):
        for args in (["--ja", "a.c"], ["--ja", "--json", "a.c"], ["--by-file", "--ja", "a.c"]):
            with self.subTest(args=args):
                code, out, err = run(*args)
                self.assertEqual((code, out), (2, b""))
                self.assertIn(b"usage: linemeasure-cli [options] FILE", err)


class Readme(unittest.TestCase):
    def test_the_usage_block_is_the_help(self):
        readme = os.path.join(os.path.dirname(os.path.abspath(harness.ARGS.examples)), "README.md")
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        start = text.index("    usage: linemeasure-cli")
        end = text.index("\n\n", start)
        block = "\n".join(line[4:] for line in text[start:end].split("\n")) + "\n"
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertEqual(decoded(out), block)


class Generated(unittest.TestCase):
    """The examples' designer header and resource.h, counted by hand: a form
    of 64 lines whose header is 41, a module of 8, a resource.h of 19."""

    def test_generated_lines_leave_the_total_only_with_g(self):
        vbp = ["vb6", "Viewer.vbp"]
        dsp = ["dialog", "dialog.dsp"]
        cases = [
            (vbp, [], "0x1", 72), (vbp, ["-g"], "0x9", 31), (vbp, ["--exclude-generated"], "0x9", 31),
            (vbp, ["-c"], "0x3", 69), (vbp, ["-cg"], "0xB", 28), (vbp, ["-b", "-c"], "0x7", 63),
            (vbp, ["-bcg"], "0xF", 22),
            (dsp, [], "0x1", 53), (dsp, ["-g"], "0x9", 34), (dsp, ["-c"], "0x3", 43),
            (dsp, ["-c", "-g"], "0xB", 30), (dsp, ["-b"], "0x5", 45), (dsp, ["-b", "-c", "-g"], "0xF", 24),
            (dsp, ["-g", "-H"], "0x49", 34),
        ]
        for parts, options, flags, lines in cases:
            with self.subTest(parts=parts, options=options):
                kind = TITLE["vbp"] if parts is vbp else "Visual C++プロジェクト"
                files, size = (2, 1930) if parts is vbp else ((2, 929) if "-H" in options else (3, 1476))
                code, out, err = run(*options, example(*parts))
                self.assertEqual(code, 0, err)
                self.assertEqual(out, native(report(parts[1], kind, flags, files, size, lines)))

    def test_the_split_has_generated_lines_apart(self):
        for options in ([], ["-g"], ["-b", "-c", "-g"]):
            with self.subTest(options=options):
                code, out, err = run("--json", "--by-file", *options, example("vb6", "Viewer.vbp"))
                self.assertEqual(code, 0, err)
                obj = json.loads(out.decode("utf-8"))
                self.assertEqual([(e["path"], e["code"], e["comment"], e["blank"], e["generated"],
                                   e["lines"]) for e in obj["entries"]],
                                 [("frmViewer.frm", 17, 2, 4, 41, 64), ("Files.bas", 5, 1, 2, 0, 8)])
                self.assertEqual((obj["code"], obj["comment"], obj["blank"], obj["generated"]),
                                 (22, 3, 6, 41))
        # resource.h is generated whole, its comment and blank lines too.
        code, out, err = run("--csv", example("dialog", "dialog.dsp"))
        self.assertEqual(code, 0, err)
        rows = list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline="")))
        self.assertEqual(rows[3], [".\\resource.h", "", "counted", "0", "0", "0", "19", "19", "547"])
        self.assertEqual(rows[4], ["total", "", "", "24", "4", "6", "19", "53", "1476"])

    def test_the_usage_names_the_option(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn(b"  -g, --exclude-generated  leave generated code out", out)


if __name__ == "__main__":
    harness.main()
