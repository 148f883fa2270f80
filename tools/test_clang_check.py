#!/usr/bin/env python3
"""The clang check fails a source for each kind of warning only clang gives, whether it parses in
libclang or in a clang process of its own, and passes a clean one; a source two targets list alike
is parsed once."""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clang_check  # noqa: E402

CLANG = shutil.which("clang++")
FLAGS = ["-std=c++20", "-Wall", "-Wextra", "-Werror"]

# A header whose type another header declares with the other keyword, as a source includes both.
HEADERS = {
    "faces.h": "#pragma once\nstruct Faces { int count; };\n",
    "cache.h": "#pragma once\nclass Faces;\nint countOf(const Faces& faces);\n",
}
CLEAN = '#include "faces.h"\nint countOf(const Faces& faces) { return faces.count; }\n'
# Each source holds one fault clang reports and g++ does not, and names the option it breaks.
FAULTS = {
    "mismatched_tags.cpp": ('#include "faces.h"\n#include "cache.h"\n', "-Wmismatched-tags"),
    "unused_constant.cpp": ("namespace {\nconstexpr int kUnused = 4;\n}\nint f() { return 1; }\n",
                            "-Wunused-const-variable"),
    "out_of_range.cpp": ("#include <cstdint>\nbool f(uint8_t n) { return n < 256; }\n",
                         "-Wtautological-constant-out-of-range-compare"),
    # Seen only when the template is instantiated, which the parse does at the unit's end.
    "in_a_template.cpp": ("struct Shape { virtual int sides() const { return 0; } };\n"
                          "template <typename T> void drop(T* p) { delete p; }\n"
                          "void g(Shape* s) { drop(s); }\n",
                          "-Wdelete-non-abstract-non-virtual-dtor"),
}


@unittest.skipUnless(CLANG, "clang++ is not installed")
class ClangCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="clang_check_")
        self.addCleanup(shutil.rmtree, self.folder)
        for name, text in HEADERS.items():
            self.write(name, text)

    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            f.write(text)

    def checked(self, sources, processes, entries=None):
        """The check's verdict over the sources {name: text} and its output."""
        for name, text in sources.items():
            self.write(name, text)
        if entries is None:
            entries = list(sources)
        commands = [{"directory": self.folder, "file": os.path.join(self.folder, name),
                     "arguments": [CLANG] + FLAGS + ["-o", name + ".o", "-c", name]} for name in entries]
        with open(os.path.join(self.folder, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(commands, f)
        argv = ["clang_check.py"] + (["--processes"] if processes else []) + [self.folder, "2"]
        output = os.path.join(self.folder, "output.txt")
        with open(output, "w+", encoding="utf-8") as stream:
            saved = sys.stdout, sys.stderr
            sys.stdout = sys.stderr = stream
            try:
                status = clang_check.main(argv)
            finally:
                sys.stdout, sys.stderr = saved
            stream.seek(0)
            return status, stream.read()

    def test_each_clang_only_warning_fails_the_source_that_has_it(self):
        for processes in (False, True):
            for name, (text, option) in FAULTS.items():
                with self.subTest(source=name, processes=processes):
                    status, output = self.checked({"clean.cpp": CLEAN, name: text}, processes)
                    self.assertEqual(status, 1, output)
                    self.assertIn("source %s failed" % os.path.join(self.folder, name), output)
                    self.assertIn(option, output)
                    self.assertNotIn("clean.cpp failed", output)

    def test_clean_sources_pass_and_a_repeated_one_is_parsed_once(self):
        for processes in (False, True):
            with self.subTest(processes=processes):
                status, output = self.checked({"clean.cpp": CLEAN}, processes, ["clean.cpp", "clean.cpp"])
                self.assertEqual(status, 0, output)
                self.assertIn("1 sources and 0 precompiled headers", output)

    def test_a_source_that_cannot_be_read_fails(self):
        for processes in (False, True):
            with self.subTest(processes=processes):
                # Outside the build's folder, where no build rule could make it.
                gone = os.path.join(os.path.dirname(self.folder), "gone_%d.cpp" % os.getpid())
                status, output = self.checked({"clean.cpp": CLEAN}, processes, ["clean.cpp", gone])
                self.assertEqual(status, 1, output)
                self.assertIn("source %s failed" % gone, output)

    def test_the_library_is_used_where_it_is_installed(self):
        if not clang_check.Libclang().available():
            self.skipTest("libclang is not installed")
        status, output = self.checked({"clean.cpp": CLEAN}, False)
        self.assertEqual(status, 0, output)
        self.assertIn("(libclang)", output)


if __name__ == "__main__":
    unittest.main()
