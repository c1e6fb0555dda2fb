#!/usr/bin/env python3
"""linemeasure-cli against the machine's limit, shape by shape: on each shape
of code base the count runs beside the fastest plain reader that does only
what any count must (open, read, close, a line-feed count: bench/minimal_reader
in each of its modes, and cat for big files) and beside wc -l, interleaved
(A B C A B C ...), medians reported:

  small        100 000 files of about 13 KB, listed in a .dsp       warm, cold
  tiny         1 000 000 files of 40 bytes, listed in a .dsp         warm
  big          eight files of 512 MB; one of them alone              warm, cold
  wildcard     300 000 files named by a .vcxproj's src\\**\\*.c,
               beside a .dsp that lists the same files              warm

Warm: the page cache holds every file. Cold: the page cache is dropped
before each run (echo 3 > /proc/sys/vm/drop_caches, as root; without root
the cold rows are left out). Peak memory from GNU time's %M. The machine's
load average at the start is printed with the figures, and everything goes
to docs/bench/shapes.md.

    tools/bench_shapes.py [--shapes small,tiny,big,wildcard] [--runs 3]
        [--cold-runs 2] [--dir /tmp] [--keep DIR]

Needs the native build (cmake --preset native && cmake --build --preset
native). About 6 GB of disk and 1.4 million inodes for all shapes; the files
are removed at the end unless --keep names a folder to keep them in (and to
find them in again)."""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIN = os.path.join(ROOT, "build", "native", "bin")
CLI = os.path.join(BIN, "linemeasure-cli")
READER = os.path.join(BIN, "minimal_reader")
SCAN_BENCH = os.path.join(BIN, "line_scan_bench")
MIB = 1 << 20


def say(text=""):
    print(text, flush=True)


def c_text(rng, size):
    lines = []
    total = 0
    while total < size:
        k = rng.randrange(6)
        if k == 0:
            s = "/* %d: the table entry is checked */\r\n" % rng.randrange(1000)
        elif k == 1:
            s = "\r\n"
        elif k == 2:
            s = "\t// count %d\r\n" % rng.randrange(100)
        else:
            s = "\tcount = table[%d] + buffer[index];\r\n" % rng.randrange(1000)
        lines.append(s)
        total += len(s)
    return "".join(lines).encode()


def dsp(path, names):
    with open(path, "wb") as f:
        f.write(b"# Microsoft Developer Studio Project File - Name=\"app\"\r\n")
        for n in names:
            f.write(b"SOURCE=.\\" + n.replace("/", "\\").encode() + b"\r\n")


def name_list(path, base, names):
    with open(path, "wb") as f:
        for n in names:
            f.write(os.path.join(base, n).encode() + b"\0")


def tree(base, count, size_of, per_folder=500, seed=7):
    """count files under base/src, per_folder to a folder; their names."""
    rng = random.Random(seed)
    pool = [size_of(rng) for _ in range(64)]
    names = []
    marker = os.path.join(base, ".made")
    made = os.path.exists(marker)
    for i in range(count):
        folder = "src/%03d/%02d" % (i // (per_folder * 20), (i // per_folder) % 20)
        name = "%s/f%07d.c" % (folder, i)
        names.append(name)
        if made:
            continue
        if i % per_folder == 0:
            os.makedirs(os.path.join(base, folder), exist_ok=True)
        with open(os.path.join(base, name), "wb") as f:
            f.write(pool[i % len(pool)])
    open(marker, "w").close()
    return names


def timed(argv, cwd):
    start = time.perf_counter()
    p = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if p.returncode not in (0,):
        raise SystemExit("%s failed (%d): %s" % (" ".join(argv), p.returncode, p.stderr[-500:]))
    return elapsed


def peak_kb(argv, cwd):
    p = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    return int(p.stderr.strip().splitlines()[-1])


def drop_caches():
    os.sync()
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def can_drop():
    try:
        drop_caches()
        return True
    except OSError:
        return False


def measure(title, tools, cwd, args, cold):
    """tools: [(name, argv)]; warm and (when cold) cold medians, peak memory."""
    rows = {name: {"warm": [], "cold": [], "peak": peak_kb(argv, cwd)} for name, argv in tools}
    for r in range(args.runs):
        for name, argv in tools[r % len(tools):] + tools[:r % len(tools)]:
            rows[name]["warm"].append(timed(argv, cwd))
    if cold:
        for r in range(args.cold_runs):
            for name, argv in tools[r % len(tools):] + tools[:r % len(tools)]:
                drop_caches()
                rows[name]["cold"].append(timed(argv, cwd))
    out = {"title": title, "tools": []}
    for name, _ in tools:
        r = rows[name]
        out["tools"].append((name, statistics.median(r["warm"]),
                             statistics.median(r["cold"]) if r["cold"] else None, r["peak"]))
    return out


def fastest(table, prefix, kind):
    best = None
    for name, warm, cold, _ in table["tools"]:
        if name.startswith(prefix):
            t = warm if kind == "warm" else cold
            if t is not None and (best is None or t < best[1]):
                best = (name, t)
    return best


def figure(table, name, kind):
    for n, warm, cold, _ in table["tools"]:
        if n == name:
            return warm if kind == "warm" else cold
    return None


def readers(listing, modes=("whole", "pieces", "uring"), piece=None):
    """The minimal reader in each mode that this build has; piece: the
    buffer of a read, when not the mode's own."""
    out = []
    for m in modes:
        if m == "uring" and subprocess.run([READER, "--mode", "uring", os.devnull],
                                           capture_output=True).returncode == 2:
            continue
        extra = ["--piece", str(piece)] if piece else []
        out.append(("minimal_reader --mode " + m, [READER, "--mode", m] + extra + [listing]))
    return out


def shape_small(base, args, cold):
    names = tree(base, 100_000, lambda rng: c_text(rng, int(rng.lognormvariate(9.2, 0.7))))
    dsp(os.path.join(base, "app.dsp"), names)
    name_list(os.path.join(base, "names"), base, names)
    tools = [("linemeasure-cli", [CLI, "app.dsp"]), ("linemeasure-cli -c", [CLI, "-c", "app.dsp"]),
             ("linemeasure-cli --by-file", [CLI, "--by-file", "app.dsp"]),
             ("LM_IO=threads linemeasure-cli", ["env", "LM_IO=threads", CLI, "app.dsp"])]
    tools += readers("names")
    tools.append(("wc -l", ["sh", "-c", "xargs -0 -n 100000 wc -l < names"]))
    return measure("100 000 small files", tools, base, args, cold)


def shape_tiny(base, args, cold):
    names = tree(base, 1_000_000, lambda rng: b"int x;\r\n" * 5, per_folder=1000)
    dsp(os.path.join(base, "app.dsp"), names)
    name_list(os.path.join(base, "names"), base, names)
    tools = [("linemeasure-cli", [CLI, "app.dsp"]),
             ("LM_IO=threads linemeasure-cli", ["env", "LM_IO=threads", CLI, "app.dsp"])] + readers("names")
    return measure("1 000 000 tiny files", tools, base, args, False)


def shape_big(base, args, cold):
    os.makedirs(base, exist_ok=True)
    rng = random.Random(3)
    block = c_text(rng, 4 * MIB)
    names = []
    for i in range(8):
        name = "big%d.c" % i
        names.append(name)
        path = os.path.join(base, name)
        if not os.path.exists(path) or os.path.getsize(path) != 512 * MIB:
            with open(path, "wb") as f:
                for _ in range(128):
                    f.write(block[:4 * MIB])
    dsp(os.path.join(base, "one.dsp"), names[:1])
    dsp(os.path.join(base, "eight.dsp"), names)
    name_list(os.path.join(base, "one"), base, names[:1])
    name_list(os.path.join(base, "eight"), base, names)
    one = [("linemeasure-cli", [CLI, "one.dsp"]), ("linemeasure-cli -c", [CLI, "-c", "one.dsp"]),
           ("LM_IO=threads linemeasure-cli", ["env", "LM_IO=threads", CLI, "one.dsp"]),
           ("cat", ["sh", "-c", "cat big0.c > /dev/null"])]
    one += readers("one", ("pieces", "uring"), piece=MIB)
    eight = [("linemeasure-cli", [CLI, "eight.dsp"]), ("linemeasure-cli -c", [CLI, "-c", "eight.dsp"]),
             ("LM_IO=threads linemeasure-cli", ["env", "LM_IO=threads", CLI, "eight.dsp"]),
             ("8 x cat", ["sh", "-c", " & ".join("cat %s > /dev/null" % n for n in names) + "; wait"])]
    eight += readers("eight", ("pieces", "uring"), piece=MIB)
    return [measure("one file of 512 MB", one, base, args, cold),
            measure("eight files of 512 MB", eight, base, args, cold)]


def shape_wildcard(base, args, cold):
    names = tree(base, 300_000, lambda rng: c_text(rng, 2000))
    dsp(os.path.join(base, "app.dsp"), names)
    with open(os.path.join(base, "app.vcxproj"), "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\r\n'
                b'<Project DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">\r\n'
                b'  <ItemGroup>\r\n    <ClCompile Include="src\\**\\*.c" />\r\n  </ItemGroup>\r\n</Project>\r\n')
    tools = [("linemeasure-cli app.vcxproj", [CLI, "app.vcxproj"]), ("linemeasure-cli app.dsp", [CLI, "app.dsp"])]
    return measure("300 000 files by wildcard", tools, base, args, False)


SHAPES = {"small": shape_small, "tiny": shape_tiny, "big": shape_big, "wildcard": shape_wildcard}


def scan_rate():
    """The in-memory scan's rate with comments left out (line_scan_bench),
    in bytes a second; None when it cannot be read."""
    if not os.access(SCAN_BENCH, os.X_OK):
        return None
    p = subprocess.run([SCAN_BENCH], capture_output=True, text=True)
    best = None
    for line in p.stdout.splitlines():
        # "<variant>/c_excluded  GB/s  Gchar/s": the C rule with comments left
        # out, on the fastest variant (the one the count chooses).
        fields = line.split()
        if len(fields) >= 2 and fields[0].endswith("/c_excluded"):
            rate = float(fields[1]) * 1e9
            best = rate if best is None else max(best, rate)
    return best


def report(tables, load, rate, out):
    lines = ["# linemeasure-cli against the machine's limit", "",
             "Load average at the start: %s; %d processors." % (load, os.cpu_count()), ""]
    for t in tables:
        lines += ["## " + t["title"], "", "| tool | warm s | cold s | peak MiB |", "| --- | --- | --- | --- |"]
        for name, warm, cold, peak in t["tools"]:
            lines.append("| %s | %.3f | %s | %.1f |" % (name, warm, "%.3f" % cold if cold else "-", peak / 1024))
        lines.append("")
        for kind in ("warm", "cold"):
            count = figure(t, t["tools"][0][0], kind)
            limit = fastest(t, "minimal_reader", kind)
            if "cat" in " ".join(n for n, *_ in t["tools"]):
                cat = fastest(t, "8 x cat" if "eight" in t["title"] else "cat", kind)
                if cat and (limit is None or cat[1] < limit[1]):
                    limit = cat
            if count and limit:
                lines.append("- %s: %s %.3f s, the fastest plain reader (%s) %.3f s: %.2f x" %
                             (kind, t["tools"][0][0], count, limit[0], limit[1], count / limit[1]))
        if t["title"] == "one file of 512 MB" and rate:
            c = figure(t, "linemeasure-cli -c", "warm")
            lines.append("- -c warm %.3f s; the in-memory scan of the same bytes %.3f s: %.2f x" %
                         (c, 512 * MIB / rate, c / (512 * MIB / rate)))
        if t["title"].endswith("by wildcard"):
            w = figure(t, "linemeasure-cli app.vcxproj", "warm")
            d = figure(t, "linemeasure-cli app.dsp", "warm")
            lines.append("- the wildcard project %.3f s, the .dsp that lists the files %.3f s: %.2f x" % (w, d, w / d))
        lines.append("")
    text = "\n".join(lines)
    say(text)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--shapes", default="small,tiny,big,wildcard")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cold-runs", type=int, default=2)
    parser.add_argument("--dir", default=tempfile.gettempdir())
    parser.add_argument("--keep")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "bench", "shapes.md"))
    args = parser.parse_args()
    for tool in (CLI, READER):
        if not os.access(tool, os.X_OK):
            raise SystemExit("%s is missing: cmake --preset native && cmake --build --preset native" % tool)
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    cold = can_drop()
    if not cold:
        say("(not root: the cold rows are left out)")
    base = args.keep or tempfile.mkdtemp(prefix="lm-shapes-", dir=args.dir)
    tables = []
    try:
        for shape in args.shapes.split(","):
            say("== " + shape)
            got = SHAPES[shape](os.path.join(base, shape), args, cold)
            tables += got if isinstance(got, list) else [got]
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)
    report(tables, load, scan_rate(), args.out)


if __name__ == "__main__":
    sys.exit(main())
