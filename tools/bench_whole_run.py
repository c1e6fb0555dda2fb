#!/usr/bin/env python3
"""Whole-run benchmark of linemeasure-cli. Generates one C code base (sources
and headers, CR LF, realistic sizes) of the largest file count and lists its
first N files in one .dsp per count, then times, per count and in one run:

  linemeasure-cli            the default thread count (the processors, at most 16)
  linemeasure-cli -j 1       one thread (when the build takes -j)
  linemeasure-cli -j 8       eight threads, beside xargs -P8 (when it takes -j)
  linemeasure-cli -c         comment lines excluded
  linemeasure-cli -c -b      with the per-file split (blank lines left out), the report only
  linemeasure-cli -c -b -g   the same with generated code left out as well
  linemeasure-cli -c SPLIT   with the split and its per-file output (--by-file, else --csv)
  minimal_reader             open/read/close and a line-feed count, same threads
  minimal_reader -j 1        the same on one thread
  wc -l                      one process over all files (xargs -n with a big -n)
  xargs -P8 wc -l            eight wc processes, an eighth of the files each
  wine linemeasure-cli.exe   the 32-bit Windows build under Wine, plain and -c

warm (page cache filled) and cold (every file of the code base evicted with
posix_fadvise(POSIX_FADV_DONTNEED) before each run, which needs no root; it
drops the files' data, while their directory entries and inodes stay cached,
and a virtual machine's disk may still be in its host's cache).
The runs are interleaved (A B C A B C ...) and the medians reported; peak
memory comes from one more run under GNU time (%M). Prints the figures, the
ratios and the goals, writes docs/bench/results.md and docs/bench/throughput.png.

    tools/bench_whole_run.py [--counts 1000,10000,100000,300000] [--runs 5]
        [--cold-counts 10000,100000,300000] [--cold-runs 3]
        [--wine-counts 1000,10000] [--wine-runs 3] [--dir /tmp] [--keep DIR]

The defaults take about six minutes and 4 GB of disk (the code base is
removed at the end unless --keep names a folder to keep it in). The names
listed are those the tool prints; the goals are checked at the end.

Needs the native build (cmake --preset native && cmake --build --preset
native); the Wine columns need the windows build (cmake --preset windows &&
cmake --build --preset windows) and are left out without it."""
import argparse
import json
import math
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE_BIN = os.path.join(ROOT, "build", "native", "bin")
WINDOWS_BIN = os.path.join(ROOT, "build", "windows", "bin")
CLI = os.path.join(NATIVE_BIN, "linemeasure-cli")
READER = os.path.join(NATIVE_BIN, "minimal_reader")
SCAN_BENCH = os.path.join(NATIVE_BIN, "line_scan_bench")
CLI_EXE = os.path.join(WINDOWS_BIN, "linemeasure-cli.exe")
SCAN_BENCH_EXE = os.path.join(WINDOWS_BIN, "line_scan_bench.exe")
MAX_THREADS = 16  # engine/count.h kMaxCountThreads
MIB = 1 << 20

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


class Corpus:
    """A code base of files averaging about 13 KB (10 000 files, 130 MB), 500
    to a folder; the first N of them are listed in app-N.dsp and NUL-ended
    in files-N (relative names, for wc: the shortest command lines) and in
    names-N (full names, for the minimal reader, as linemeasure-cli opens
    them: relative names are slower on many threads, 24.3 ms against 18.9 ms
    for 10 000 files on 15 threads, measured)."""

    def __init__(self, base, largest_count, seed=7):
        self.base = base
        rng = random.Random(seed)
        pool = [c_text(rng, int(rng.lognormvariate(9.2, 0.7))) for _ in range(256)]
        self.paths = []
        self.sizes = []
        made = os.path.exists(os.path.join(base, "corpus-%d" % largest_count))
        for i in range(largest_count):
            folder = "%03d" % (i // 500)
            name = "file%06d.%s" % (i, "h" if i % 5 == 4 else "c")
            text = pool[rng.randrange(len(pool))]
            self.paths.append("src/%s/%s" % (folder, name))
            self.sizes.append(len(text))
            if made:
                continue
            if i % 500 == 0:
                os.makedirs(os.path.join(base, "src", folder), exist_ok=True)
            with open(os.path.join(base, "src", folder, name), "wb") as f:
                f.write(text)
        open(os.path.join(base, "corpus-%d" % largest_count), "w").close()

    def project(self, count):
        """Writes app-count.dsp, files-count and names-count; returns the
        names of the first two."""
        dsp = "app-%d.dsp" % count
        listed = "files-%d" % count
        with open(os.path.join(self.base, "names-%d" % count), "wb") as f:
            for p in self.paths[:count]:
                f.write(os.path.join(self.base, p).encode() + b"\0")
        with open(os.path.join(self.base, dsp), "wb") as f:
            f.write(b"# Microsoft Developer Studio Project File - Name=\"app\" - Package Owner=<4>\r\n")
            for p in self.paths[:count]:
                f.write(b"# Begin Source File\r\n\r\nSOURCE=.\\" + p.replace("/", "\\").encode() +
                        b"\r\n# End Source File\r\n")
        with open(os.path.join(self.base, listed), "wb") as f:
            for p in self.paths[:count]:
                f.write(p.encode() + b"\0")
        return dsp, listed

    def evict(self, count, extra):
        """Drops the first count files (and extra names) from the page cache."""
        for p in self.paths[:count] + extra:
            fd = os.open(os.path.join(self.base, p), os.O_RDONLY)
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            finally:
                os.close(fd)


def wine_server_pid():
    """The Wine server of this benchmark's prefix (other prefixes have their own)."""
    prefix = ("WINEPREFIX=" + wine_env()["WINEPREFIX"]).encode()
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/comm" % pid) as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if prefix in f.read().split(b"\0"):
                    return int(pid)
        except (OSError, ValueError):
            continue
    return None


def cpu_seconds(pid):
    """User and system seconds that process pid has used."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, TypeError):
        return 0.0


def run(command, cwd, stdin=None, env=None):
    """Wall seconds of one run; stops the benchmark when the command fails
    (a failed count is not a fast one)."""
    # stderr to a file, not a pipe: a Wine server started by the run would
    # hold a pipe open, and the wait for its end would be timed.
    with open(os.path.join(cwd, stdin), "rb") if stdin else open(os.devnull, "rb") as inp, \
            tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        p = subprocess.run(command, cwd=cwd, stdin=inp, stdout=subprocess.DEVNULL, stderr=err, env=env,
                           preexec_fn=big_stack if command[0] == "xargs" else None)
        seconds = time.perf_counter() - start
        if p.returncode != 0:
            err.seek(0)
            sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(command), err.read(2000).decode(errors="replace")))
    return seconds


def peak_kb(command, cwd, stdin=None, env=None):
    """Peak resident kilobytes of one run, from GNU time (its own run: time
    forks from a small process, so the figure is the program's alone)."""
    with tempfile.NamedTemporaryFile("r") as t:
        with open(os.path.join(cwd, stdin), "rb") if stdin else open(os.devnull, "rb") as inp:
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", t.name] + command, cwd=cwd, stdin=inp, env=env,
                           preexec_fn=big_stack if command[0] == "xargs" else None,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        return int(t.read().split()[-1])


PRINTED = []


def say(text=""):
    """Prints a line of the figures and keeps it for results.md."""
    print(text, flush=True)
    PRINTED.extend(text.split("\n"))


def cli_help(command):
    p = subprocess.run(command + ["--help"], capture_output=True, env=wine_env())
    return (p.stdout + p.stderr).decode(errors="replace")


def wine_env():
    # A prefix of the benchmark's own: its server is started and stopped here.
    env = dict(os.environ)
    env["WINEPREFIX"] = os.environ.get("LM_BENCH_WINEPREFIX", "/tmp/wine-bench")
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    return env


class Tool:
    def __init__(self, name, command, threads=None, stdin=None, cold=False, env=None):
        self.name = name
        self.command = command  # (dsp, list) -> argv
        self.threads = threads  # threads of a linemeasure-cli count, for its memory bound
        self.stdin = stdin      # (dsp, list) -> stdin file name, or None
        self.cold = cold
        self.env = env


def big_stack():
    """In the child: a stack limit of 64 MiB, so that the kernel takes
    command lines of up to 6 MB (a quarter of the stack limit, at most 6 MB)
    and xargs runs as few wc processes as it can."""
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    want = 64 * MIB if hard == resource.RLIM_INFINITY else min(64 * MIB, hard)
    if soft != resource.RLIM_INFINITY and soft < want:
        resource.setrlimit(resource.RLIMIT_STACK, (want, hard))


def xargs_limit():
    """The longest command line xargs can build here."""
    p = subprocess.run(["xargs", "--show-limits"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       preexec_fn=big_stack)
    for line in p.stderr.splitlines():
        if line.startswith("Maximum length of command we could actually use:"):
            return int(line.split(":")[1])
    return 131072


def make_tools(args, processors):
    CLI = args.cli
    threads = min(processors, MAX_THREADS)
    text = cli_help([CLI])
    has_jobs = "--jobs" in text
    split = "--by-file" if "--by-file" in text else ("--csv" if "--csv" in text else None)
    limit = xargs_limit() - 4096
    tools = [Tool("linemeasure-cli", lambda d, l: [CLI, d], threads, cold=True)]
    if has_jobs:
        tools.append(Tool("linemeasure-cli -j 1", lambda d, l: [CLI, "-j", "1", d], 1, cold=True))
        if threads != 8:
            tools.append(Tool("linemeasure-cli -j 8", lambda d, l: [CLI, "-j", "8", d], 8))
    tools.append(Tool("linemeasure-cli -c", lambda d, l: [CLI, "-c", d], threads, cold=True))
    if "--exclude-blank" in text:
        # The split alone: -b makes it, and the output stays the report.
        tools.append(Tool("linemeasure-cli -c -b", lambda d, l: [CLI, "-c", "-b", d], threads))
    if "--exclude-generated" in text:
        tools.append(Tool("linemeasure-cli -c -b -g", lambda d, l: [CLI, "-c", "-b", "-g", d], threads))
    if split:
        tools.append(Tool("linemeasure-cli -c " + split, lambda d, l: [CLI, "-c", split, d], threads))
    names = lambda d, l: l.replace("files-", "names-")
    tools.append(Tool("minimal_reader", lambda d, l: [READER, "-j", str(threads), names(d, l)], cold=True))
    tools.append(Tool("minimal_reader -j 1", lambda d, l: [READER, "-j", "1", names(d, l)], cold=True))
    tools.append(Tool("wc -l", lambda d, l: ["xargs", "-0", "-n", "10000000", "-s", str(limit), "wc", "-l"],
                      stdin=lambda d, l: l))
    tools.append(Tool("xargs -P8 wc -l", None, stdin=lambda d, l: l))  # -n set per count
    if args.wine_counts and os.access(CLI_EXE, os.R_OK) and shutil.which("wine"):
        for name, flags in (("wine linemeasure-cli.exe", []), ("wine linemeasure-cli.exe -c", ["-c"])):
            tools.append(Tool(name, lambda d, l, f=flags: ["wine", CLI_EXE] + f + [d], threads, env=wine_env()))
    return tools, has_jobs, split, threads


def measure(corpus, count, tools, args):
    if count not in args.wine_counts:
        tools = [t for t in tools if t.env is None]
    dsp, listed = corpus.project(count)
    base = corpus.base
    total = sum(corpus.sizes[:count])
    largest = max(corpus.sizes[:count])
    dsp_size = os.path.getsize(os.path.join(base, dsp))
    per8 = math.ceil(count / 8)
    limit = xargs_limit() - 4096

    def command(tool):
        if tool.name == "xargs -P8 wc -l":
            return ["xargs", "-0", "-P", "8", "-n", str(per8), "-s", str(limit), "wc", "-l"]
        return tool.command(dsp, listed)

    def stdin(tool):
        return tool.stdin(dsp, listed) if tool.stdin else None

    results = {}
    for tool in tools:  # the memory run also warms the page cache
        results[tool.name] = {"peak": peak_kb(command(tool), base, stdin(tool), tool.env),
                              "warm": [], "cold": []}
    # wc processes that xargs starts with the big -n (the command line has a limit)
    with open(os.path.join(base, listed), "rb") as inp:
        p = subprocess.run(["xargs", "-0", "-n", "10000000", "-s", str(limit), "sh", "-c", "echo", "x"],
                           cwd=base, stdin=inp, capture_output=True, text=True, preexec_fn=big_stack)
    wc_processes = len(p.stdout.splitlines())
    for r in range(max(args.runs, args.wine_runs)):
        order = tools[r % len(tools):] + tools[:r % len(tools)]
        for tool in order:
            if r < (args.wine_runs if tool.env else args.runs):
                server = cpu_seconds(args.wine_server) if tool.env else 0
                results[tool.name]["warm"].append(run(command(tool), base, stdin(tool), tool.env))
                if tool.env:
                    results[tool.name].setdefault("server", []).append(cpu_seconds(args.wine_server) - server)
    cold_tools = [t for t in tools if t.cold] if count in args.cold_counts else []
    if cold_tools:
        os.sync()  # eviction drops clean pages only
        for r in range(args.cold_runs):
            for tool in cold_tools[r % len(cold_tools):] + cold_tools[:r % len(cold_tools)]:
                corpus.evict(count, [dsp, listed, listed.replace("files-", "names-")])
                results[tool.name]["cold"].append(run(command(tool), base, stdin(tool), tool.env))
    row = {"count": count, "bytes": total, "largest": largest, "dsp": dsp_size, "wc_processes": wc_processes,
           "tools": {}}
    for tool in tools:
        r = results[tool.name]
        bound = None
        if tool.threads is not None:
            t = min(tool.threads, count)
            # a thread's piece (engine/scan/line_counter.h kPieceBytes), of
            # which only as much as the largest file is ever touched
            bound = dsp_size + 64 * count + min(largest, MIB) * t + 8 * MIB
        row["tools"][tool.name] = {
            "warm": statistics.median(r["warm"]) if r["warm"] else None,
            "cold": statistics.median(r["cold"]) if r["cold"] else None,
            "peak_kb": r["peak"], "bound": bound,
            "server": statistics.median(r["server"]) if r.get("server") else None}
    return row


def fmt_s(s):
    return "%.4f" % s if s is not None else "-"


def print_row(row):
    t = row["tools"]
    say("\n%d files, %.1f MB (largest %.1f KB, project file %.1f KB; wc -l ran as %d process%s):" %
          (row["count"], row["bytes"] / 1e6, row["largest"] / 1024, row["dsp"] / 1024, row["wc_processes"],
           "" if row["wc_processes"] == 1 else "es"))
    say("  %-32s %9s %9s %9s %9s %9s" % ("", "warm s", "cold s", "warm MB/s", "peak MiB", "bound MiB"))
    for name, v in t.items():
        say("  %-32s %9s %9s %9.0f %9.1f %9s" % (
            name, fmt_s(v["warm"]), fmt_s(v["cold"]), row["bytes"] / 1e6 / v["warm"], v["peak_kb"] / 1024,
            "%.1f" % (v["bound"] / MIB) if v["bound"] else "-"))
    for name, v in t.items():
        if v.get("server") is not None:
            say("  %s: the Wine server (one thread, serving every open, size and close) spent %.3f s of CPU a run" %
                (name, v["server"]))


def ratio(row, slow, fast, kind="warm"):
    t = row["tools"]
    if slow not in t or fast not in t or t[slow][kind] is None or t[fast][kind] is None:
        return None
    return t[slow][kind] / t[fast][kind]


def goals(rows, split, threads):
    """(goal, figure, met) for every goal that the measured tools allow."""
    out = []
    by = {r["count"]: r for r in rows}
    at = by.get(100000) or rows[-1]
    n = "%d files" % at["count"]

    def add(text, value, met):
        if value is None:
            out.append((text, "not measured", "n/a"))
        else:
            out.append((text, value, met))

    for kind, need in (("warm", 3.5), ("cold", 2.5)):
        r = ratio(at, "linemeasure-cli -j 1", "linemeasure-cli", kind)
        add("default threads (%d) vs -j 1, %s, %s: >= %.1f x" % (threads, kind, n, need),
            r and "%.2f x" % r, r is not None and r >= need)
        r = ratio(at, "linemeasure-cli", "minimal_reader", kind)
        add("default threads vs minimal_reader (%d threads), %s, %s: <= 1.3 x" % (threads, kind, n),
            r and "%.2f x" % r, r is not None and r <= 1.3)
    for row in [r for r in rows if r["count"] >= 10000] or rows:
        m = "%d files" % row["count"]
        r = ratio(row, "linemeasure-cli -c", "linemeasure-cli")
        add("-c vs plain, warm, %s: <= 1.3 x" % m, r and "%.2f x" % r, r is not None and r <= 1.3)
        r = ratio(row, "linemeasure-cli -c -b", "linemeasure-cli -c")
        if r is not None:
            add("-c -b (the split) vs -c, warm, %s: <= 1.2 x" % m, "%.2f x" % r, r <= 1.2)
        r = ratio(row, "linemeasure-cli -c -b -g", "linemeasure-cli -c -b")
        if r is not None:
            add("-c -b -g (generated code left out) vs -c -b, warm, %s: <= 1.05 x" % m, "%.2f x" % r,
                r <= 1.05)
        if split:
            # Not a goal: what writing one row per file adds on top.
            r = ratio(row, "linemeasure-cli -c " + split, "linemeasure-cli -c")
            if r is not None:
                out.append(("-c %s vs -c, warm, %s (the split and its per-file output; no goal)"
                            % (split, m), "%.2f x" % r, None))
        r = ratio(row, "wc -l", "linemeasure-cli")
        add("wc -l vs default threads, warm, %s: >= 4 x" % m, r and "%.2f x" % r, r is not None and r >= 4)
        eight = "linemeasure-cli" if threads <= 8 else "linemeasure-cli -j 8"
        r = ratio(row, "xargs -P8 wc -l", eight)
        add("xargs -P8 wc -l vs %s, warm, %s: > 1 x" % (eight, m), r and "%.2f x" % r, r is not None and r > 1)
        for name, v in row["tools"].items():
            if name.startswith("linemeasure-cli"):
                add("peak memory within bound, %s, %s" % (name, m),
                    "%.1f MiB of %.1f MiB" % (v["peak_kb"] / 1024, v["bound"] / MIB), v["peak_kb"] * 1024 <= v["bound"])
    # Linear (or better): the time per file never grows from one count to
    # the next by more than the noise; it falls as the start is shared out.
    for name in ("linemeasure-cli", "linemeasure-cli -j 1"):
        points = [(r["count"], r["tools"][name]["warm"] / r["count"]) for r in rows if name in r["tools"]]
        if len(points) < 2:
            continue
        worst = max(b / a for (_, a), (_, b) in zip(points, points[1:]))
        add("time per file, %s, warm, %d to %d files: no step up by more than 15 %%" %
            (name, points[0][0], points[-1][0]),
            ", ".join("%d: %.2f us" % (n, t * 1e6) for n, t in points) + " (largest step x %.2f)" % worst,
            worst <= 1.15)
    return out


def scan_bench(path, wine):
    """line_scan_bench's bytes per second by benchmark name (one run), for
    the 8-bit texts on the widest search the build has (AVX2, else SSE2:
    the one the count picks on x86)."""
    if not os.access(path, os.R_OK):
        return None
    cmd = ["wine", path] if wine else [path]
    env = wine_env() if wine else None
    listed = subprocess.run(cmd + ["--benchmark_list_tests"], capture_output=True, text=True, env=env).stdout
    variants = [v for v in ("avx2", "sse2") if any(n.startswith(v + "/") for n in listed.split())]
    pattern = "^%s/[^/]+$" % variants[0] if variants else "^[^/]+(/[^/]+)?$"
    p = subprocess.run(cmd + ["--benchmark_format=json", "--benchmark_filter=" + pattern], capture_output=True,
                       text=True, env=env)
    if p.returncode != 0:
        return None
    try:
        data = json.loads(p.stdout[p.stdout.index("{"):])
    except ValueError:
        return None
    return {b["name"]: b.get("bytes_per_second", 0) for b in data.get("benchmarks", [])}


def wine_start(tools):
    """Median wall seconds of wine linemeasure-cli.exe --version: the part of
    a Wine run that is Wine's."""
    if not any(t.env for t in tools):
        return None
    samples = []
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run(["wine", CLI_EXE, "--version"], env=wine_env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        samples.append(time.perf_counter() - start)
    return statistics.median(samples)


def machine(base):
    """One line about the machine: processor, memory, kernel, file system."""
    model = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    memory = os.sysconf("SC_PAGE_SIZE") * os.sysconf("SC_PHYS_PAGES") / 2**30
    fs = subprocess.run(["findmnt", "-no", "FSTYPE,SOURCE", "-T", base], capture_output=True, text=True).stdout
    return "%s, %.0f GiB, Linux %s, %s" % (model, memory, os.uname().release, " on ".join(fs.split()) or "?")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--counts", default="1000,10000,100000,300000", help="file counts, one code base of the largest")
    parser.add_argument("--cold-counts", default="10000,100000,300000", help="counts that also run cold")
    parser.add_argument("--runs", type=int, default=5, help="warm runs of each tool per count (medians)")
    parser.add_argument("--cold-runs", type=int, default=3, help="cold runs of each cold tool per count")
    parser.add_argument("--dir", default=tempfile.gettempdir(), help="where the code base is generated")
    parser.add_argument("--keep", help="generate into (or reuse) this folder and leave it")
    parser.add_argument("--wine-counts", default="1000,10000",
                        help="counts that also run the Windows build under Wine (slow: 0.1 ms a file)")
    parser.add_argument("--wine-runs", type=int, default=3, help="runs of each Wine tool per count")
    parser.add_argument("--cli", default=CLI, help="the linemeasure-cli to time (default: the native build's)")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "bench"))
    args = parser.parse_args()
    counts = sorted(int(c) for c in args.counts.split(","))
    args.cold_counts = {int(c) for c in args.cold_counts.split(",") if c}
    args.wine_counts = {int(c) for c in args.wine_counts.split(",") if c}
    for exe in (args.cli, READER):
        if not os.access(exe, os.X_OK):
            sys.exit("build the native preset first: " + exe)
    for exe in ("/usr/bin/time", "gnuplot"):
        if shutil.which(exe) is None:
            sys.exit("needs %s (scripts/setup installs it)" % exe)
    os.makedirs(args.out, exist_ok=True)
    processors = os.cpu_count() or 1
    tools, has_jobs, split, threads = make_tools(args, processors)

    wine_server = any(t.env for t in tools)
    if wine_server:
        # One Wine server, kept up for every run: otherwise each run would
        # start one (and the first would set the prefix up).
        quiet = dict(env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-p"], **quiet)
        subprocess.run(["wine", CLI_EXE, "--version"], **quiet)
    args.wine_server = wine_server_pid() if wine_server else None

    base = args.keep or tempfile.mkdtemp(prefix="lm-bench-", dir=args.dir)
    os.makedirs(base, exist_ok=True)
    started = time.time()
    try:
        header = ("linemeasure-cli whole run: %d processors, default %d threads; %d warm runs, %d cold runs "
                  "(cold at %s files), interleaved, medians; -j %s, per-file split %s" %
                  (processors, threads, args.runs, args.cold_runs,
                   ", ".join(str(c) for c in sorted(args.cold_counts)) or "no",
                   "taken" if has_jobs else "not in this build", split or "not in this build"))
        say(header)
        header += "\nmachine: " + machine(base)
        say(header.split("\n")[1])
        say("load average at the start: %.2f %.2f %.2f" % os.getloadavg())
        t0 = time.time()
        corpus = Corpus(base, counts[-1])
        say("code base: %d files, %.1f MB, generated in %.0f s in %s" %
              (counts[-1], sum(corpus.sizes) / 1e6, time.time() - t0, base))
        wine_s = wine_start(tools)
        if wine_s is not None:
            say("wine linemeasure-cli.exe --version: %.3f s (Wine's start, in every Wine figure)" % wine_s)
        rows = []
        for count in counts:
            row = measure(corpus, count, tools, args)
            print_row(row)
            rows.append(row)
        scans = {"native": scan_bench(SCAN_BENCH, False), "wine": scan_bench(SCAN_BENCH_EXE, True)}
        print_scans(scans)
        report = goals(rows, split, threads)
        say("\ngoals:")
        for text, value, met in report:
            say("  %-7s %s: %s" % ({True: "met", False: "MISSED", None: "note", "n/a": "n/a"}[met], text, value))
        say("\nload average at the end: %.2f %.2f %.2f; %.0f s in all" % (os.getloadavg() + (time.time() - started,)))
        write_report(header, rows, report, scans, wine_s, args.out)
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)
        if wine_server:
            subprocess.run(["wineserver", "-k"], env=wine_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def print_scans(scans):
    if not scans["native"]:
        return
    say("\nin memory (line_scan_bench, 8 MiB of generated text, one thread), GB/s:")
    for name, bps in scans["native"].items():
        w = (scans["wine"] or {}).get(name)
        say("  %-28s native %6.2f%s" % (name, bps / 1e9, "   wine (i686) %6.2f" % (w / 1e9) if w else ""))
    if not scans["wine"]:
        say("  (no Windows build of line_scan_bench)")


def cell(row, name, key):
    return row["tools"].get(name, {}).get(key)


def write_report(header, rows, report, scans, wine_s, out):
    names = []
    for r in rows:
        names += [n for n in r["tools"] if n not in names]
    L = ["# Whole-run benchmark", "",
         "Written by `tools/bench_whole_run.py`; what it printed is at the end.", ""] + \
        [line + "  " for line in header.split("\n")] + [""]
    for kind in ("warm", "cold"):
        cols = [n for n in names if any(cell(r, n, kind) for r in rows)]
        if not cols:
            continue
        L += ["## %s, seconds (MB/s)" % kind.capitalize(), "",
              "| files | MB | " + " | ".join(cols) + " |", "|---" * (len(cols) + 2) + "|"]
        for r in rows:
            cells = []
            for n in cols:
                s = cell(r, n, kind)
                cells.append("%.4f (%.0f)" % (s, r["bytes"] / 1e6 / s) if s else "-")
            L.append("| %d | %.0f | %s |" % (r["count"], r["bytes"] / 1e6, " | ".join(cells)))
        L.append("")
    bounded = [n for n in names if any(cell(r, n, "bound") for r in rows)]
    L += ["## Peak memory (GNU time %M) and its bound, MiB", "",
          "Bound: project file + 64 bytes per listed file + the largest file per thread + 8 MiB.", "",
          "| files | project file KB | largest file KB | " + " | ".join(n + " peak / bound" for n in bounded) + " |",
          "|---|---|---" + "|---" * len(bounded) + "|"]
    for r in rows:
        cells = ["%.1f / %.1f" % (cell(r, n, "peak_kb") / 1024, cell(r, n, "bound") / MIB) if cell(r, n, "bound")
                 else "-" for n in bounded]
        L.append("| %d | %.1f | %.1f | %s |" % (r["count"], r["dsp"] / 1024, r["largest"] / 1024, " | ".join(cells)))
    L += ["", "wc -l ran as " + ", ".join("%d process(es) at %d files" % (r["wc_processes"], r["count"]) for r in rows)
          + " (xargs splits at the command line's limit)."]
    if wine_s is not None:
        L += ["", "Wine's own start (`wine linemeasure-cli.exe --version`): %.3f s, in every Wine figure." % wine_s]
    if scans["native"]:
        L += ["", "## In memory (line_scan_bench), GB/s", "", "| benchmark | native | i686 under Wine |",
              "|---|---|---|"]
        for name, bps in scans["native"].items():
            w = (scans["wine"] or {}).get(name)
            L.append("| %s | %.2f | %s |" % (name, bps / 1e9, "%.2f" % (w / 1e9) if w else "-"))
    L += ["", "## Goals", ""]
    for text, value, met in report:
        L.append("- %s %s: %s" % ({True: "met", False: "**missed**", None: "note", "n/a": "n/a"}[met], text, value))
    L += ["", "## What the tool printed", "", "```"] + PRINTED + ["```"]
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write("\n".join(L) + "\n")
    plot(rows, names, out)
    say("wrote %s and throughput.png" % os.path.join(out, "results.md"))


def plot(rows, names, out):
    data = os.path.join(out, "throughput.dat")
    with open(data, "w") as f:
        for r in rows:
            cells = []
            for n in names:
                for kind in ("warm", "cold"):
                    s = cell(r, n, kind)
                    cells.append("%.2f" % (r["bytes"] / 1e6 / s) if s else "NaN")
            f.write("%d %s\n" % (r["count"], " ".join(cells)))

    colors = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
              "#bcbd22", "#17becf", "#000000", "#aec7e8"]

    def curves(kind, column):
        # One colour per tool in both panels; the yardsticks dashed, Wine dotted.
        out = []
        for i, n in enumerate(names):
            if not any(cell(r, n, kind) for r in rows):
                continue
            dash = 1 if n.startswith("linemeasure-cli") else (3 if n.startswith("wine") else 2)
            out.append("'%s' using 1:%d with linespoints lw 2 pt %d dt %d lc rgb '%s' title '%s'" %
                       (data, column + 2 * i, 1 + i % 13, dash, colors[i % len(colors)], n))
        return ", ".join(out)

    lines = ["set terminal pngcairo size 1280,600 font ',10'" if has_cairo() else "set terminal png size 1280,600",
             "set output '%s'" % os.path.join(out, "throughput.png"),
             "set logscale xy", "set xrange [%g:%g]" % (rows[0]["count"] / 1.5, rows[-1]["count"] * 1.5),
             "set termoption noenhanced", "set grid", "set datafile missing 'NaN'",
             "set xtics (%s)" % ", ".join("'%d' %d" % (r["count"], r["count"]) for r in rows),
             "set key below font ',9' maxrows 4", "set multiplot layout 1,2",
             "set title 'warm page cache: MB/s of the whole run by file count'", "set ylabel 'MB/s'",
             "plot " + curves("warm", 2)]
    cold = curves("cold", 3)
    if cold:
        lines += ["set title 'cold (files evicted before each run): MB/s by file count'", "plot " + cold]
    lines.append("unset multiplot")
    subprocess.run(["gnuplot"], input="\n".join(lines).encode(), check=True)
    os.remove(data)


def has_cairo():
    p = subprocess.run(["gnuplot", "-e", "set terminal"], capture_output=True, text=True)
    return "pngcairo" in p.stdout + p.stderr


if __name__ == "__main__":
    main()
