#!/usr/bin/env bash
# Builds every test twice (a plain build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them, then the test of the one thread that writes files
# with ThreadSanitizer; any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh build test

run_suite() {
    local dir="$1"
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_WERROR=ON "$@"
    cmake --build "$dir" --parallel
    ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 900
}

run_suite build/test
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_suite build/sanitize -DTV_SANITIZE=ON

# The one part of the program that writes on a thread of its own, with ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTV_WERROR=ON -DTV_TSAN=ON
cmake --build build/tsan --parallel --target document_tests
TSAN_OPTIONS=halt_on_error=1:exitcode=66 build/tsan/bin/document_tests --gtest_filter='RecoveryWriter*'
