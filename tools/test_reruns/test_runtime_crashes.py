#!/usr/bin/env python3
"""Only a test whose every case passed and whose output ends in the leak checker's own crash is run
again; every real fault keeps its failure."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import runtime_crashes  # noqa: E402

GTEST_PASSED = """Running main() from gtest_main.cc
[==========] 107 tests from 88 test suites ran. (4226 ms total)
[  PASSED  ] 107 tests."""
TRACER = """Tracer caught signal 11: addr=0x76b8 pc=0x7ff150ee80f0 sp=0x7ff139729d10
==26640==LeakSanitizer has encountered a fatal error.
==26640==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1"""


def block(index, name, output, status):
    return f"""{index}/9 Testing: {name}
{index}/9 Test: {name}
Command: "/build/bin/{name}"
Directory: /build/tests
"{name}" start time: Dec 12 13:06 UTC
Output:
----------------------------------------------------------
{output}
<end of output>
Test time =   5.39 sec
----------------------------------------------------------
Test {status}.
"{name}" end time: Dec 12 13:06 UTC
"{name}" time elapsed: 00:00:05
----------------------------------------------------------
"""


def log(*blocks):
    return "Start testing: Dec 12 13:06 UTC\n----------------------------------------------------------\n" + "\n".join(
        block(i + 1, *b) for i, b in enumerate(blocks))


class Classify(unittest.TestCase):
    def test_each_kind_of_failure(self):
        cases = [
            ("tracer crash after every case passed", GTEST_PASSED + "\n" + TRACER, "rerun"),
            ("tracer crash in a program that runs no cases", "fuzz: 300 inputs\n" + TRACER, "rerun"),
            ("tracer crash after a failed case",
             GTEST_PASSED.replace("[  PASSED  ] 107 tests.", "[  PASSED  ] 106 tests.\n[  FAILED  ] 1 test")
             + "\n" + TRACER, "stand"),
            ("tracer crash after cases that never finished", "[==========] 3 tests from 1 test suite ran.\n" + TRACER,
             "stand"),
            ("a leak report", GTEST_PASSED + "\n==1==ERROR: LeakSanitizer: detected memory leaks\nSUMMARY: x", "stand"),
            ("an address error", "==1==ERROR: AddressSanitizer: heap-buffer-overflow\n" + TRACER, "stand"),
            ("an undefined behaviour report", "a.cpp:3:5: runtime error: signed integer overflow\n" + TRACER, "stand"),
            ("a failed assertion", "t.cpp:10: Failure\nExpected equality\n" + TRACER, "stand"),
            ("a timeout", GTEST_PASSED + "\n" + TRACER + "\n*** Timeout", "stand"),
            ("a failure without any crash", "exit code 3", "stand"),
        ]
        for what, output, expected in cases:
            with self.subTest(what):
                rerun, stand = runtime_crashes.classify(log(("winplat_tests.13", output, "Failed")))
                self.assertEqual((rerun, stand), (["winplat_tests.13"], []) if expected == "rerun"
                                 else ([], ["winplat_tests.13"]))

    def test_passed_tests_are_never_named_even_with_the_crash_text(self):
        rerun, stand = runtime_crashes.classify(log(("a", GTEST_PASSED, "Passed"), ("b", TRACER, "Passed")))
        self.assertEqual((rerun, stand), ([], []))

    def test_each_test_is_judged_by_its_own_output(self):
        rerun, stand = runtime_crashes.classify(log(
            ("first", GTEST_PASSED + "\n" + TRACER, "Failed"),
            ("second", "[  FAILED  ] One.Case", "Failed"),
            ("third", "ok", "Passed"),
            ("fourth", TRACER, "Failed"),
            ("fifth", "expected words", "Pass Reason:\nRequired regular expression found. Regex=[words]"),
            ("sixth", "other words", "Fail Reason:\nRequired regular expression not found. Regex=[words]")))
        self.assertEqual(rerun, ["first", "fourth"])
        self.assertEqual(stand, ["second", "sixth"])


class CommandLine(unittest.TestCase):
    def run_on(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
            f.write(text)
        try:
            return subprocess.run([sys.executable, "-B", runtime_crashes.__file__, f.name],
                                  capture_output=True, text=True)
        finally:
            os.unlink(f.name)

    def test_only_crashes_exit_zero_and_name_the_tests(self):
        done = self.run_on(log(("a.1", GTEST_PASSED + "\n" + TRACER, "Failed"), ("b", "ok", "Passed")))
        self.assertEqual((done.returncode, done.stdout), (0, "a.1\n"))

    def test_a_real_failure_exits_one_and_is_named(self):
        done = self.run_on(log(("a.1", GTEST_PASSED + "\n" + TRACER, "Failed"), ("b", "[  FAILED  ] x", "Failed")))
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, "a.1\n")
        self.assertIn("b failed on its own account", done.stderr)

    def test_a_missing_log_exits_two(self):
        done = subprocess.run([sys.executable, "-B", runtime_crashes.__file__, "/nonexistent/LastTest.log"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot read the test log", done.stderr)


if __name__ == "__main__":
    unittest.main()
