#!/usr/bin/env bash
# Prints the edges a fuzz target's corpus covers in each source file of the project, after a run
# of scripts/fuzz.sh: the target runs every input of fuzz/corpus-work/TARGET and fuzz/corpus/TARGET
# once and libFuzzer's coverage report is summed per file. A function counts towards the file it
# is defined in (templates and inline functions towards their header).
# Usage: scripts/fuzz-coverage.sh TARGET [FILE-PATTERN]   e.g. scripts/fuzz-coverage.sh page-file
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ $# -lt 1 ]]; then
    echo "usage: $0 TARGET [FILE-PATTERN]" >&2
    exit 2
fi
target="$1"
pattern="${2:-.}"
executable="build/fuzz/bin/fuzz_${target//-/_}"
root="$(pwd)/"
mkdir -p "fuzz/corpus-work/$target"
"$executable" -runs=0 -print_coverage=1 -timeout=30 -rss_limit_mb=4096 \
    "fuzz/corpus-work/$target" "fuzz/corpus/$target" 2>&1 |
    awk -v root="$root" -v pattern="$pattern" '
        /^(UN)?COVERED_FUNC:/ {
            split($5, edges, "/")
            where = $NF
            sub(/:[0-9]+$/, "", where)
            if (index(where, root) != 1) next
            file = substr(where, length(root) + 1)
            if (file !~ pattern) next
            covered[file] += edges[1]
            total[file] += edges[2]
        }
        END {
            for (file in total) printf "%-40s %6d / %6d edges\n", file, covered[file], total[file]
        }' | sort
