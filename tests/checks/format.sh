#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format 14 makes of it under
# the repository's .clang-format. Other versions format differently, so only 14 is taken.
set -euo pipefail
root=${1:?usage: format.sh <source root>}
cd "$root"

formatter=""
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null &&
        [[ "$("$candidate" --version)" =~ version\ 14\. ]]; then
        formatter=$candidate
        break
    fi
done
if [[ -z "$formatter" ]]; then
    echo "clang-format 14 is missing (Debian package clang-format; scripts/install-deps.sh test)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
existing=()
for file in "${files[@]}"; do
    [[ -f "$file" ]] && existing+=("$file")
done
((${#existing[@]} > 0)) || { echo "no C++ files found under $root" >&2; exit 1; }

"$formatter" --dry-run -Werror "${existing[@]}"
echo "${#existing[@]} files formatted as .clang-format says"
