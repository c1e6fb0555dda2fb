#!/usr/bin/env python3
"""Memory and speed of counting in pieces (a benchmark, not a test):

  1. peak memory of counting 8 files of 512 MB each (C text, CR LF) on 16
     threads, plain and with comment lines excluded, beside the bound;
  2. peak memory and warm time of a code base of 300 000 files (the corpus
     of tools/bench_whole_run.py) with -c and with each per-file output
     (--by-file, --csv, --tsv, --json --by-file), beside the bound and -c;
  3. with --base CLI, the warm time of that CLI against this one at
     100 000 files (plain, -c, -c --by-file), runs interleaved, medians.

The bound is the README's: project file + 64 bytes a listed file + 3 MiB
a thread (the ring's pieces, its own piece and the second piece of a file
read ahead, 1 MiB each) + 8 MiB.

    tools/bench_pieces.py [--dir /tmp] [--keep DIR] [--base OTHER-CLI] [--runs 9]

About 8 GB of disk (4 GB of big files, 4 GB of code base)."""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_whole_run as whole  # noqa: E402

MIB = 1 << 20
PIECE = MIB  # engine/scan/line_counter.h kPieceBytes


def bound(project_bytes, files, threads):
    return project_bytes + 64 * files + 3 * PIECE * threads + 8 * MIB


def big_files(base, rng_seed=11):
    """8 files of 512 MB of C text, listed in big.dsp."""
    import random
    rng = random.Random(rng_seed)
    block = whole.c_text(rng, 4 * MIB)
    names = []
    for i in range(8):
        name = "big%d.c" % i
        names.append(name)
        path = os.path.join(base, name)
        if os.path.exists(path) and os.path.getsize(path) == 512 * 1000 * 1000:
            continue
        with open(path, "wb") as f:
            left = 512 * 1000 * 1000
            while left > 0:
                f.write(block[:left])
                left -= min(left, len(block))
    with open(os.path.join(base, "big.dsp"), "wb") as f:
        for n in names:
            f.write(b"SOURCE=.\\" + n.encode() + b"\r\n")
    return "big.dsp"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dir", default=tempfile.gettempdir())
    parser.add_argument("--keep", help="generate into (or reuse) this folder and leave it")
    parser.add_argument("--cli", default=whole.CLI)
    parser.add_argument("--base", help="another linemeasure-cli to time against at 100 000 files")
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    base = args.keep or tempfile.mkdtemp(prefix="lm-pieces-", dir=args.dir)
    os.makedirs(base, exist_ok=True)
    threads = min(os.cpu_count() or 1, whole.MAX_THREADS)
    try:
        print("8 files of 512 MB, -j 16 (peak MiB, bound MiB, seconds):")
        dsp = big_files(base)
        size = os.path.getsize(os.path.join(base, dsp))
        for flags in ([], ["-c"], ["-c", "-b", "--by-file"]):
            command = [args.cli, "-j", "16"] + flags + [dsp]
            peak = whole.peak_kb(command, base) / 1024
            seconds = whole.run(command, base)
            print("  %-28s %8.1f %8.1f %8.3f" % (" ".join(["-j 16"] + flags), peak,
                                                 bound(size, 8, 16) / MIB, seconds))

        corpus = whole.Corpus(base, 300000)
        for count in (100000, 300000):
            dsp, _ = corpus.project(count)
            size = os.path.getsize(os.path.join(base, dsp))
            print("\n%d files, default %d threads (peak MiB, bound MiB, warm median s, x -c):" %
                  (count, threads))
            outputs = [["-c"], ["-c", "--by-file"], ["--csv"], ["--tsv"], ["--json", "--by-file"]]
            times = {}
            for flags in outputs:
                whole.run([args.cli] + flags + [dsp], base)  # warm
            for flags in outputs:
                times[" ".join(flags)] = []
            for r in range(args.runs):
                for flags in outputs[r % len(outputs):] + outputs[:r % len(outputs)]:
                    times[" ".join(flags)].append(whole.run([args.cli] + flags + [dsp], base))
            c = statistics.median(times["-c"])
            for flags in outputs:
                key = " ".join(flags)
                peak = whole.peak_kb([args.cli] + flags + [dsp], base) / 1024
                t = statistics.median(times[key])
                print("  %-28s %8.1f %8.1f %8.4f %6.2f" % (key, peak, bound(size, count, threads) / MIB,
                                                          t, t / c))
        if args.base:
            dsp, _ = corpus.project(100000)
            print("\n100000 files, warm medians of %d interleaved runs (s): base, this, this / base" %
                  args.runs)
            for flags in ([], ["-c"], ["-c", "--by-file"]):
                pair = {"base": [], "this": []}
                for r in range(args.runs):
                    order = [("base", args.base), ("this", args.cli)]
                    if r % 2:
                        order.reverse()
                    for name, cli in order:
                        pair[name].append(whole.run([cli] + flags + [dsp], base))
                b = statistics.median(pair["base"])
                t = statistics.median(pair["this"])
                print("  %-28s %8.4f %8.4f %6.3f" % (" ".join(flags) or "(plain)", b, t, t / b))
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)


if __name__ == "__main__":
    main()
