#!/usr/bin/env python3
"""Every source of a configured clang build parsed with its own flags, warnings as errors.

    clang_check.py BUILD [JOBS]

BUILD is a folder configured with clang (CC=clang CXX=clang++) and -DWERROR=ON; ./make.sh ci
configures build/ci-clang and runs this there. Clang warns of things g++ does not (a class
declared where a struct is defined, a comparison a type's range decides, an unused constant), and
the parse alone reports them: each source of BUILD/compile_commands.json is checked with
-fsyntax-only instead of compiled, at a fraction of a build's cost, since no code is generated and
nothing is linked.

The sources the build generates (resource tables and their headers) are made first by their
own commands alone (ninja would first build what their target links), and each precompiled header
once, as the build would; the other sources then start from them. BUILD must use Ninja. Prints every diagnostic of a source that failed; exits 1 when any did, 2 when
BUILD holds no compile commands.
"""

import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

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


def run_all(jobs, work):
    """Runs (source, folder, arguments) items in parallel; the sources that failed, with their
    output, in the order given."""
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [(source, pool.submit(run, folder, arguments)) for source, folder, arguments in work]
        for source, future in futures:
            status, output = future.result()
            if status != 0:
                failed.append((source, output))
    return failed


def report(failed, what):
    for source, output in failed:
        print("clang_check: %s %s failed:\n%s" % (what, source, output), file=sys.stderr)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    build = argv[1]
    jobs = int(argv[2]) if len(argv) == 3 else os.cpu_count() or 1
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
    sources = [(source, folder, syntax_only(arguments))
               for folder, arguments, source in commands if not source.endswith(PRECOMPILED)]
    failed = run_all(jobs, sources)
    report(failed, "source")
    print("clang_check: %d sources and %d precompiled headers, %d with errors" %
          (len(sources), len(headers), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
