#!/usr/bin/env bash
# Runs a chosen set of tests several times while busy loops take the processor, and prints every
# failure: tests that only pass on an idle machine show up here.
#
#   scripts/under-load.sh [-n RUNS] [-b BUSY_LOOPS] [-d BUILD_DIR] [-x] [ctest arguments...]
#
#   scripts/under-load.sh -n 5 -b 3 -L system          the whole system suite, 5 runs, 3 loops
#   scripts/under-load.sh -n 3 -b 3 -R tray.system      the tray system tests only
#
# -n: how many runs (default 5); -b: how many busy loops beside them (default 3); -d: the build
# directory (default build/dev); -x: stop after the first failing run. Every other argument goes
# to ctest as it is. The exit code is 0 only when every run passed. The busy loops are ended by
# their PIDs however the script ends.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
busy=3
build=build/dev
stop_at_failure=0
usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }
ctest_args=()
while (($#)); do
    case $1 in
    -n) runs=$2 && shift ;;
    -b) busy=$2 && shift ;;
    -d) build=$2 && shift ;;
    -x) stop_at_failure=1 ;;
    -h | --help) usage && exit 0 ;;
    *) ctest_args+=("$1") ;;
    esac
    shift
done
set -- "${ctest_args[@]}"
if (($# == 0)); then
    echo "no tests chosen: give ctest arguments such as -R REGEX or -L system" >&2
    exit 2
fi
if [[ ! -f $build/CTestTestfile.cmake ]]; then
    echo "no tests in $build: build first (cmake --preset dev && cmake --build --preset dev)" >&2
    exit 2
fi

logs=$(mktemp -d -t quillet-under-load-XXXXXX)
loops=()
stop_loops() {
    for pid in "${loops[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${loops[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM HUP

for ((i = 0; i < busy; i++)); do
    # A loop of shell builtins: all processor, no memory, no disk.
    bash -c 'while :; do :; done' &
    loops+=($!)
done

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "$runs runs of: ctest $* ($build), beside $busy busy loops on $(nproc) cores"
echo "logs in $logs"
failed_runs=0
for ((run = 1; run <= runs; run++)); do
    log=$logs/run-$run.log
    start=$(date +%s)
    status=0
    ctest --test-dir "$build" --output-on-failure "$@" >"$log" 2>&1 || status=$?
    seconds=$(($(date +%s) - start))
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (ctest exit $status)")
    # Each test's result and time, as ctest gives them.
    line='^.*Test +#[0-9]+: ([^ ]+) \.+\** *([A-Za-z][A-Za-z ]*[a-z]) +([0-9.]+) sec$'
    times=$(sed -nE "s/$line/\1 \2 \3 s/p" "$log" | paste -sd, | sed 's/,/, /g')
    if ((status == 0)); then
        echo "run $run: passed in ${seconds} s: $summary; load average $(load)"
        echo "    $times"
        continue
    fi
    failed_runs=$((failed_runs + 1))
    echo "run $run: FAILED in ${seconds} s: $summary; load average $(load)"
    echo "    $times"
    # ctest's list of failures, then what each failing test said last.
    sed -n '/^The following tests FAILED:/,$p' "$log" | sed '1d' | grep -E '^\s+[0-9]+ - ' |
        sed 's/^/    /' || true
    grep -E 'timed out|Error|FAIL:|AssertionError|WaitTimeout' "$log" | sort | uniq -c |
        sed 's/^/      /' | head -20 || true
    echo "    full output: $log"
    ((stop_at_failure)) && break
done

if ((failed_runs == 0)); then
    echo "all $runs runs passed"
    rm -rf "$logs"
    exit 0
fi
echo "$failed_runs failing run(s); their output is kept in $logs"
exit 1
