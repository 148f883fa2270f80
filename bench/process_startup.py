#!/usr/bin/env python3
"""Whole-process start-up of a program from two builds side by side, as /usr/bin/time measures it.

Each build is a folder holding the program and the project's shared libraries (a copy of
build/bench/bin made before a change, and build/bench/bin itself); the runs alternate between the
builds so that the machine's load falls on both alike. The program runs on the headless host,
which ends it once its queue is empty for good (for the reader: its first page painted), with its
settings in a folder of its own. Reported per build: the median wall time and CPU time (user +
system, from the kernel's accounting of the ended child) over the runs, and the ratio of the
second build to the first.

    bench/process_startup.py --runs 10 before=build/bench_before/bin after=build/bench/bin -- lect32 doc.lcn
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(folder, command, env):
    program = os.path.join(folder, command[0])
    child_env = dict(env, LD_LIBRARY_PATH=folder)
    start = time.perf_counter()
    process = subprocess.Popen([program] + command[1:], env=child_env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{program} ended with {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--screen", default="1024x768")
    parser.add_argument("builds", nargs=2, help="label=folder")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program named after --")
    builds = [build.split("=", 1) for build in args.builds]
    with tempfile.TemporaryDirectory(prefix="process_startup_") as state:
        env = dict(os.environ, WINPLAT_HOST="headless", WINPLAT_SCREEN=args.screen, WINPLAT_STATE=state)
        for _, folder in builds:  # one untimed run each: files in the page cache, settings made
            run_once(folder, command, env)
        times = {label: [] for label, _ in builds}
        for _ in range(args.runs):
            for label, folder in builds:
                times[label].append(run_once(folder, command, env))
    medians = {}
    print(f"{' '.join(command)}: medians of {args.runs} runs")
    for label, _ in builds:
        wall = statistics.median(t[0] for t in times[label]) * 1000
        cpu = statistics.median(t[1] for t in times[label]) * 1000
        medians[label] = (wall, cpu)
        print(f"  {label:>8}: {wall:7.1f} ms wall {cpu:7.1f} ms CPU")
    (first, _), (second, _) = builds
    print(f"  {second}/{first}: {medians[second][0] / medians[first][0]:.2f}x wall, "
          f"{medians[second][1] / max(medians[first][1], 1e-9):.2f}x CPU")


if __name__ == "__main__":
    main()
