#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them for a given time on its corpus, adding
# what it finds new to a working corpus (build/fuzz-only/corpus; pick seeds from there):
#   fuzz/run.sh receive_path 300        # the receive path for five minutes
#   fuzz/run.sh ini_reader 600 -jobs=2  # further arguments go to libFuzzer
# A finding leaves its input in build/fuzz-only/findings/ and ends with a non-zero status.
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
exec "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 \
    -artifact_prefix="$build/findings/" -print_final_stats=1 "$@" "$build/corpus/$target" \
    "fuzz/corpus/$target"
