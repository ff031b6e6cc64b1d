#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs one of them for a while.
# Usage: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER-OPTIONS...]
#   TARGET is a corpus name under fuzz/corpus/ (brush-library); the executable is fuzz_TARGET
#   with dashes as underscores. New inputs collect in fuzz/corpus-work/TARGET (not committed);
#   crashes land in build/fuzz/artifacts/ and become named fixtures in the tests.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ $# -lt 2 ]]; then
    echo "usage: $0 TARGET SECONDS [LIBFUZZER-OPTIONS...]" >&2
    exit 2
fi
target="$1"
seconds="$2"
shift 2

scripts/install-deps.sh build fuzz

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTV_BUILD_FUZZ=ON -DTV_BUILD_TESTS=OFF
executable="fuzz_${target//-/_}"
cmake --build build/fuzz --target "$executable"

work="fuzz/corpus-work/$target"
mkdir -p "$work" build/fuzz/artifacts
build/fuzz/bin/"$executable" "$work" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 "$@"
