#!/usr/bin/env python3
"""Which failed tests of a ctest run failed only because a sanitizer's own runtime crashed.

At exit LeakSanitizer stops every thread of the program and scans its memory from a tracer of its
own. Very rarely that tracer itself dies ("Tracer caught signal 11") after every test case has
passed; the failure then says nothing about the program. Such a test is worth running once more.
Any other failure - a failed case, a leak or error report, a crash of the program, a timeout -
stands, and so does a tracer crash in an output that also shows one of those.

Reads ctest's Testing/Temporary/LastTest.log. Prints the names of the tests to run again, one per
line. Exits 0 when every failure is such a crash (or nothing failed), 1 when some failure stands,
naming those on standard error, and 2 when the log cannot be read.
"""

import re
import sys

RUNTIME_CRASH = re.compile(r"LeakSanitizer has encountered a fatal error")
# What a real fault leaves in a test's output, whatever else happened.
REAL_FAULT = re.compile(
    r"\[  FAILED  \]|ERROR: (LeakSanitizer|AddressSanitizer|UndefinedBehaviorSanitizer)|"
    r"runtime error:|SUMMARY: |Failure\b|Segmentation fault|Aborted|Timeout"
)
GTEST_RAN = re.compile(r"^\[==========\] \d+ tests? from .* ran\.", re.M)
GTEST_PASSED = re.compile(r"^\[  PASSED  \] \d+ tests?\.", re.M)
TEST_START = re.compile(r"^\d+/\d+ Test: (.+)$")
STATUS = re.compile(r"^Test (Passed|Failed|[A-Z].*)")


def only_runtime_crash(text):
    """A test program's output that ends in the runtime's crash and shows no fault of its own; a
    test program that ran cases must also have passed them all."""
    if not RUNTIME_CRASH.search(text) or REAL_FAULT.search(text):
        return False
    return not GTEST_RAN.search(text) or bool(GTEST_PASSED.search(text))


def classify(log_text):
    """(tests to run again, tests whose failure stands), each in the log's order."""
    rerun, stand = [], []
    name, output = None, []
    for line in log_text.splitlines():
        started = TEST_START.match(line)
        if started:
            name, output = started.group(1), []
            continue
        if name is None:
            continue
        status = STATUS.match(line)
        if status and not line.startswith("Test time"):
            # A test passed by its output's expression logs "Test Pass Reason:" instead.
            if not status.group(1).startswith("Pass"):
                text = "\n".join(output)
                if only_runtime_crash(text):
                    rerun.append(name)
                else:
                    stand.append(name)
            name = None
            continue
        output.append(line)
    return rerun, stand


def main(argv):
    if len(argv) != 2:
        print("usage: runtime_crashes.py <build>/Testing/Temporary/LastTest.log", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8", errors="replace") as log:
            rerun, stand = classify(log.read())
    except OSError as error:
        print(f"runtime_crashes: cannot read the test log: {error}", file=sys.stderr)
        return 2
    for name in rerun:
        print(name)
    for name in stand:
        print(f"runtime_crashes: {name} failed on its own account", file=sys.stderr)
    return 1 if stand else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
