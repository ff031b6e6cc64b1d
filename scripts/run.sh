#!/usr/bin/env bash
# Builds the program and starts it. Arguments go to the program, e.g. a page file to open:
#   scripts/run.sh my-page.tif
set -euo pipefail
start_dir="$PWD"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo="$PWD"

scripts/install-deps.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_TESTS=OFF
cmake --build build/release --parallel
# The program starts where the command was given, so relative file names mean what they say.
cd "$start_dir"
exec "$repo/build/release/bin/tesselveller" "$@"
