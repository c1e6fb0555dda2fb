#!/usr/bin/env python3
"""Crafted and large MSBuild projects through linemeasure-cli: wall time and
peak memory (the child's maximum resident set) of each, best of three runs.

  tools/bench_msbuild.py [--cli build/native/bin/linemeasure-cli] [--dir /tmp/x]

Cases: 20 000 Include items and 20 000 Remove items; 2 500 Exclude names
over 20 000 items (a wildcard over 20 000 files, and a list of 20 000
names); an Include of one 200 MB name; and a solution of 1 000 projects of
50 files each beside one project that lists the same 50 000 files."""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HEAD = ('\ufeff<?xml version="1.0" encoding="utf-8"?>\r\n<Project DefaultTargets="Build" '
        'xmlns="http://schemas.microsoft.com/developer/msbuild/2003">\r\n')
TAIL = "</Project>\r\n"


def write(path, text, encoding="utf-8"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write(text)


def items(lines):
    return "  <ItemGroup>\r\n" + "".join(lines) + "  </ItemGroup>\r\n"


def run(cli, path, extra, runs=5):
    """Best wall time, and the largest peak resident set (GNU time) of the runs."""
    best = None
    peak = 0
    with tempfile.NamedTemporaryFile("r") as stats:
        for _ in range(runs):
            start = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", stats.name, cli, *extra,
                                   "-j", "4", path],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            elapsed = time.perf_counter() - start
            if done.returncode != 0:
                sys.exit(f"{path}: exit {done.returncode}: {done.stderr[:200]!r}")
            stats.seek(0)
            peak = max(peak, int(stats.read().split()[-1]))
            best = elapsed if best is None else min(best, elapsed)
    return best, peak / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/native/bin/linemeasure-cli")
    parser.add_argument("--dir", default=None)
    args = parser.parse_args()
    root = args.dir or tempfile.mkdtemp(prefix="lm-msbuild-bench-")
    cli = os.path.abspath(args.cli)

    rows = []

    # 20 000 Include and 20 000 Remove items, each its own element.
    p = os.path.join(root, "remove", "p.vcxproj")
    write(p, HEAD + items([f'    <ClCompile Include="src\\f{i}.c" />\r\n' for i in range(20000)])
          + items([f'    <ClCompile Remove="src\\f{i}.c" />\r\n' for i in range(0, 20000, 1)])
          + TAIL)
    rows.append(("20 000 Include + 20 000 Remove items", p))

    # 2 500 Exclude names over 20 000 files found by a wildcard.
    src = os.path.join(root, "exclude", "src")
    os.makedirs(src, exist_ok=True)
    for i in range(20000):
        name = os.path.join(src, f"f{i}.c")
        if not os.path.exists(name):
            with open(name, "w") as f:
                f.write("x\n")
    excl = ";".join(f"src\\f{i}.c" for i in range(0, 20000, 8))
    p = os.path.join(root, "exclude", "wild.vcxproj")
    write(p, HEAD + items([f'    <ClCompile Include="src\\*.c" Exclude="{excl}" />\r\n']) + TAIL)
    rows.append(("2 500 Exclude names over a wildcard of 20 000 files", p))
    names = ";".join(f"src\\f{i}.c" for i in range(20000))
    p = os.path.join(root, "exclude", "list.vcxproj")
    write(p, HEAD + items([f'    <ClCompile Include="{names}" Exclude="{excl}" />\r\n']) + TAIL)
    rows.append(("2 500 Exclude names over an Include of 20 000 names", p))

    # One name of 200 MB.
    p = os.path.join(root, "long", "p.vcxproj")
    if not os.path.exists(p):
        write(p, HEAD + items(['    <ClCompile Include="' + "a" * (200 * 1024 * 1024) +
                               '.c" />\r\n']) + TAIL)
    rows.append(("an Include of one 200 MB name", p))

    # 1 000 projects of 50 sources of 40 lines, and one project of the same
    # 50 000 files.
    sol = os.path.join(root, "solution")
    entries = []
    every = []
    for n in range(1000):
        files = [f"f{k}.c" for k in range(50)]
        for k in files:
            name = os.path.join(sol, f"p{n}", k)
            if not os.path.exists(name):
                write(name, "/* a line of a source */\nint x = 1;\n" * 20)
        write(os.path.join(sol, f"p{n}", f"p{n}.vcxproj"),
              HEAD + items([f'    <ClCompile Include="{k}" />\r\n' for k in files]) + TAIL)
        entries.append(f'Project("{{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}}") = "p{n}", '
                       f'"p{n}\\p{n}.vcxproj", "{{00000000-0000-0000-0000-{n:012d}}}"\r\n'
                       "EndProject\r\n")
        every += [f"p{n}\\{k}" for k in files]
    write(os.path.join(sol, "all.sln"),
          "\ufeff\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n" +
          "".join(entries) + "Global\r\nEndGlobal\r\n")
    write(os.path.join(sol, "one.vcxproj"),
          HEAD + items([f'    <ClCompile Include="{k}" />\r\n' for k in every]) + TAIL)
    rows.append(("a solution of 1 000 projects (50 000 files)", os.path.join(sol, "all.sln")))
    rows.append(("one project of the same 50 000 files", os.path.join(sol, "one.vcxproj")))

    print("| case | project text | report | peak | --json | peak |")
    print("| --- | --- | --- | --- | --- | --- |")
    times = {}
    for what, path in rows:
        size = os.path.getsize(path) / (1024 * 1024)
        elapsed, peak = run(cli, path, [])
        json_elapsed, json_peak = run(cli, path, ["--json"])
        times[what] = elapsed
        print(f"| {what} | {size:.1f} MB | {elapsed:.2f} s | {peak:.0f} MB "
              f"| {json_elapsed:.2f} s | {json_peak:.0f} MB |")
    ratio = times["a solution of 1 000 projects (50 000 files)"] / \
        times["one project of the same 50 000 files"]
    print(f"\nsolution / one project: {ratio:.2f}x")


if __name__ == "__main__":
    main()
