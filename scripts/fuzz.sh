#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs one of them, or all at once, for a while.
# Usage: scripts/fuzz.sh TARGET|all SECONDS [LIBFUZZER-OPTIONS...]
#   TARGET is a corpus name under fuzz/corpus/ (brush-library, page-file, stroke-script); the
#   executable is fuzz_TARGET with dashes as underscores. "all" runs every target at the same
#   time, one process each, and waits for them; each writes its log to build/fuzz/TARGET.log.
#   New inputs collect in fuzz/corpus-work/TARGET (not committed); crashes, inputs slower than
#   5 s and inputs that ask for more memory than the limits below land in build/fuzz/artifacts/
#   and become named fixtures in the tests. A run goes on past them for its whole time.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

targets=(brush-library page-file stroke-script)

if [[ $# -lt 2 ]]; then
    echo "usage: $0 TARGET|all SECONDS [LIBFUZZER-OPTIONS...]   (targets: ${targets[*]})" >&2
    exit 2
fi
target="$1"
seconds="$2"
shift 2

# The options a target needs besides the common ones: its input size and its dictionary.
target_options() {
    case "$1" in
        brush-library) echo "-max_len=4096" ;;
        page-file) echo "-max_len=65536" ;;
        stroke-script) echo "-max_len=4096 -dict=fuzz/stroke-script.dict" ;;
        *) echo "unknown target $1 (targets: ${targets[*]})" >&2; return 2 ;;
    esac
}

# One job in a forked child, so that a crash, a slow input or an allocation past the limits is
# written down and the run goes on. A single allocation over 1 GiB is reported as a finding.
run_target() {
    local name="$1"
    shift
    local executable="fuzz_${name//-/_}"
    local work="fuzz/corpus-work/$name"
    local corpus="fuzz/corpus/$name"
    mkdir -p "$work" build/fuzz/artifacts
    # shellcheck disable=SC2046
    build/fuzz/bin/"$executable" "$work" "$corpus" $(target_options "$name") \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=5 \
        -rss_limit_mb=2560 -malloc_limit_mb=1024 -max_total_time="$seconds" \
        -artifact_prefix=build/fuzz/artifacts/"$name"- -print_final_stats=1 "$@"
}

if [[ "$target" == all ]]; then
    wanted=("${targets[@]}")
else
    target_options "$target" >/dev/null
    wanted=("$target")
fi

scripts/install-deps.sh build fuzz
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTV_BUILD_FUZZ=ON -DTV_BUILD_TESTS=OFF
executables=()
for name in "${wanted[@]}"; do executables+=("fuzz_${name//-/_}"); done
cmake --build build/fuzz --target "${executables[@]}"

if [[ ${#wanted[@]} -eq 1 ]]; then
    run_target "$target" "$@"
    exit
fi
pids=()
for name in "${wanted[@]}"; do
    run_target "$name" "$@" >"build/fuzz/$name.log" 2>&1 &
    pids+=($!)
    echo "fuzzing $name for $seconds s (log: build/fuzz/$name.log)"
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit "$status"
