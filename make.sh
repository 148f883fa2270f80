#!/usr/bin/env bash
# One entry point for building, testing, benchmarking and running the project.
#   ./make.sh test        install missing packages, build with sanitizers, run every test
#   ./make.sh test-clang  the same built with clang (in build/clang)
#   ./make.sh ci-checks   what .ci/run checks before "test": the programs built as "run" builds them
#                         and every source checked by clang, both with warnings as errors
#   ./make.sh run [args]  build and start the reader (on the sample document when no arguments are given)
#   ./make.sh run linework [args]
#                         build and start the drafting program
#   ./make.sh bench       build optimised and run the benchmarks
#   ./make.sh fuzz [target] [seconds]
#                         build the fuzz targets with clang and libFuzzer and run the target (or every
#                         one in turn) for the seconds given (10 each by default), in as many processes
#                         as there are cores (FUZZ_JOBS=N sets them); the corpus is kept in
#                         build/fuzz/corpus/<target> and starts from the target's seeds, the seed files
#                         of tools/make_fuzz_seeds.py and the kept inputs of tests/fuzz/repro/<target>;
#                         crashes land in build/fuzz/crashes/<target>; a table of every target's
#                         executions, executions per second and coverage ends the run; a named target
#                         builds only itself and what it links (the tests' clang build is test-clang's)
set -euo pipefail
# Where the caller stands: "./make.sh run doc.lcn" names the document from there.
caller=$(pwd)
cd "$(dirname "$0")"
root=$(pwd)

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The packages of a list (tools/deps.txt unless another is named) that are not installed.
missing_packages() {
    local pkg
    sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${1:-tools/deps.txt}" | while read -r pkg; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$pkg"
        fi
    done
}

ensure_packages() {
    local missing
    missing=$(missing_packages "${1:-tools/deps.txt}" | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    echo "make.sh: installing missing packages: $missing"
    local sudo=()
    if [ "$(id -u)" != 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo -n)
        else
            echo "make.sh: not root and no sudo; install these packages first: $missing" >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q </dev/null
    # shellcheck disable=SC2086
    "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing </dev/null
}

# The figures of a finished libFuzzer run from its log, "runs exec/s coverage" ("- - -" when it
# printed none): of each process, its last status line ('#N DONE cov: C ... exec/s: E'); the log
# of several jobs holds theirs one after another, each after a '==== Job J exited' line. Runs and
# rates add up; the coverage is the largest, since the jobs share their finds.
fuzz_figures() {
    awk 'function take(line,   s) {
            if (line == "") return
            found = 1
            if (match(line, /^#[0-9]+/)) runs += substr(line, 2, RLENGTH - 1)
            if (match(line, /exec\/s: [0-9]+/)) rate += substr(line, RSTART + 8, RLENGTH - 8)
            if (match(line, / cov: [0-9]+/)) { s = substr(line, RSTART + 6, RLENGTH - 6) + 0; if (s > cov) cov = s }
        }
        /^=+ Job [0-9]+ exited/ { take(last); last = ""; next }
        /^#[0-9]+/ && / cov: [0-9]/ { last = $0 }
        END { take(last); if (found) print runs, rate, cov; else print "- - -" }' "$1"
}

# The longest input among the folders named, and at least the 64 KiB libFuzzer mutates up to: a
# seed longer than the limit would be cut to its start and never be read whole.
fuzz_max_len() {
    find "$@" -type f -printf '%s\n' | awk 'BEGIN { n = 65536 } $1 > n { n = $1 } END { print n }'
}

generator() {
    if command -v ninja >/dev/null 2>&1; then echo "-GNinja"; fi
}

# Every configuration says whether warnings stop it (WERROR, kept in the folder's cache otherwise):
# in the builds of the tests, the fuzz targets and CI a new warning is the developer's to fix; the
# builds a user starts (run, bench) report it and go on, whatever compiler release they have.
configure() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" $(generator) "$@"
}

configure_and_build() {
    configure "$@"
    cmake --build "$1" -j "$jobs"
}

# The test builds keep line tables only: a sanitizer's report still names every file and line, and
# the build is a tenth quicker without the full debug information nobody reads from them.
test_build_flags=(-DWERROR=ON -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DBUILD_TESTS=ON -DCMAKE_C_FLAGS_DEBUG=-g1
    -DCMAKE_CXX_FLAGS_DEBUG=-g1)
# The programs as "run" starts them: optimised, with their debug information. The optimiser's flow
# analysis reports warnings (array bounds, overflows) that the tests' unoptimised build never sees.
run_build_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF)
# The tree as clang checks it in CI (tools/clang_check.py): every source with the tests', no
# sanitizers and no debug information, since nothing is compiled to code.
clang_check_flags=(-DWERROR=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTS=ON -DCMAKE_C_FLAGS_DEBUG=-g0
    -DCMAKE_CXX_FLAGS_DEBUG=-g0)

# The tests run with the leak checker as the runtime ships it. Its one known fault here: the
# sanitizer runtimes of this Debian (GCC 12, clang 14) take a block of a loaded library's
# thread-local storage that happens to start 16 bytes into a page for the header old C libraries
# put there, and read the two words before it as a range; the checker's tracer then faults at exit
# ("LeakSanitizer has encountered a fatal error") after every case has passed, in whichever test
# process the heap's layout puts such a block. Which entry that is moves with the code (one shard of
# the platform's tests does so at the moment, every one of its cases passed). rerun_runtime_crashes
# runs only such an entry once more with intercept_tls_get_addr=0 and names it: the option keeps the checker
# off that one table and hides no leak (our own thread-local objects live in the programs and the
# libraries loaded at start, which the checker scans either way).
tls_workaround=intercept_tls_get_addr=0
sanitizer_options() {
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
}

run_tests() {
    sanitizer_options
    ctest --test-dir "$1" --output-on-failure -j "$jobs" || rerun_runtime_crashes "$1"
}

# Very rarely LeakSanitizer's own tracer dies while it scans a program at exit, after every case
# has passed. Only a test that failed in just that way runs once more, and must pass then; any
# other failure stands (tools/test_reruns/runtime_crashes.py decides which is which).
rerun_runtime_crashes() {
    local dir=$1 names
    names=$(python3 -B "$root/tools/test_reruns/runtime_crashes.py" "$dir/Testing/Temporary/LastTest.log") || return 1
    [ -n "$names" ] || return 1
    echo "make.sh: the leak checker's runtime crashed in: $(echo $names); running these once more with $tls_workaround"
    local pattern
    pattern=$(printf '%s\n' $names | sed 's/[.]/[.]/g' | paste -sd'|')
    ASAN_OPTIONS=$ASAN_OPTIONS:$tls_workaround ctest --test-dir "$dir" --output-on-failure -R "^($pattern)\$"
}

# The tests built with clang and the sanitizers: clang evaluates some things in another order
# than g++ (a by-value argument before the others of a call), so a fault one compiler hides
# shows under the other.
build_clang_tests() {
    ensure_packages tools/fuzz_deps.txt  # clang and its sanitizer runtimes
    CC=clang CXX=clang++ configure_and_build build/clang "${test_build_flags[@]}"
}

cmd=${1:-test}
[ $# -gt 0 ] && shift

case "$cmd" in
test)
    ensure_packages
    configure_and_build build/sanitize "${test_build_flags[@]}"
    run_tests build/sanitize
    ;;
test-clang)
    ensure_packages
    build_clang_tests
    run_tests build/clang
    ;;
ci-checks)
    # The two builds whose warnings the test build cannot see, run by CI before "test": the
    # programs optimised as "run" builds them, but stopping on a warning (in build/ci-release, so
    # that "run" keeps its own folder), and every source of the tree checked by clang, whose
    # warnings differ from g++'s (tools/clang_check.py: parsed, not compiled).
    ensure_packages
    ensure_packages tools/fuzz_deps.txt  # clang
    CC=clang CXX=clang++ configure build/ci-clang "${clang_check_flags[@]}"
    python3 -B tools/clang_check.py build/ci-clang "$jobs"
    # The optimisation of "run" without its debug information: the optimiser's warnings are the
    # same, and the build costs a third less.
    configure_and_build build/ci-release "${run_build_flags[@]}" -DWERROR=ON \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
    ;;
run)
    ensure_packages
    configure_and_build build/release "${run_build_flags[@]}" -DWERROR=OFF
    program=""
    candidates="lect32 Linework"
    # "./make.sh run linework [args]" starts the drafting program whatever else is built.
    if [ "${1:-}" = linework ]; then
        shift
        candidates="Linework"
    fi
    for candidate in $candidates; do
        if [ -x "build/release/bin/$candidate" ]; then program=$candidate; break; fi
    done
    if [ -z "$program" ]; then
        echo "make.sh: no runnable program is built yet (the platform layer and libraries only)."
        exit 0
    fi
    # The reader started without arguments opens the sample document.
    if [ "$program" = lect32 ] && [ $# -eq 0 ] && [ -f build/release/samples/ukazka.lcn ]; then
        set -- "$root/build/release/samples/ukazka.lcn"
    fi
    # The drafting program opens the drawing it is given (a name relative to where make.sh was
    # started from), or the sample drawing of its folder.
    if [ "$program" = Linework ]; then
        if [ $# -eq 0 ]; then
            set -- KRESBA.LKD
        else
            case "$1" in /*) ;; *) first="$caller/$1"; shift; set -- "$first" "$@" ;; esac
        fi
    fi
    cd "$caller"
    exec "$root/build/release/bin/$program" "$@"
    ;;
bench)
    ensure_packages
    ensure_packages tools/bench_deps.txt
    configure_and_build build/bench -DWERROR=OFF -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=ON
    found=0
    for b in build/bench/bin/bench_*; do
        [ -x "$b" ] || continue
        found=1
        echo "== $(basename "$b")"
        "$b" "$@"
    done
    [ "$found" = 1 ] || echo "make.sh: no benchmarks are built yet."
    ;;
fuzz)
    ensure_packages
    ensure_packages tools/fuzz_deps.txt
    # './make.sh fuzz 30' runs every target for 30 seconds.
    target=""
    if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
        target=${1%_fuzz}_fuzz
        shift
    fi
    seconds=${1:-10}
    # Each target is a program of tests/fuzz named after its source.
    targets=()
    for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
    if [ -n "$target" ] && [ ! -f "tests/fuzz/$target.cpp" ]; then
        echo "make.sh: no fuzz target $target; there are: ${targets[*]}" >&2
        exit 2
    fi
    # Only the fuzz tree is built (the clang build of the tests is test-clang's), and for a named
    # target only that program and the libraries it links: minutes instead of the whole tree.
    CC=clang CXX=clang++ configure build/fuzz -DWERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTS=OFF
    if [ -n "$target" ]; then
        cmake --build build/fuzz -j "$jobs" --target "$target"
        targets=("$target")
    else
        cmake --build build/fuzz -j "$jobs" --target fuzz_targets
    fi
    # A fuzz run has no second run to fall back on: the checker stays off the one table the
    # runtime misreads (see sanitizer_options), so that a run of minutes is not lost at its exit.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:$tls_workaround}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # Files of independent tools as further seeds; a missing tool (77) only leaves its formats out.
    python3 -B tools/make_fuzz_seeds.py build/fuzz/seed_files || [ $? = 77 ]
    # Several processes fuzz a target at once, as jobs sharing its corpus; each job writes its log
    # into the folder it starts in, and the run's log holds them all when they are done.
    workers=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
    parallel=()
    if [ "$workers" -gt 1 ]; then parallel=(-jobs="$workers" -workers="$workers"); fi
    failed=()
    summary=()
    for t in "${targets[@]}"; do
        corpus=$root/build/fuzz/corpus/$t
        crashes=$root/build/fuzz/crashes/$t
        log=$root/build/fuzz/logs/$t.log
        jobs_folder=$root/build/fuzz/logs/$t
        mkdir -p "$corpus" "$crashes" "$jobs_folder"
        "build/fuzz/bin/$t" --write-seeds "$corpus"
        # libFuzzer reads every folder named and adds what it finds to the first one only.
        inputs=("$corpus")
        for folder in "$root/build/fuzz/seed_files/$t" "$root/tests/fuzz/repro/$t"; do
            if [ -d "$folder" ]; then inputs+=("$folder"); fi
        done
        started=build/fuzz/logs/$t.started
        touch "$started"
        max_len=$(fuzz_max_len "${inputs[@]}")
        echo "== $t: ${seconds} s, $workers process(es), inputs up to $max_len bytes, corpus $corpus"
        status=0
        (cd "$jobs_folder" && "$root/build/fuzz/bin/$t" "${parallel[@]}" -max_len="$max_len" -len_control=0 \
            -max_total_time="$seconds" -timeout=30 -artifact_prefix="$crashes/" \
            "${inputs[@]}" >"$log" 2>&1) || status=$?
        found=$(find "$crashes" -type f -newer "$started" | sort)
        result=ok
        if [ "$status" != 0 ] || [ -n "$found" ]; then
            tail -n 40 "$log"
            echo "make.sh: $t failed (exit $status); log $log; inputs: ${found:-none}" >&2
            failed+=("$t")
            result=FAILED
        fi
        summary+=("$t $(fuzz_figures "$log") $result")
    done
    echo "== ${#targets[@]} target(s), ${seconds} s each, $workers process(es) each"
    printf '%-26s %12s %10s %10s  %s\n' target runs exec/s coverage result
    for line in "${summary[@]}"; do
        # shellcheck disable=SC2086
        printf '%-26s %12s %10s %10s  %s\n' $line
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "make.sh: fuzzing found faults in: ${failed[*]} (reproduce: build/fuzz/bin/<target> <input>)" >&2
        echo "make.sh: keep every input that failed: once the fault is fixed, copy it into" \
            "tests/fuzz/repro/<target>/ under a name that says what it broke and commit it;" \
            "every test run then loads it again (ctest -R <target>_repro)" >&2
        exit 1
    fi
    echo "make.sh: no faults found in ${#targets[@]} target(s)"
    ;;
*)
    echo "usage: ./make.sh test | test-clang | ci-checks | run [args] | bench [benchmark args] | fuzz [target] [seconds]" >&2
    exit 2
    ;;
esac
