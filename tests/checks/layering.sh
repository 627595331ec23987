#!/usr/bin/env bash
# Fails when a layer includes from a layer above it or beside it. Arrows point down only:
# app -> forms -> tray -> core, and the Windows front end win/ stands on core alone. core and win/
# include nothing of Qt.
set -euo pipefail
root=${1:?usage: layering.sh <source root>}
cd "$root"

qt='#include[[:space:]]*<Q[A-Za-z0-9_/]*(\.h)?>'
rules=(
    # folder  what it must not include (extended regular expression)
    "core     $qt|#include[[:space:]]*\"(tray|forms|app|win)/"
    "tray     #include[[:space:]]*\"(forms|app|win)/"
    "forms    #include[[:space:]]*\"(app|win)/"
    "app      #include[[:space:]]*\"win/"
    "win      $qt|#include[[:space:]]*\"(tray|forms|app)/"
)

status=0
for rule in "${rules[@]}"; do
    read -r folder forbidden <<<"$rule"
    [[ -d "$folder" ]] || continue
    if grep -rnE --include='*.h' --include='*.cpp' "$forbidden" "$folder"; then
        echo "^ $folder/ includes from a layer it must not use" >&2
        status=1
    fi
done
((status == 0)) && echo "layers include only downwards"
exit $status
