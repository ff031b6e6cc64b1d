#!/usr/bin/env bash
# Builds the program and runs it: for now the headless tool, replaying the example stroke
# script into build/release/first-strokes.pam.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF
cmake --build build/release --parallel
cd build/release
bin/tesselveller-batch replay ../../examples/first-strokes.tvs
echo "Wrote $(pwd)/first-strokes.pam"
