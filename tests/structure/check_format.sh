#!/usr/bin/env bash
# Every C++ source of the project is laid out by the project's .clang-format.
set -euo pipefail
cd "$1"
mapfile -t sources < <(find app brushes canvas cli document view toolwindows tests bench fuzz \
    \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null | sort)
clang-format --dry-run -Werror "${sources[@]}"
