#!/usr/bin/env bash
# Every C++ source of the project is laid out by the project's .clang-format.
set -euo pipefail
cd "$1"
mapfile -t sources < <(find . \( -path ./build -o -path ./.git \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort)
clang-format --dry-run -Werror "${sources[@]}"
