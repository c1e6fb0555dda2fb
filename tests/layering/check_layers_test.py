#!/usr/bin/env python3
"""check_layers.py on small trees: each case is one include between two
files, and whether the check lets it pass."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# (including file, included file, passes)
CASES = [
    ("engine/scan/line_scan.cpp", "support/path.h", True),
    ("engine/scan/line_scan.cpp", "engine/scan/byte_search.h", True),
    ("engine/scan/line_scan.cpp", "engine/projects/grammars.h", False),
    ("engine/scan/line_scan.cpp", "engine/report/formatters.h", False),
    ("engine/scan/line_scan.cpp", "engine/kinds.h", False),
    ("engine/projects/dsp_grammar.cpp", "engine/kinds.h", True),
    ("engine/projects/dsp_grammar.cpp", "engine/listing.h", True),
    ("engine/projects/dsp_grammar.cpp", "engine/scan/line_scan.h", False),
    ("engine/projects/dsp_grammar.cpp", "engine/report/formatters.h", False),
    ("engine/projects/dsp_grammar.cpp", "engine/count.h", False),
    ("engine/report/formatters.h", "engine/count_result.h", True),
    ("engine/report/formatters.h", "engine/diff/diff_result.h", True),
    ("engine/report/formatters.h", "engine/listing.h", False),
    ("engine/report/formatters.h", "engine/count.h", False),
    ("engine/report/formatters.h", "engine/scan/line_scan.h", False),
    ("engine/kinds.h", "engine/scan/count_mode.h", True),
    ("engine/kinds.h", "engine/scan/line_scan.h", False),
    ("engine/listing.cpp", "engine/projects/grammars.h", False),
    ("engine/count.cpp", "engine/projects/project_reader.h", True),
    ("engine/count.cpp", "shell/main_window.h", False),
    ("engine/diff/diff_count.cpp", "cli/options.h", False),
    ("support/path.cpp", "engine/kinds.h", False),
    ("support/path.cpp", "shell/main_window.h", False),
    ("shell/main_window.cpp", "engine/count.h", True),
    ("cli/main.cpp", "engine/report/formatters.h", True),
]


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class CheckLayers(unittest.TestCase):
    def test_each_include(self):
        for including, included, passes in CASES:
            with self.subTest(including=including, included=included), \
                    tempfile.TemporaryDirectory() as root:
                write(root, included)
                write(root, including, f'#include <vector>\n\n#include "{included}"\n')
                r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
                self.assertEqual(r.returncode == 0, passes, r.stdout)
                if not passes:
                    self.assertIn(including, r.stdout)

    def test_an_include_of_a_file_not_in_the_tree_is_no_fault(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "support/path.cpp", '#include "version.h"\n')
            r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
            self.assertEqual(r.returncode, 0, r.stdout)

    def test_the_summary_names_units_that_include_each_other(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "engine/projects/a.h", '#include "engine/projects/b.h"\n')
            write(root, "engine/projects/b.h")
            write(root, "engine/projects/b.cpp", '#include "engine/projects/a.h"\n')
            r = subprocess.run([sys.executable, CHECK, root, "--summary"], capture_output=True,
                               text=True)
            self.assertIn("units that include each other: engine/projects/a, engine/projects/b",
                          r.stdout)


if __name__ == "__main__":
    unittest.main()
