#!/usr/bin/env python3
"""Every source of a configured clang build parsed with its own flags, warnings as errors.

    clang_check.py [--processes] BUILD [JOBS]

BUILD is a folder configured with clang (CC=clang CXX=clang++) and -DWERROR=ON; ./make.sh ci-checks
configures build/ci-clang and runs this there. Clang warns of things g++ does not (a class
declared where a struct is defined, a comparison a type's range decides, an unused constant), and
the parse alone reports them: each source of BUILD/compile_commands.json is checked with
-fsyntax-only instead of compiled, at a fraction of a build's cost, since no code is generated and
nothing is linked.

Most sources parse in a fraction of a second, less than starting clang costs: the program and the
two LLVM libraries it loads take a third of a second of processor time to start, and over a
thousand sources paid it once each. The sources are therefore parsed inside this process by
libclang (the library form of the same front end, installed with clang), each with its own
command line, as a translation unit of its own, and JOBS threads at a time: the same diagnostics
as the compiler's, without the start-up per source. Where libclang is missing, or with
--processes, each source runs as a clang process of its own, as the build would. A source listed
twice with the same command line (a file several targets compile alike) is parsed once.

The sources the build generates (resource tables and their headers) are made first by their
own commands alone (ninja would first build what their target links), and each precompiled header
once, as the build would; the other sources then start from them. BUILD must use Ninja. Prints every
diagnostic of a source that failed; exits 1 when any did, 2 when BUILD holds no compile commands.
"""

import concurrent.futures
import ctypes
import json
import os
import shlex
import subprocess
import sys
import threading

PRECOMPILED = "cmake_pch.hxx.cxx"


def load_commands(build):
    """The build's compile commands: (folder, arguments, source) each."""
    path = os.path.join(build, "compile_commands.json")
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as error:
        print("clang_check: cannot read %s: %s" % (path, error), file=sys.stderr)
        return None
    commands = []
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        commands.append((entry["directory"], arguments, entry["file"]))
    return commands


def generated_sources(build, commands):
    """Sources the build makes by its own rules (under BUILD, not there yet); the precompiled
    headers' and the unity groups' sources are written when the build is configured."""
    build = os.path.realpath(build)
    missing = []
    for _, _, source in commands:
        real = os.path.realpath(source)
        if real.startswith(build + os.sep) and not os.path.exists(real):
            missing.append(os.path.relpath(real, build))
    return missing


def make_generated(build, source):
    """Runs the build's command for a generated source, without what it waits for in the build."""
    listed = subprocess.run(["ninja", "-C", build, "-t", "commands", "-s", source], stdout=subprocess.PIPE,
                            text=True, check=False)
    command = listed.stdout.strip()
    if listed.returncode != 0 or not command:
        print("clang_check: ninja names no command that makes %s in %s" % (source, build), file=sys.stderr)
        return False
    if subprocess.run(command, shell=True, check=False).returncode != 0:
        print("clang_check: making %s failed" % source, file=sys.stderr)
        return False
    return True


def syntax_only(arguments):
    """The compile command parsing only: no object written."""
    checked = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument == "-o":
            skip = True
            continue
        checked.append(argument)
    return checked + ["-fsyntax-only"]


def run(folder, arguments):
    done = subprocess.run(arguments, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", check=False)
    return done.returncode, done.stdout


class _String(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("flags", ctypes.c_uint)]


# libclang's diagnostic severities: an error stops the check (with -Werror every warning is one).
SEVERITY_ERROR = 3
# What a diagnostic's text shows, as the compiler prints it: its file, line and column, and its option.
DISPLAY = 0x0B


class Libclang:
    """The calls of libclang's C interface that parse a translation unit and read its
    diagnostics."""

    NAMES = ("libclang.so.1", "libclang-14.so.1")

    def __init__(self):
        self.lib = None
        for name in self.NAMES:
            try:
                self.lib = ctypes.CDLL(name)
                break
            except OSError:
                continue
        if self.lib is None:
            return
        lib = self.lib
        void, uint = ctypes.c_void_p, ctypes.c_uint
        signatures = {
            "clang_createIndex": (void, [ctypes.c_int, ctypes.c_int]),
            "clang_disposeIndex": (None, [void]),
            "clang_parseTranslationUnit2FullArgv": (ctypes.c_int, [
                void, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p), ctypes.c_int, void, uint, uint,
                ctypes.POINTER(void)]),
            "clang_disposeTranslationUnit": (None, [void]),
            "clang_getNumDiagnostics": (uint, [void]),
            "clang_getDiagnostic": (void, [void, uint]),
            "clang_getChildDiagnostics": (void, [void]),
            "clang_getNumDiagnosticsInSet": (uint, [void]),
            "clang_getDiagnosticInSet": (void, [void, uint]),
            "clang_getDiagnosticSeverity": (ctypes.c_int, [void]),
            "clang_formatDiagnostic": (_String, [void, uint]),
            "clang_disposeDiagnostic": (None, [void]),
            "clang_getCString": (ctypes.c_char_p, [_String]),
            "clang_disposeString": (None, [_String]),
        }
        for name, (result, arguments) in signatures.items():
            function = getattr(lib, name)
            function.restype = result
            function.argtypes = arguments
        self.indexes = threading.local()

    def available(self):
        return self.lib is not None

    def text(self, diagnostic):
        formatted = self.lib.clang_formatDiagnostic(diagnostic, DISPLAY)
        line = (self.lib.clang_getCString(formatted) or b"").decode("utf-8", "replace")
        self.lib.clang_disposeString(formatted)
        return line

    def messages(self, diagnostic):
        """The diagnostic's text and its notes', one a line."""
        lines = [self.text(diagnostic)]
        children = self.lib.clang_getChildDiagnostics(diagnostic)
        if children:
            for i in range(self.lib.clang_getNumDiagnosticsInSet(children)):
                lines.append(self.text(self.lib.clang_getDiagnosticInSet(children, i)))
        return lines

    def check(self, folder, arguments):
        """Parses one source as its command line says (resolved from folder): (status, output)
        as the compiler's would be, 1 when any diagnostic is an error."""
        index = getattr(self.indexes, "index", None)
        if index is None:
            # One index a thread: libclang's calls release the interpreter, so threads parse at once.
            index = self.indexes.index = self.lib.clang_createIndex(0, 0)
        argv = [arguments[0], "-working-directory", folder] + arguments[1:]
        encoded = (ctypes.c_char_p * len(argv))(*[a.encode() for a in argv])
        unit = ctypes.c_void_p()
        error = self.lib.clang_parseTranslationUnit2FullArgv(index, None, encoded, len(argv), None, 0, 0,
                                                              ctypes.byref(unit))
        if error != 0 or not unit:
            return 1, "libclang could not parse it (error %d)\n" % error
        status, lines = 0, []
        try:
            for i in range(self.lib.clang_getNumDiagnostics(unit)):
                diagnostic = self.lib.clang_getDiagnostic(unit, i)
                severity = self.lib.clang_getDiagnosticSeverity(diagnostic)
                lines.extend(self.messages(diagnostic))
                self.lib.clang_disposeDiagnostic(diagnostic)
                if severity >= SEVERITY_ERROR:
                    status = 1
        finally:
            self.lib.clang_disposeTranslationUnit(unit)
        return status, "".join(line + "\n" for line in lines)


def run_all(jobs, work, check=run):
    """Runs (source, folder, arguments) items in parallel; the sources that failed, with their
    output, in the order given."""
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [(source, pool.submit(check, folder, arguments)) for source, folder, arguments in work]
        for source, future in futures:
            status, output = future.result()
            if status != 0:
                failed.append((source, output))
    return failed


def distinct(work):
    """The items of (source, folder, arguments) without repeats of the same command line."""
    seen = set()
    kept = []
    for source, folder, arguments in work:
        key = (folder, tuple(arguments))
        if key not in seen:
            seen.add(key)
            kept.append((source, folder, arguments))
    return kept


def report(failed, what):
    for source, output in failed:
        print("clang_check: %s %s failed:\n%s" % (what, source, output), file=sys.stderr)


def main(argv):
    arguments = argv[1:]
    processes = "--processes" in arguments
    arguments = [a for a in arguments if a != "--processes"]
    if len(arguments) not in (1, 2):
        print(__doc__, file=sys.stderr)
        return 2
    build = arguments[0]
    jobs = int(arguments[1]) if len(arguments) == 2 else os.cpu_count() or 1
    commands = load_commands(build)
    if not commands:
        return 2
    for source in generated_sources(build, commands):
        if not make_generated(build, source):
            return 1
    headers = [(source, folder, arguments) for folder, arguments, source in commands if source.endswith(PRECOMPILED)]
    failed = run_all(jobs, headers)
    if failed:
        report(failed, "the precompiled header")
        return 1
    # The same source with the same flags in several targets differs only in its object's name.
    sources = distinct([(source, folder, syntax_only(arguments))
                        for folder, arguments, source in commands if not source.endswith(PRECOMPILED)])
    check = run
    if not processes:
        libclang = Libclang()
        if libclang.available():
            check = libclang.check
        else:
            print("clang_check: libclang is not installed; each source starts clang of its own", file=sys.stderr)
    failed = run_all(jobs, sources, check)
    report(failed, "source")
    print("clang_check: %d sources and %d precompiled headers (%s), %d with errors" %
          (len(sources), len(headers), "libclang" if check is not run else "a process each", len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
