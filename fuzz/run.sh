#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for a given time on its corpus, adding
# what it finds new to a working corpus (build/fuzz-only/corpus; pick seeds from there):
#   fuzz/run.sh receive_path 300        # the receive path for five minutes
#   fuzz/run.sh ini_reader 600 -jobs=2  # further arguments go to libFuzzer
# A finding leaves its input in build/fuzz-only/findings/ and ends with a non-zero status.
# Every run, found something or not, adds a line to fuzz/RUNS.md: when, on which commit, for how
# long, how many inputs it ran, and what it found. Commit that file with the seeds you keep.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?which target: ini_reader or receive_path}
seconds=${2:?for how many seconds}
shift 2

build=build/fuzz-only
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null
cmake --build "$build" --target "${target}_fuzz"
mkdir -p "$build/findings" "$build/corpus/$target"
log="$build/$target.log"
listFindings() { find "$build/findings" -type f -printf '%f\n' | sort; }
before=$(listFindings)
status=0
"$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 \
    -artifact_prefix="$build/findings/" -print_final_stats=1 "$@" "$build/corpus/$target" \
    "fuzz/corpus/$target" 2>&1 | tee "$log" || status=$?

stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
runs=$(stat number_of_executed_units)
added=$(stat new_units_added)
findings=$(comm -13 <(echo "$before") <(listFindings) | paste -sd ' ')
findings=${findings:-none}
[[ $status -ne 0 && $findings == none ]] && findings="ended with status $status"
record=fuzz/RUNS.md
if [[ ! -f $record ]]; then
    printf '%s\n' '# Fuzz runs' '' 'Written by `fuzz/run.sh`, one line per run.' '' \
        '| ended (UTC) | commit | target | seconds | inputs run | new corpus units | findings |' \
        '|---|---|---|---:|---:|---:|---|' >"$record"
fi
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
[[ -n $(git status --porcelain -- core fuzz/*.cpp 2>/dev/null) ]] && commit="$commit (changed)"
printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$(date -u '+%Y-%m-%d %H:%M')" "$commit" \
    "$target" "$seconds" "${runs:-?}" "${added:-?}" "$findings" >>"$record"
exit "$status"
