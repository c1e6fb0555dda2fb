"""What the command-line tests share: the program under test (--program,
run under --emulator for the Windows build, where its text is code page 932
with CR LF line ends), the bundled examples (--examples), and runs of it."""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def main():
    """Takes the harness's arguments and runs the calling module's tests."""
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--emulator")
    ARGS, rest = parser.parse_known_args()
    ARGS.windows = ARGS.program.lower().endswith(".exe")
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


def report(name, kind, flags, files, size, lines):
    return (f"プロジェクトファイル 「{name}」 結果\n\nファイルタイプ\t\t: {kind}\n"
            f"スキャンフラグ\t\t: {flags}\n\nファイル数\t\t: {files}\n"
            f"総ファイルサイズ\t: {size} バイト\n総行数\t\t\t: {lines} 行\n")


def native(text):
    """The bytes that the program under test prints for text."""
    if ARGS.windows:
        return text.replace("\n", "\r\n").encode("cp932")
    return text.encode("utf-8")


def decoded(data):
    """What the program printed in the system's code page, as text with LF."""
    if ARGS.windows:
        return data.decode("cp932").replace("\r\n", "\n")
    return data.decode("utf-8")


def command(*args):
    return ([ARGS.emulator] if ARGS.emulator else []) + [ARGS.program] + list(args)


def run(*args, cwd=None, stdout=None, **kwargs):
    """Exit status, standard output and standard error of one run. The
    output goes to files, not pipes: a wineserver that a run starts keeps
    its pipes open for seconds after the program has ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        p = subprocess.run(command(*args), stdin=subprocess.DEVNULL,
                           stdout=out if stdout is None else stdout, stderr=err, cwd=cwd,
                           timeout=120, **kwargs)
        out.seek(0)
        err.seek(0)
        return p.returncode, out.read() if stdout is None else None, err.read()


def windows_path(path):
    """A path as the program takes it: Wine's drive Z: is the Linux root."""
    return "Z:" + path.replace("/", "\\") if ARGS.windows else path


def example(*parts):
    return windows_path(os.path.join(ARGS.examples, *parts))
