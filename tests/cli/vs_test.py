#!/usr/bin/env python3
"""linemeasure-cli on today's Visual Studio files, run as a process: the
example solution under examples/vs and small solutions made on the spot.
Same arguments as cli_test.py; --emulator runs the Windows program under
Wine, where its text is code page 932 with CR LF line ends."""
import json
import os
import tempfile
import unittest

import harness
from harness import native, report, run
from harness import windows_path as as_argument

SOLUTION = "Visual Studio ソリューション"
VCXPROJ = "Visual C++ プロジェクト (MSBuild)"
HEADING = "\n\n以下のファイルは存在しないか、またはアクセスできませんでした。\n"
NOT_READ = "\n\n以下のプロジェクトは計測の対象外です。\n"
BUILT = "\n\n以下のファイルはビルドで生成されるため計測していません。\n"
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "vs")






def example(*parts):
    return as_argument(os.path.join(harness.ARGS.examples, "vs", *parts))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))


def vcxproj(items):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Project DefaultTargets="Build" '
            'xmlns="http://schemas.microsoft.com/developer/msbuild/2003">\n  <ItemGroup>\n'
            + "".join(f'    <ClCompile Include="{i}" />\n' for i in items)
            + "  </ItemGroup>\n</Project>\n")


def sln(paths):
    entries = "".join(
        f'Project("{{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}}") = "p{n}", "{p}", '
        f'"{{00000000-0000-0000-0000-00000000000{n}}}"\nEndProject\n'
        for n, p in enumerate(paths))
    return "\nMicrosoft Visual Studio Solution File, Format Version 12.00\n" + entries + "Global\nEndGlobal\n"


class ExampleSolution(unittest.TestCase):
    # app.rc is UTF-16 (6054 bytes, 128 lines: two of its 上 hold a 0x0A
    # byte that is no line feed); main.cpp 407/17, resource.h 259/10,
    # targetver.h 116/6, strlib.h 248/13, split.cpp 444/19, trim.cpp 379/14.
    def test_the_example_solution_gives_its_report(self):
        cases = [
            (["app.sln"], [], report("app.sln", SOLUTION, "0x1", 7, 7907, 207)),
            (["app.sln"], ["-c"], report("app.sln", SOLUTION, "0x3", 7, 7907, 163)),
            (["app.sln"], ["-c", "-r", "-H"], report("app.sln", SOLUTION, "0x63", 3, 1230, 46)),
            (["lib", "strlib.vcxproj"], [], report("strlib.vcxproj", VCXPROJ, "0x1", 3, 1071, 46)),
        ]
        for parts, options, expected in cases:
            with self.subTest(parts=parts, options=options):
                code, out, err = run(*options, example(*parts))
                self.assertEqual(code, 0, err)
                self.assertEqual(out, native(expected))

    def test_json_of_the_example_solution(self):
        code, out, err = run("--json", example("app.sln"))
        self.assertEqual(code, 0, err)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual((obj["files"], obj["bytes"], obj["lines"], obj["missing"]), (7, 7907, 207, []))
        self.assertEqual(obj["kind"], SOLUTION)


def fixture(*parts):
    return as_argument(os.path.normpath(os.path.join(FIXTURES, *parts)))


class EvaluatedSolution(unittest.TestCase):
    """tests/fixtures/vs/evaluated (see EXPECTED.md): the project's sources
    in a folder that a .props names, a header that Directory.Build.props
    adds, shared content found with GetDirectoryNameOfFileAbove, trace.cpp
    in Debug|Win32 only and release_only.cpp in the Release builds."""

    def test_each_configuration_gives_its_report(self):
        cases = [
            ("Evaluated.sln", [], 8, 750, 45),
            ("Evaluated.sln", ["--config", "Release|x86"], 8, 769, 44),
            ("Evaluated.sln", ["--config=Debug|x64"], 7, 692, 41),
            (os.path.join("app", "app.vcxproj"), [], 8, 750, 45),
            (os.path.join("app", "app.vcxproj"), ["--config", "Release|Win32"], 8, 769, 44),
        ]
        for name, options, files, size, lines in cases:
            with self.subTest(name=name, options=options):
                code, out, err = run(*options, fixture("evaluated", name))
                self.assertEqual(code, 0, err)
                kind = SOLUTION if name.endswith(".sln") else VCXPROJ
                self.assertEqual(out, native(report(os.path.basename(name), kind, "0x1", files,
                                                    size, lines)))

    def test_json_names_the_files_and_the_configuration(self):
        code, out, err = run("--json", "--by-file", "--config", "Release|x86",
                             fixture("evaluated", "Evaluated.sln"))
        self.assertEqual(code, 0, err)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual([(p["path"], p["configuration"], p["files"]) for p in obj["projects"]],
                         [("app\\app.vcxproj", "Release|Win32", 8)])
        self.assertEqual([e["path"] for e in obj["entries"]], [
            "common\\version.h", "app\\..\\build\\..\\src\\main.cpp",
            "app\\..\\build\\..\\src\\util.cpp", "app\\..\\build\\..\\src\\debug_log.cpp",
            "SharedContent\\cpp\\Scenario.cpp", "app\\..\\build\\..\\src\\release_only.cpp",
            "app\\app.h", "SharedContent\\cpp\\SampleConfiguration.h"])
        self.assertEqual(obj["missing"], [])


class MixedSolution(unittest.TestCase):
    """tests/fixtures/vs/mixed (see EXPECTED.md): C++ 2 files 113 bytes 10
    lines, C# 3/301/19 (its shared project's file among them), VB 1/151/7,
    the solution's own version.h 1/59/4; six comment lines; the WiX setup
    is not read, README.md is of no kind."""

    def test_the_report_names_the_setup_project(self):
        cases = [
            ("Mixed.sln", [], "0x1", 40, "setup\\setup.wixproj"),
            ("Mixed.sln", ["-c"], "0x3", 34, "setup\\setup.wixproj"),
            ("Mixed.slnx", [], "0x1", 40, "setup/setup.wixproj"),
        ]
        for name, options, flags, lines, setup in cases:
            with self.subTest(name=name, options=options):
                code, out, err = run(*options, fixture("mixed", name))
                self.assertEqual(code, 0, err)
                self.assertEqual(out, native(report(name, SOLUTION, flags, 7, 624, lines) +
                                             NOT_READ + "\n" + setup + "\n"))

    def test_by_file_lists_the_solution_items_after_the_report(self):
        code, out, err = run("--by-file", fixture("mixed", "Mixed.sln"))
        self.assertEqual(code, 0, err)
        text = harness.decoded(out)
        head, table = text.split("\npath ", 1)
        self.assertTrue(head.endswith(NOT_READ + "\nsetup\\setup.wixproj\n"), head)
        rows = [line.split() for line in table.splitlines()[2:-2]]
        self.assertEqual([(r[0], " ".join(r[7:])) for r in rows], [
            ("native\\native.cpp", "counted"), ("native\\native.h", "counted"),
            ("cs\\Models\\Item.cs", "counted"), ("cs\\Program.cs", "counted"),
            ("cs\\..\\shared\\Shared.cs", "counted"), ("vb\\Helper.vb", "counted"),
            ("README.md", "other kind"), ("include\\version.h", "counted")])
        self.assertEqual(table.splitlines()[-1].split(), ["total", "24", "6", "10", "0", "40", "624"])

    def test_csv_and_json_give_the_solution_as_its_items_project(self):
        code, out, err = run("--csv", fixture("mixed", "Mixed.slnx"))
        self.assertEqual(code, 0, err)
        rows = out.decode("utf-8-sig").split("\r\n")
        self.assertEqual(rows[1:3], ["include/version.h,Mixed.slnx,counted,2,1,1,0,4,59",
                                     "README.md,Mixed.slnx,other kind,0,0,0,0,0,0"])
        self.assertEqual(rows[-2], "total,,,24,6,10,0,40,624")
        code, out, err = run("--json", "--by-file", fixture("mixed", "Mixed.sln"))
        self.assertEqual(code, 0, err)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual([(p["path"], p["status"], p["files"], p["bytes"], p["lines"])
                          for p in obj["projects"]], [
            ("native\\native.vcxproj", "read", 2, 113, 10),
            ("cs\\cs.csproj", "read", 3, 301, 19),
            ("vb\\vb.vbproj", "read", 1, 151, 7),
            ("shared\\shared.shproj", "read", 0, 0, 0),
            ("setup\\setup.wixproj", "not counted", 0, 0, 0),
            ("Mixed.sln", "read", 1, 59, 4)])
        self.assertEqual(obj["projects"][1]["kind"], "C# プロジェクト")
        self.assertEqual([(e["path"], e["project"], e["status"]) for e in obj["entries"]][-2:],
                         [("README.md", "Mixed.sln", "other kind"),
                          ("include\\version.h", "Mixed.sln", "counted")])

    def test_a_csharp_project_and_file_alone(self):
        cases = [(("mixed", "cs", "cs.csproj"), "cs.csproj", "C# プロジェクト", 3, 301, 19),
                 (("mixed", "cs", "Program.cs"), "Program.cs", "C# ソースファイル", 1, 139, 9)]
        for parts, name, kind, files, size, lines in cases:
            with self.subTest(name=name):
                code, out, err = run(fixture(*parts))
                self.assertEqual(code, 0, err)
                self.assertEqual(out, native(report(name, kind, "0x1", files, size, lines)))


class BuildOutputs(unittest.TestCase):
    """tests/fixtures/vs/uwp (see EXPECTED.md): 5 files counted (302 bytes,
    22 lines), 2 missing, 7 that the build writes, listed after them."""
    MISSING = ["Service_i.c", "gone.cpp"]
    BUILT = ["PurchaseOrder.wsdl.h", "generated\\Service.h", "$(GeneratedFilesDir)module.g.cpp",
             "$(IntDir)dlldata.c", "Widget_i.c", "PurchaseOrder.wsdl.c", "generated\\Service_i.c"]

    def test_the_report_lists_them_after_the_missing_files(self):
        for parts, name, kind, prefix in [
                (("uwp", "Uwp.sln"), "Uwp.sln", SOLUTION, "Widgets\\"),
                (("uwp", "Widgets", "Widgets.vcxproj"), "Widgets.vcxproj", VCXPROJ, "")]:
            with self.subTest(name=name):
                code, out, err = run(fixture(*parts))
                self.assertEqual(code, 0, err)
                expected = (report(name, kind, "0x1", 7, 302, 22) + HEADING +
                            "".join("\n" + prefix + p for p in self.MISSING) + "\n" + BUILT +
                            "".join("\n" + prefix + p for p in self.BUILT) + "\n")
                self.assertEqual(out, native(expected))

    def test_csv_tsv_and_json_give_their_status(self):
        built = {"Widgets\\" + p for p in self.BUILT}
        for option in ["--csv", "--tsv"]:
            with self.subTest(option=option):
                code, out, err = run(option, fixture("uwp", "Uwp.sln"))
                self.assertEqual(code, 0, err)
                text = out.decode("utf-8-sig") if option == "--csv" else harness.decoded(out)
                rows = [r.split("," if option == "--csv" else "\t")
                        for r in text.replace("\r\n", "\n").split("\n")[1:-2]]
                self.assertEqual({r[0] for r in rows if r[2] == "build output"}, built)
                self.assertEqual(sum(r[2] == "missing" for r in rows), 2)
        code, out, err = run("--json", "--by-file", fixture("uwp", "Uwp.sln"))
        self.assertEqual(code, 0, err)
        obj = json.loads(out.decode("utf-8"))
        self.assertEqual(obj["missing"], ["Widgets\\" + p for p in self.MISSING])
        self.assertEqual([e["path"] for e in obj["entries"] if e["status"] == "build output"],
                         ["Widgets\\" + p for p in self.BUILT])
        self.assertEqual((obj["files"], obj["bytes"], obj["lines"]), (7, 302, 22))


class MadeSolutions(unittest.TestCase):
    def test_a_shared_file_counts_once_and_a_missing_project_is_reported(self):
        with tempfile.TemporaryDirectory() as d:
            write(os.path.join(d, "a", "a.vcxproj"), vcxproj(["..\\common\\x.cpp", "a.cpp", "gone.cpp"]))
            write(os.path.join(d, "b", "b.vcxproj"), vcxproj(["../Common/x.cpp", "*.cpp"]))
            write(os.path.join(d, "all.sln"), sln(["a\\a.vcxproj", "absent\\absent.vcxproj", "b\\b.vcxproj"]))
            for name, text in [("common/x.cpp", "x\n"), ("a/a.cpp", "a\na\n"),
                               ("b/b1.cpp", "b\n"), ("b/b2.cpp", "")]:
                path = os.path.join(d, *name.split("/"))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(text.encode())
            code, out, err = run(as_argument(os.path.join(d, "all.sln")))
            self.assertEqual(code, 0, err)
            # x.cpp 2 bytes 2 lines once, a.cpp 4/3, gone.cpp missing, b1 2/2, b2 0/1.
            expected = (report("all.sln", SOLUTION, "0x1", 5, 8, 8) + HEADING +
                        "\nabsent\\absent.vcxproj\na\\gone.cpp\n")
            self.assertEqual(out, native(expected))

    def test_names_in_another_case_and_one_file_named_many_ways(self):
        # The disk's names differ from the projects' in case; one file is
        # named relative, through its own folder, absolute and in upper case.
        with tempfile.TemporaryDirectory() as d:
            own = as_argument(os.path.join(d, "App")).replace("/", "\\")
            write(os.path.join(d, "App", "App.vcxproj"),
                  vcxproj([".\\iscsicli.c", "..\\App\\ISCSICLI.C", own + "\\iscsicli.c",
                           "..\\Test\\x.c"]))
            write(os.path.join(d, "all.sln"), sln(["app\\app.vcxproj", "APP\\App.vcxproj"]))
            for name, text in [("App/ISCSICLI.C", "int a;\r\n"), ("test/x.c", "x\r\ny\r\n")]:
                path = os.path.join(d, *name.split("/"))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(text.encode())
            code, out, err = run("--json", as_argument(os.path.join(d, "all.sln")))
            self.assertEqual(code, 0, err)
            obj = json.loads(out.decode("utf-8"))
            self.assertEqual((obj["files"], obj["bytes"], obj["lines"], obj["missing"]),
                             (2, 8 + 6, 2 + 3, []))
            self.assertEqual([p["path"] for p in obj["projects"]], ["app\\app.vcxproj"])

    def test_a_project_that_is_no_xml_document_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            whole = vcxproj(["a.cpp"])
            cut = whole[:whole.index("</ItemGroup>")]  # ends on its fifth line
            write(os.path.join(d, "p", "p.vcxproj"), cut)
            write(os.path.join(d, "all.sln"), sln(["p\\p.vcxproj"]))
            code, out, err = run(as_argument(os.path.join(d, "p", "p.vcxproj")))
            self.assertEqual((code, out), (1, b""))
            self.assertEqual(err, native("カウントに失敗しました。\nプロジェクトまたはワークスペース「"
                                         + as_argument(os.path.join(d, "p", "p.vcxproj"))
                                         + "」を開けません。XML として読めません (5 行目)\n"))
            code, out, err = run(as_argument(os.path.join(d, "all.sln")))
            self.assertEqual(code, 0, err)
            self.assertEqual(out, native(report("all.sln", SOLUTION, "0x1", 0, 0, 0) + HEADING +
                                         "\np\\p.vcxproj: XML として読めません (5 行目)\n"))

    def test_an_imported_shared_items_file_that_is_no_xml_document_is_missing(self):
        def shared(stem):
            return ("<Project>\n  <ItemGroup>\n"
                    f'    <ClCompile Include="$(MSBuildThisFileDirectory){stem}.cpp" />\n'
                    "  </ItemGroup>\n</Project>\n")
        cases = [  # name, text, line its text ends on (0: whole)
            ("empty.vcxitems", None, 1),
            ("cut.vcxitems", "".join(shared("cut").splitlines(True)[:3]), 4),
            ("open.projitems", shared("open")[:-4], 5),
            ("good.vcxitems", shared("good"), 0),
        ]
        with tempfile.TemporaryDirectory() as d:
            imports = ""
            for name, text, _ in cases:
                path = os.path.join(d, "p", name)
                if text is None:
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    open(path, "wb").close()
                else:
                    write(path, text)
                imports += f'  <Import Project="{name}" />\n'
            project = vcxproj(["own.cpp"]).replace("</Project>", imports + "</Project>")
            write(os.path.join(d, "p", "p.vcxproj"), project)
            write(os.path.join(d, "all.sln"), sln(["p\\p.vcxproj"]))
            for name, text in [("own.cpp", b"a\r\nb\r\n"), ("good.cpp", b"g\r\n"),
                               ("cut.cpp", b"c\r\n"), ("open.cpp", b"o\r\n")]:
                with open(os.path.join(d, "p", name), "wb") as f:
                    f.write(text)
            missing = "".join(f"\np\\{name}: XML として読めません ({line} 行目)"
                              for name, _, line in cases if line != 0)
            code, out, err = run(as_argument(os.path.join(d, "all.sln")))
            self.assertEqual(code, 0, err)
            self.assertEqual(out, native(report("all.sln", SOLUTION, "0x1", 2, 6 + 3, 3 + 2)
                                         + HEADING + missing + "\n"))

    def test_an_empty_solution_cannot_be_counted(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "empty.sln")
            open(path, "wb").close()
            code, out, err = run(as_argument(path))
            self.assertEqual((code, out), (1, b""))
            # The first line as ever, then why, naming the file.
            self.assertTrue(err.startswith(native("カウントに失敗しました。\n")), err)
            self.assertIn(native("empty.sln"), err)


if __name__ == "__main__":
    harness.main()
