#!/usr/bin/env python3
"""Time of the per-file outputs beside -c (a benchmark, not a test): the
warm wall time, the CPU time (user + system) and the peak memory (beside
the README's bound) of --by-file, -c --by-file, --csv, --tsv and --json
--by-file against -c, on the code base of
tools/bench_whole_run.py at 100 000 and 300 000 files, each written to
/dev/null and to a file; runs interleaved (each round in another order),
medians, the load average before and after.

On a shared machine the wall times move with the load; the CPU time moves
less, and says what the output itself costs.

    tools/bench_outputs.py [--keep DIR] [--cli CLI] [--base OTHER-CLI] [--runs 9]
                           [--counts 100000,300000] [--outputs "-c;--csv"] [--sinks null,file]

With --base, the other CLI's runs are interleaved with this one's, and each
is set beside its own -c.

About 4 GB of disk for the code base (kept with --keep, and reused)."""
import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_whole_run as whole  # noqa: E402

OUTPUTS = [["-c"], ["--by-file"], ["-c", "--by-file"], ["--csv"], ["--tsv"], ["--json", "--by-file"]]


def timed(command, cwd, out_path):
    """Wall seconds and user + system seconds of one run, its output to
    out_path (truncated first)."""
    with open(out_path, "wb") as out, open(os.devnull, "wb") as err:
        start = time.perf_counter()
        p = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=err)
        _, status, usage = os.wait4(p.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dir", default=tempfile.gettempdir())
    parser.add_argument("--keep", help="generate into (or reuse) this folder and leave it")
    parser.add_argument("--cli", default=whole.CLI)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--counts", default="100000,300000")
    parser.add_argument("--outputs", help="the runs to compare, ';' between them, the first the "
                        "baseline (default: -c;--by-file;-c --by-file;--csv;--tsv;--json --by-file)")
    parser.add_argument("--sinks", default="null,file", help="null, file or both (null,file)")
    parser.add_argument("--base", help="another linemeasure-cli, timed beside this one")
    args = parser.parse_args()
    global OUTPUTS
    if args.outputs:
        OUTPUTS = [o.split() for o in args.outputs.split(";")]
    sinks = {"null": os.devnull, "file": None}
    chosen = [sinks[s] for s in args.sinks.split(",")]
    counts = [int(c) for c in args.counts.split(",")]
    base = args.keep or tempfile.mkdtemp(prefix="lm-outputs-", dir=args.dir)
    os.makedirs(base, exist_ok=True)
    cli = os.path.abspath(args.cli)
    print("per-file outputs beside -c: %d processors; %d warm runs interleaved, medians" %
          (os.cpu_count() or 1, args.runs))
    print("machine: %s, Linux %s" % (platform.processor() or platform.machine(), platform.release()))
    try:
        corpus = whole.Corpus(base, max(counts))
        out_file = os.path.join(base, "out.txt")
        for count in counts:
            dsp, _ = corpus.project(count)
            print("\n%d files; load average before: %s" % (count, " ".join("%.2f" % x for x in os.getloadavg())))
            print("  %-26s %-6s %9s %9s %9s %9s %9s" % ("output", "to", "wall s", "x first", "cpu s", "x first",
                                                         "MiB out"))
            clis = [("", cli)] + ([("base ", os.path.abspath(args.base))] if args.base else [])
            items = [(label + " ".join(f), path, f) for label, path in clis for f in OUTPUTS]
            for sink in [s or out_file for s in chosen]:
                for _, path, flags in items:
                    timed([path] + flags + [dsp], base, sink)  # warm
                walls = {key: [] for key, _, _ in items}
                cpus = {key: [] for key, _, _ in items}
                for r in range(args.runs):
                    order = items[r % len(items):] + items[:r % len(items)]
                    if r % 2:
                        order.reverse()
                    for key, path, flags in order:
                        w, c = timed([path] + flags + [dsp], base, sink)
                        walls[key].append(w)
                        cpus[key].append(c)
                for label, path in clis:
                    first = label + " ".join(OUTPUTS[0])
                    wc = statistics.median(walls[first])
                    cc = statistics.median(cpus[first])
                    for flags in OUTPUTS:
                        key = label + " ".join(flags)
                        size = ""
                        if sink == out_file:
                            timed([path] + flags + [dsp], base, sink)
                            size = "%.1f" % (os.path.getsize(out_file) / (1 << 20))
                        w = statistics.median(walls[key])
                        c = statistics.median(cpus[key])
                        print("  %-26s %-6s %9.4f %9.2f %9.3f %9.2f %9s" %
                              (key, "null" if sink == os.devnull else "file", w, w / wc, c, c / cc, size))
            # The README's bound: the project + 64 bytes a listed file + 3 MiB a
            # thread + 8 MiB.
            threads = min(os.cpu_count() or 1, whole.MAX_THREADS)
            bound = (os.path.getsize(os.path.join(base, dsp)) + 64 * count + threads * (3 << 20) +
                     (8 << 20)) / (1 << 20)
            print("  peak MiB (bound %.1f MiB):" % bound)
            for key, path, flags in items:
                print("    %-26s %7.1f" % (key, whole.peak_kb([path] + flags + [dsp], base) / 1024))
            print("  load average after: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()
