#!/usr/bin/env python3
"""Benchmark of linemeasure-cli --diff beside the counts it builds on.

  1. Two versions of one C code base (N files, CR LF, sources of about
     4 KB, 500 to a folder), each listed in one .dsp; in the new one 5 % of
     the files are edited (a line changed, one inserted, one deleted).
     Timed warm, interleaved, medians: the count of the old side plus the
     count of the new side, against the diff of the two (default threads).
  2. Two 200 000-line files on one thread (-j 1): differing everywhere (no
     line in common), a tenth of the lines edited at random, and lines drawn
     from four texts only (the case where a minimal diff would cost most,
     which the work bound cuts off).

Peak memory of every run is taken from wait4. Writes docs/bench/diff.md.

    tools/bench_diff.py [--files 100000] [--runs 5] [--dir /tmp] [--before CLI]

--before times the diffs of another build (an earlier one) too, in the
same rounds, so that the two are measured under the same load.

Needs the native build (cmake --preset native && cmake --build --preset native)."""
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

WORDS = ["int", "value", "count", "return", "if", "for", "while", "buffer", "size", "index",
         "result", "total", "line", "file", "name", "next", "=", "+", "(", ")", ";", "0", "1"]


def source_text(rng, lines):
    out = []
    for i in range(lines):
        kind = rng.random()
        if kind < 0.15:
            out.append("")
        elif kind < 0.3:
            out.append("    // " + " ".join(rng.choice(WORDS) for _ in range(rng.randrange(2, 8))))
        else:
            out.append("    " + " ".join(rng.choice(WORDS) for _ in range(rng.randrange(3, 12))))
    return "\r\n".join(out) + "\r\n"


def edited(rng, text):
    lines = text.split("\r\n")
    at = rng.randrange(1, len(lines) - 3)
    lines[at] = lines[at] + " /* edited */"
    lines.insert(at + 2, "    int inserted = 1;")
    del lines[at + 4]
    return "\r\n".join(lines)


def make_tree(base, files, seed):
    rng = random.Random(seed)
    names = [f"d{i // 500:03}\\f{i:06}.c" for i in range(files)]
    for side in ("old", "new"):
        for d in range((files + 499) // 500):
            os.makedirs(os.path.join(base, side, f"d{d:03}"), exist_ok=True)
    for i, name in enumerate(names):
        text = source_text(rng, rng.randrange(60, 180))
        rel = name.replace("\\", "/")
        with open(os.path.join(base, "old", rel), "w", newline="") as f:
            f.write(text)
        if i % 20 == 7:
            text = edited(rng, text)
        with open(os.path.join(base, "new", rel), "w", newline="") as f:
            f.write(text)
    for side in ("old", "new"):
        with open(os.path.join(base, side, "p.dsp"), "w", newline="") as f:
            f.write("# Microsoft Developer Studio Project File\r\n")
            for name in names:
                f.write(f"SOURCE=.\\{name}\r\n")


def timed(args):
    """Seconds and peak resident MiB of one run."""
    start = time.perf_counter()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{args} failed: {status}")
    return elapsed, usage.ru_maxrss / 1024


def medians(runs, commands):
    times = {name: [] for name in commands}
    peaks = {name: 0.0 for name in commands}
    for _ in range(runs):
        for name, steps in commands.items():
            total = 0.0
            for args in steps:
                seconds, peak = timed(args)
                total += seconds
                peaks[name] = max(peaks[name], peak)
            times[name].append(total)
    return {n: statistics.median(t) for n, t in times.items()}, peaks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--dir", default="/tmp")
    parser.add_argument("--before", help="another build's linemeasure-cli, timed alongside")
    a = parser.parse_args()
    base = tempfile.mkdtemp(prefix="lm-diff-bench-", dir=a.dir)
    lines = []
    try:
        make_tree(base, a.files, 1)
        old = os.path.join(base, "old", "p.dsp")
        new = os.path.join(base, "new", "p.dsp")
        for _ in range(2):  # warm the page cache
            timed([CLI, old])
            timed([CLI, new])
        commands = {
            "count OLD + count NEW": [[CLI, old], [CLI, new]],
            "--diff OLD NEW": [[CLI, "--diff", old, new]],
            "count -c OLD + count -c NEW": [[CLI, "-c", old], [CLI, "-c", new]],
            "-c --diff OLD NEW": [[CLI, "-c", "--diff", old, new]],
        }
        if a.before:
            commands["--diff OLD NEW, before"] = [[a.before, "--diff", old, new]]
            commands["-c --diff OLD NEW, before"] = [[a.before, "-c", "--diff", old, new]]
        t, peaks = medians(a.runs, commands)
        mb = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(base)
                 for f in fs) / 1e6
        lines.append(f"## {a.files} file pairs, 5 % edited ({mb:.0f} MB both sides), warm, "
                     f"default threads, median of {a.runs}\n")
        lines.append("| run | seconds | peak MiB |\n|---|---|---|")
        for name in commands:
            lines.append(f"| {name} | {t[name]:.3f} | {peaks[name]:.1f} |")
        lines.append("")
        lines.append(f"diff / counts: {t['--diff OLD NEW'] / t['count OLD + count NEW']:.2f} "
                     f"(-c: {t['-c --diff OLD NEW'] / t['count -c OLD + count -c NEW']:.2f}); "
                     "goal: within 2\n")
        if a.before:
            lines.append(f"before: diff / counts "
                         f"{t['--diff OLD NEW, before'] / t['count OLD + count NEW']:.2f} "
                         f"(-c: {t['-c --diff OLD NEW, before'] / t['count -c OLD + count -c NEW']:.2f})\n")

        rng = random.Random(2)
        n = 200000
        pairs = {}
        a_lines = [f"int a_{i} = {rng.randrange(1 << 30)};" for i in range(n)]
        pairs["differ everywhere"] = (a_lines, [f"long b_{i} = {i};" for i in range(n)])
        b_lines = list(a_lines)
        for i in rng.sample(range(n), n // 10):
            b_lines[i] = b_lines[i] + " // edited"
        pairs["a tenth of the lines edited"] = (a_lines, b_lines)
        four = ["x = 1;", "y = 2;", "z = 3;", ""]
        pairs["lines of four texts only"] = ([rng.choice(four) for _ in range(n)],
                                             [rng.choice(four) for _ in range(n)])
        lines.append(f"## Two {n}-line files, one thread (-j 1), median of {a.runs}\n")
        lines.append("| files | seconds | peak MiB | report |\n|---|---|---|---|")
        for name, (x, y) in pairs.items():
            pa = os.path.join(base, "a.c")
            pb = os.path.join(base, "b.c")
            with open(pa, "w") as f:
                f.write("\n".join(x))
            with open(pb, "w") as f:
                f.write("\n".join(y))
            t2, peak = medians(a.runs, {name: [[CLI, "-j", "1", "--diff", pa, pb]]})
            out = subprocess.run([CLI, "--json", "--diff", pa, pb], capture_output=True,
                                 text=True).stdout
            import json
            d = json.loads(out)
            figures = f"added {d['added']}, changed {d['changed']}, deleted {d['deleted']}, " \
                      f"unchanged {d['unchanged']}"
            lines.append(f"| {name} | {t2[name]:.3f} | {peak[name]:.1f} | {figures} |")
        lines.append("\ngoal: two 200 000-line files that differ everywhere within 1 s on one "
                     "thread\n")
    finally:
        shutil.rmtree(base, ignore_errors=True)
    text = "# linemeasure-cli --diff benchmark\n\n" + \
           f"load average at the start: {' '.join(f'{v:.2f}' for v in os.getloadavg())}\n\n" + \
           "\n".join(lines)
    print(text)
    os.makedirs(os.path.join(ROOT, "docs", "bench"), exist_ok=True)
    with open(os.path.join(ROOT, "docs", "bench", "diff.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    sys.exit(main())
