#!/usr/bin/env python3
"""Reads the quoted includes of the sources and fails when a folder includes
one it may not (the table below, the README's layout).

    check_layers.py ROOT            check, print what breaks a rule
    check_layers.py ROOT --summary  also the folders, files, the includes
                                    that cross folders or point up, and the
                                    units (a .h and its .cpp) that include
                                    each other
"""
import os
import re
import sys

SOURCE_FOLDERS = ("support", "engine", "shell", "cli")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# The core's model: what a kind is, what a count lists and yields. Every
# other engine folder may read it.
MODEL = ("engine/kinds.h", "engine/listing.h", "engine/count_result.h",
         "engine/scan_flags.h",
         "engine/exclusions.h")

# Folder of the including file: what it may include (folders end in "/").
# A folder not named here may include anything in the source folders but
# what RULES_EVERYWHERE forbids.
RULES = {
    "support/": ("support/",),
    "engine/scan/": ("engine/scan/", "support/"),
    "engine/projects/": ("engine/projects/", "support/") + MODEL,
    "engine/report/": ("engine/report/", "support/", "engine/count_result.h", "engine/kinds.h",
                       "engine/scan_flags.h", "engine/diff/diff_result.h"),
    # The model names the rule a kind counts under, the scan's own enum.
    "engine/model": ("support/", "engine/scan/count_mode.h") + MODEL,
}

# No engine or support file includes the programs.
RULES_EVERYWHERE = {
    "engine/": ("shell/", "cli/", "resources/"),
    "support/": ("engine/", "shell/", "cli/", "resources/"),
}

# Folders from lower to higher, for the summary; the model counts as a
# folder of its own, between the scan and the readers.
RANKS = {"support": 0, "engine/scan": 1, "engine(model)": 2, "engine/projects": 3, "engine": 4,
         "engine/report": 3, "engine/diff": 5, "shell": 6, "cli": 6}


def sources(root):
    for top in SOURCE_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(base, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def folder_of(path):
    return path.rsplit("/", 1)[0]


def rank_folder(path):
    header = path[:-4] + ".h" if path.endswith(".cpp") else path
    return "engine(model)" if header in MODEL else folder_of(path)


def rule_key(path):
    folder = folder_of(path) + "/"
    if folder in RULES:
        return folder
    if folder == "engine/" and (path[:-4] + ".h" if path.endswith(".cpp") else path) in MODEL:
        return "engine/model"
    return None


def allowed(key, included):
    return any(included == a or (a.endswith("/") and included.startswith(a)) for a in RULES[key])


def unit_of(path):
    return re.sub(r"\.(h|cpp)$", "", path)


def cycles(edges):
    """The strongly connected groups of more than one unit (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def main():
    root = sys.argv[1]
    summary = "--summary" in sys.argv[2:]
    files = list(sources(root))
    known = set(files)
    faults = []
    edges = {}
    crossing = 0
    upward = []
    for path in files:
        for inc in includes(root, path):
            if inc not in known:
                continue  # a generated header or one of another tree
            key = rule_key(path)
            if key is not None and not allowed(key, inc):
                faults.append(f"{path}: includes {inc}, which {key} may not")
            for top, forbidden in RULES_EVERYWHERE.items():
                if path.startswith(top) and inc.startswith(forbidden):
                    faults.append(f"{path}: includes {inc}")
            if unit_of(inc) != unit_of(path):
                edges.setdefault(unit_of(path), set()).add(unit_of(inc))
            if folder_of(path) != folder_of(inc):
                crossing += 1
                if RANKS.get(rank_folder(path), 9) < RANKS.get(rank_folder(inc), 9):
                    upward.append(f"{path} -> {inc}")
    if summary:
        folders = {}
        for path in files:
            folders[folder_of(path)] = folders.get(folder_of(path), 0) + 1
        for folder in sorted(folders):
            print(f"{folder}: {folders[folder]} files")
        print(f"{len(files)} files, {crossing} includes crossing folders, "
              f"{len(upward)} from a lower folder to a higher one")
        for line in upward:
            print("  up: " + line)
        for group in cycles(edges):
            print("units that include each other: " + ", ".join(group))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
