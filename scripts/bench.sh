#!/usr/bin/env bash
# Builds the benchmarks of the painting core (with the peer libraries they race against) in
# build/bench and runs them. Prints the exactness of every library's dabs, the allocation check,
# the timings (medians of the repetitions) and the ratios the engine is held to.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter='dab/80'. The save and
# reopening of a page past 4 GiB is built too but runs only on request:
#     build/bench/bin/tv_large_page_bench [directory for the file]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

scripts/install-deps.sh build bench

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_BUILD_BENCH=ON \
    -DTV_BUILD_TESTS=OFF
cmake --build build/bench --parallel --target tv_bench tv_view_bench tv_pen_bench \
    tv_layer_window_bench tv_layer_bench tv_undo_bench tv_large_page_bench

# libmypaint spreads its updates over threads with OpenMP; for dabs this size that only adds
# overhead, so it runs on one thread, as the engine does.
export OMP_NUM_THREADS=1
build/bench/bin/tv_bench \
    --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out=build/bench/results.json \
    --benchmark_out_format=json \
    "$@"

# The view's repaint: composition, zoomed copy, stroke segments and full redraws, against pixman.
# Its targets are ratios between cases, so the repetitions of all cases are interleaved and a
# change in the machine's load falls on every case alike.
build/bench/bin/tv_view_bench \
    --benchmark_repetitions=7 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out=build/bench/view-results.json \
    --benchmark_out_format=json \
    "$@"

# Layer operations on a page of 50 layers, each with and without the view's repaint.
build/bench/bin/tv_layer_bench \
    --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out=build/bench/layer-results.json \
    --benchmark_out_format=json

# A pen stroke at 1000 packets a second and the same stroke from the mouse: packets dropped,
# events waiting, and the time from a packet's arrival to its pixels in the window picture.
QT_QPA_PLATFORM=offscreen build/bench/bin/tv_pen_bench

# The layer window with 100 rows: one repaint and one page of scrolling, beside their targets.
QT_QPA_PLATFORM=offscreen build/bench/bin/tv_layer_window_bench

# What a stroke's undo step costs at the press, at pen-up, to undo and to redo, and the bytes it
# keeps beside the bytes of the pixels the stroke changed.
build/bench/bin/tv_undo_bench
