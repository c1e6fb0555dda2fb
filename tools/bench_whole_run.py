#!/usr/bin/env python3
"""Whole-run benchmark: generates code bases of N files (C sources and
headers, CR LF, realistic sizes, listed in a .dsp and named by a .dsw), then
times linemeasure-cli against wc -l on the same files, and ohcount and cloc,
side by side in one run. Prints medians, ratios and peak memory, writes
docs/bench/results.md and docs/bench/throughput.png.

    tools/bench_whole_run.py [--counts 1000,10000,100000] [--runs 5]

Needs the native build (cmake --preset native && cmake --build --preset native);
installs ohcount, cloc, GNU time and gnuplot with apt when they are missing."""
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
CLI = os.path.join(ROOT, "build", "native", "bin", "linemeasure-cli")

NAMES = ["count", "buffer", "length", "node", "result", "index", "table", "flags", "item", "entry"]
TYPES = ["int", "char *", "unsigned long", "struct item *", "size_t", "DWORD", "BOOL"]
WORDS = ["the", "file", "count", "is", "checked", "before", "each", "line", "read", "table", "entry"]


def words(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def c_text(rng, size):
    out = []
    total = 0
    while total < size:
        k = rng.randrange(10)
        ind = rng.choice(["\t", "    "])
        if k == 0:
            s = "/*\r\n * %s\r\n * %s\r\n */\r\n" % (words(rng, 6), words(rng, 4))
        elif k == 1:
            s = "/* %s */\r\n" % words(rng, 5)
        elif k == 2:
            s = "\r\n"
        elif k == 3:
            s = "static %s %s_%d(%s %s)\r\n{\r\n" % (rng.choice(TYPES), rng.choice(NAMES), rng.randrange(100),
                                                   rng.choice(TYPES), rng.choice(NAMES))
        elif k == 4:
            s = "%sif (%s > %d) {\r\n%s%sreturn %s;\r\n%s}\r\n" % (ind, rng.choice(NAMES), rng.randrange(1000), ind,
                                                                  ind, rng.choice(NAMES), ind)
        elif k == 5:
            s = "%s%s = %s / %d; // %s\r\n" % (ind, rng.choice(NAMES), rng.choice(NAMES), rng.randrange(1, 9),
                                               words(rng, 3))
        elif k == 6:
            s = "}\r\n"
        else:
            s = "%s%s[%s++] = %s->%s;\r\n" % (ind, rng.choice(NAMES), rng.choice(NAMES), rng.choice(NAMES),
                                             rng.choice(NAMES))
        out.append(s)
        total += len(s)
    return "".join(out).encode("ascii")


def generate(base, count, seed=7):
    """A code base of count files averaging about 14 KB (10 000 files, 143 MB)."""
    rng = random.Random(seed)
    pool = [c_text(rng, int(rng.lognormvariate(9.2, 0.7))) for _ in range(256)]
    listed = []
    for i in range(count):
        folder = "src\\%03d" % (i // 500)
        name = "file%06d.%s" % (i, "h" if i % 5 == 4 else "c")
        os.makedirs(os.path.join(base, "src", "%03d" % (i // 500)), exist_ok=True)
        with open(os.path.join(base, "src", "%03d" % (i // 500), name), "wb") as f:
            f.write(pool[rng.randrange(len(pool))])
        listed.append(folder + "\\" + name)
    with open(os.path.join(base, "app.dsp"), "wb") as f:
        f.write(b"# Microsoft Developer Studio Project File - Name=\"app\" - Package Owner=<4>\r\n")
        for p in listed:
            f.write(b"# Begin Source File\r\n\r\nSOURCE=.\\" + p.encode() + b"\r\n# End Source File\r\n")
    with open(os.path.join(base, "app.dsw"), "wb") as f:
        f.write(b"Project: \"app\"=.\\app.dsp - Package Owner=<4>\r\n")
    with open(os.path.join(base, "files0"), "wb") as f:
        for p in listed:
            f.write(p.replace("\\", "/").encode() + b"\0")
    sizes = [os.path.getsize(os.path.join(base, p.replace("\\", "/"))) for p in listed]
    return sum(sizes), max(sizes)


def timed(command, cwd):
    """Wall seconds of one run."""
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def peak_kb(command, cwd):
    """Peak resident kilobytes of one run, from GNU time (its own run: time
    forks from a small process, so the figure is the program's alone)."""
    with tempfile.NamedTemporaryFile("r") as t:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", t.name] + command, cwd=cwd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        return int(t.read().split()[-1])


def ensure_tools():
    missing = [p for p, exe in [("ohcount", "ohcount"), ("cloc", "cloc"), ("time", "/usr/bin/time"),
                                ("gnuplot-nox", "gnuplot")] if shutil.which(exe) is None]
    if missing:
        subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"), stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--counts", default="1000,10000,100000")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--slow-runs", type=int, default=3,
                        help="runs of ohcount and cloc (one at 100 000 files and more: cloc takes minutes)")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "bench"))
    args = parser.parse_args()
    if not os.access(CLI, os.X_OK):
        sys.exit("build the native preset first: " + CLI)
    ensure_tools()
    os.makedirs(args.out, exist_ok=True)

    tools = [
        ("linemeasure-cli", lambda b: [CLI, os.path.join(b, "app.dsp")], args.runs),
        ("linemeasure-cli -c", lambda b: [CLI, "-c", os.path.join(b, "app.dsp")], args.runs),
        ("wc -l", lambda b: ["wc", "-l", "--files0-from=files0"], args.runs),
        ("ohcount", lambda b: ["ohcount", "src"], args.slow_runs),
        ("cloc --skip-uniqueness", lambda b: ["cloc", "--skip-uniqueness", "--quiet", "src"], args.slow_runs),
    ]
    rows = []
    for count in [int(c) for c in args.counts.split(",")]:
        base = tempfile.mkdtemp(prefix="lm-bench-%d-" % count)
        try:
            total, largest = generate(base, count)
            results = {}
            for name, command, runs in tools:
                if runs == args.slow_runs and count >= 100000:
                    runs = 1
                kb = peak_kb(command(base), base)  # also warms the page cache
                samples = [timed(command(base), base) for _ in range(runs)]
                results[name] = (statistics.median(samples), kb)
            rows.append((count, total, largest, results))
            wc = results["wc -l"][0]
            print("\n%d files, %.1f MB (largest %d KB):" % (count, total / 1e6, largest // 1024))
            for name, (seconds, kb) in results.items():
                print("  %-24s %8.4f s  %6.2f x wc  %8.1f MB/s  peak %6.1f MB" %
                      (name, seconds, seconds / wc if wc else 0, total / 1e6 / seconds if seconds else 0, kb / 1024))
        finally:
            shutil.rmtree(base, ignore_errors=True)
    write_report(rows, args.out)


def write_report(rows, out):
    names = list(rows[0][3].keys())
    lines = ["| files | MB | " + " | ".join(names) + " |", "|---" * (len(names) + 2) + "|"]
    for count, total, largest, results in rows:
        wc = results["wc -l"][0]
        cells = ["%.4f s (%.2f x wc)" % (s, s / wc if wc else 0) for s, _ in results.values()]
        lines.append("| %d | %.0f | %s |" % (count, total / 1e6, " | ".join(cells)))
    lines += ["", "| files | linemeasure-cli peak memory | largest file + 16 MiB | time per file, linemeasure-cli |",
              "|---|---|---|---|"]
    for count, total, largest, results in rows:
        s, kb = results["linemeasure-cli"]
        lines.append("| %d | %.1f MB | %.1f MB | %.1f us |" % (count, kb / 1024, largest / 2**20 + 16, s / count * 1e6))
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    data = os.path.join(out, "throughput.dat")
    with open(data, "w") as f:
        for count, total, largest, results in rows:
            f.write("%d %s\n" % (count, " ".join("%.2f" % (total / 1e6 / s if s else 0) for s, _ in results.values())))
    plot = ["set terminal pngcairo size 800,480" if has_cairo() else "set terminal png size 800,480",
            "set output '%s'" % os.path.join(out, "throughput.png"),
            "set logscale xy", "set xrange [500:200000]", "set xlabel 'files'", "set ylabel 'MB/s (whole run, warm cache)'",
            "set key outside right", "set grid",
            "plot " + ", ".join("'%s' using 1:%d with linespoints title '%s'" % (data, i + 2, n)
                                for i, n in enumerate(names))]
    subprocess.run(["gnuplot"], input="\n".join(plot).encode(), check=True)
    os.remove(data)
    print("\nwrote %s and throughput.png" % os.path.join(out, "results.md"))


def has_cairo():
    p = subprocess.run(["gnuplot", "-e", "set terminal"], capture_output=True, text=True)
    return "pngcairo" in p.stdout + p.stderr


if __name__ == "__main__":
    main()
