#!/usr/bin/env bash
# The engine-side modules must stay free of Qt: no Qt header included, no Qt library linked. And
# includes between folders point down only: each folder names the folders it may include from.
# Usage: check_layering.sh SOURCE_DIR BINARY...
set -euo pipefail
source_dir="$1"
shift

status=0
for module in raster pagefile canvas brushes/core document view/core cli; do
    [[ -d "$source_dir/$module" ]] || continue
    if grep -rnE '#\s*include\s*<Q' "$source_dir/$module"; then
        echo "error: $module includes a Qt header" >&2
        status=1
    fi
done
for binary in "$@"; do
    if readelf -d "$binary" | grep -E 'NEEDED.*libQt'; then
        echo "error: $binary links Qt" >&2
        status=1
    fi
done

engine="raster pagefile canvas"
declare -A allowed=(
    [raster]="raster"
    [pagefile]="pagefile raster"
    [canvas]="$engine"
    [brushes/core]="brushes/core $engine"
    [document]="document brushes/core $engine"
    [view/core]="view/core $engine"
    [resources]="resources"
    [resources/art]="resources/art resources"
    [view]="view view/core toolwindows brushes/ui document brushes/core resources $engine"
    [brushes/ui]="brushes/ui toolwindows brushes/core document resources $engine"
    [toolwindows]="toolwindows document brushes/core resources $engine"
    [app]="app view view/core toolwindows brushes/ui brushes/core document resources resources/art $engine"
    [cli]="cli document brushes/core $engine"
)
for module in "${!allowed[@]}"; do
    [[ -d "$source_dir/$module" ]] || continue
    while IFS= read -r line; do
        folder="${line#*#include \"}"
        folder="${folder%/*}"
        if [[ " ${allowed[$module]} " != *" $folder "* ]]; then
            echo "error: $line: $module may not include from $folder" >&2
            status=1
        fi
    done < <(find "$source_dir/$module" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) \
                 -exec grep -HE '^#include "[^"]+/[^"/]+"' {} +)
done
exit $status
