#!/usr/bin/env python3
"""linemeasure-cli --diff run as a process: the bundled two versions of the
sample, pairs of files whose figures a second implementation (Python's
difflib, and a plain LCS) works out, folders, the outputs and the errors.
Same arguments as cli_test.py."""
import csv
import difflib
import io
import json
import os
import random
import tempfile
import unittest

import harness
from harness import decoded, run, windows_path

EXPECTED_EXAMPLE = """プロジェクトファイル 「app.sln」 差分結果
比較元 「sample.dsw」

ファイルタイプ\t\t: Visual Studio ソリューション
比較元ファイルタイプ\t: Visual C++ワークスペース
スキャンフラグ\t\t: 0x1

ファイル数\t\t: 10 (新規 2 / 変更 3 / 削除 1 / 同一 3 / 読めず 1)
追加行数\t\t: 32 行
変更行数\t\t: 2 行
削除行数\t\t: 8 行
同一行数\t\t: 87 行
差分ステップ数\t\t: 34 行


以下のファイルは存在しないか、またはアクセスできませんでした。

比較元: .\\calc\\.\\history.c
"""


def example(*parts):
    return windows_path(os.path.join(harness.ARGS.examples, *parts))


def json_of(*args):
    status, out, err = run(*args)
    if status != 0:
        raise AssertionError(f"exit {status}: {decoded(err)}")
    return json.loads(out.decode("utf-8"))


def shown_lines(text, drop_comments):
    """The lines a diff compares, worked out on its own for the C rule's
    simple cases: decoded, CR of the line end dropped, "//" lines out."""
    if text.startswith(b"\xff\xfe"):
        s = text[2:].decode("utf-16-le")
    else:
        try:
            s = text.decode("utf-8")
        except UnicodeDecodeError:
            s = text.decode("cp932")
    lines = [l[:-1] if l.endswith("\r") else l for l in s.split("\n")]
    if drop_comments:
        lines = [l for l in lines if not l.strip().startswith("//")]
    return lines


def difflib_figures(a, b):
    added = changed = deleted = unchanged = 0
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
        if tag == "equal":
            unchanged += i2 - i1
            continue
        d, n = i2 - i1, j2 - j1
        c = min(d, n)
        changed += c
        added += n - c
        deleted += d - c
    return added, changed, deleted, unchanged


def lcs(a, b):
    prev = [0] * (len(b) + 1)
    for x in a:
        row = [0]
        for j, y in enumerate(b):
            row.append(prev[j] + 1 if x == y else max(prev[j + 1], row[j]))
        prev = row
    return prev[-1]


class Example(unittest.TestCase):
    def test_the_two_versions_of_the_sample(self):
        status, out, err = run("--diff", example("sample.dsw"), example("vs2", "app.sln"))
        self.assertEqual(status, 0, decoded(err))
        self.assertEqual(decoded(out), EXPECTED_EXAMPLE)

    def test_the_diff_agrees_with_the_counts_of_both_sides(self):
        for flags in ([], ["-c"], ["-c", "-b"]):
            d = json_of("--json", *flags, "--diff", example("sample.dsw"),
                        example("vs2", "app.sln"))
            old = json_of("--json", *flags, example("sample.dsw"))
            new = json_of("--json", *flags, example("vs2", "app.sln"))
            self.assertEqual(d["unchanged"] + d["changed"] + d["deleted"], old["lines"], flags)
            self.assertEqual(d["unchanged"] + d["changed"] + d["added"], new["lines"], flags)
            self.assertEqual(d["steps"], d["added"] + d["changed"])
            self.assertEqual(d["old"]["lines"], old["lines"])
            self.assertEqual(d["new"]["lines"], new["lines"])

    def test_outputs_hold_the_same_rows(self):
        args = ["--diff", example("sample.dsw"), example("vs2", "app.sln")]
        d = json_of("--json", "--by-file", *args)
        status, out, _ = run("--csv", *args)
        self.assertEqual(status, 0)
        rows = list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline="")))
        self.assertEqual(rows[0], ["path", "old_path", "status", "added", "changed", "deleted",
                                   "unchanged"])
        self.assertEqual(len(rows), len(d["entries"]) + 2)
        for row, entry in zip(rows[1:], d["entries"]):
            self.assertEqual(row[0], entry["path"])
            self.assertEqual(row[2], entry["status"])
            self.assertEqual([int(v) for v in row[3:]],
                             [entry[k] for k in ("added", "changed", "deleted", "unchanged")])
        self.assertEqual([int(v) for v in rows[-1][3:]],
                         [d[k] for k in ("added", "changed", "deleted", "unchanged")])
        status, out, _ = run("--tsv", *args)
        tsv = [line.split("\t") for line in decoded(out).splitlines() if line]
        self.assertEqual([r[2:] for r in tsv], [r[2:] for r in rows])
        # In the window's words: the same figures, its headers and statuses.
        status, out, _ = run("--tsv", "--ja", *args)
        self.assertEqual(status, 0)
        ja = [line.split("\t") for line in decoded(out).splitlines() if line]
        self.assertEqual(ja[0], ["ファイル", "比較元ファイル", "状態", "追加", "変更", "削除", "同一"])
        words = {"added": "新規", "changed": "変更", "deleted": "削除", "same": "同一",
                 "missing": "読めず"}
        self.assertEqual([r[2] for r in ja[1:-1]], [words[r[2]] for r in rows[1:-1]])
        self.assertEqual(ja[-1][0], "合計")
        self.assertEqual([r[3:] for r in ja[1:]], [r[3:] for r in rows[1:]])


class Pairs(unittest.TestCase):
    """Each case is one pair of single files, whose figures difflib works
    out from the lines as the diff should see them."""

    CASES = [
        ("insertion at the start", b"int a;\nint b;\n", b"int z;\nint a;\nint b;\n", []),
        ("insertion at the end", b"int a;\nint b;", b"int a;\nint b;\nint c;", []),
        ("a moved block", b"a();\nb();\nc();\nd();\ne();\n", b"d();\ne();\na();\nb();\nc();\n", []),
        ("CR LF against LF", b"int a;\r\nint b;\r\n", b"int a;\nint b;\n", []),
        ("a comment changed under -c", b"// one\nint a;\n// x\n", b"// two\nint a;\n", ["-c"]),
        ("a comment changed", b"// one\nint a;\n", b"// two\nint a;\n", []),
        ("empty files", b"", b"", []),
        ("emptied", b"int a;\nint b;\n", b"", []),
        ("turned UTF-16", "int 表;\r\n// ソ\r\n".encode("cp932"),
         b"\xff\xfe" + "int 表;\r\n// ソ\r\n".encode("utf-16-le"), []),
        ("code page 932 whose second bytes look like ASCII",
         "// 表示\r\nchar *s = \"ソ能\";\r\nint x;\r\n".encode("cp932"),
         "// 表示\r\nchar *s = \"ソ\";\r\nint x;\r\nint y;\r\n".encode("cp932"), []),
    ]

    def test_figures_agree_with_difflib(self):
        with tempfile.TemporaryDirectory() as tmp:
            for n, (name, old, new, flags) in enumerate(self.CASES):
                with self.subTest(name):
                    a = os.path.join(tmp, f"old{n}.c")
                    b = os.path.join(tmp, f"new{n}.cpp")
                    with open(a, "wb") as f:
                        f.write(old)
                    with open(b, "wb") as f:
                        f.write(new)
                    d = json_of("--json", *flags, "--diff", windows_path(a), windows_path(b))
                    want = difflib_figures(shown_lines(old, "-c" in flags),
                                           shown_lines(new, "-c" in flags))
                    self.assertEqual((d["added"], d["changed"], d["deleted"], d["unchanged"]),
                                     want)

    def test_common_lines_are_the_lcs_of_random_texts(self):
        rng = random.Random(21)
        with tempfile.TemporaryDirectory() as tmp:
            texts = []
            for side in ("old", "new"):
                os.makedirs(os.path.join(tmp, side))
            for i in range(40):
                alphabet = ["a;", "b;", "c;", "", "x = 1;"][: 2 + i % 4]
                # A text of k lines joined by line feeds has k lines: at least one.
                a = [rng.choice(alphabet) for _ in range(rng.randrange(1, 120))]
                b = [rng.choice(alphabet) for _ in range(rng.randrange(1, 120))]
                texts.append((a, b))
                for side, lines in (("old", a), ("new", b)):
                    with open(os.path.join(tmp, side, f"f{i:02}.c"), "w") as f:
                        f.write("\n".join(lines))
            d = json_of("--json", "--by-file", "--diff", windows_path(os.path.join(tmp, "old")),
                        windows_path(os.path.join(tmp, "new")))
            self.assertEqual(len(d["entries"]), 40)
            for (a, b), entry in zip(texts, d["entries"]):
                self.assertEqual(entry["unchanged"], lcs(a, b), entry["path"])
                self.assertEqual(entry["unchanged"] + entry["changed"] + entry["deleted"], len(a))
                self.assertEqual(entry["unchanged"] + entry["changed"] + entry["added"], len(b))


class Folders(unittest.TestCase):
    def test_two_folders_with_a_skipped_bin(self):
        with tempfile.TemporaryDirectory() as tmp:
            for side, files in (("v1", {"a.c": "x\n", "src/b.h": "y\n", "bin/gen.c": "g\n"}),
                                ("v2", {"a.c": "x\nz\n", "src/c.h": "w\n", "bin/gen.c": "h\n",
                                        "notes.txt": "n\n"})):
                for name, text in files.items():
                    path = os.path.join(tmp, side, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write(text)
            args = ["--diff", windows_path(os.path.join(tmp, "v1")),
                    windows_path(os.path.join(tmp, "v2"))]
            d = json_of("--json", "--by-file", *args)
            self.assertEqual(d["new"]["kind"], "フォルダ")
            self.assertEqual([(e["path"], e["status"]) for e in d["entries"]],
                             [("a.c", "changed"), ("src\\c.h", "added"), ("src\\b.h", "deleted")])
            d = json_of("--json", "--by-file", "--all-dirs", *args)
            self.assertIn(("bin\\gen.c", "changed"),
                          [(e["path"], e["status"]) for e in d["entries"]])

    def test_a_folder_counts_like_its_solution(self):
        folder = json_of("--json", example("vs"))
        solution = json_of("--json", example("vs", "app.sln"))
        self.assertEqual(folder["kind"], "フォルダ")
        for key in ("files", "bytes", "lines"):
            self.assertEqual(folder[key], solution[key], key)


class Errors(unittest.TestCase):
    def test_usage_errors(self):
        for args in (["--diff"], ["--diff", example("sample.dsw")],
                     ["--diff", example("sample.dsw"), example("sample.dsw"), "x.c"],
                     ["x.c", "--diff", example("sample.dsw"), example("sample.dsw")],
                     ["-g", "--diff", example("sample.dsw"), example("sample.dsw")]):
            status, out, err = run(*args)
            self.assertEqual(status, 2, args)
            self.assertIn("usage:", decoded(err))

    def test_the_side_that_fails_is_named(self):
        status, _, err = run("--diff", example("none.dsw"), example("sample.dsw"))
        self.assertEqual(status, 1)
        self.assertIn("none.dsw", decoded(err))
        self.assertIn("カウントに失敗しました。", decoded(err))
        status, _, err = run("--diff", example("sample.dsw"), "notes.txt")
        self.assertEqual(status, 1)
        self.assertIn("notes.txt", decoded(err))


if __name__ == "__main__":
    harness.main()
