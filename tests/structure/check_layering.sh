#!/usr/bin/env bash
# The engine-side modules must stay free of Qt: no Qt header included, no Qt library linked.
# Usage: check_layering.sh SOURCE_DIR BINARY...
set -euo pipefail
source_dir="$1"
shift

status=0
for module in canvas brushes/core document view/core cli; do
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
exit $status
