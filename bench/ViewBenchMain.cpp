/*
 * Runs the view benchmarks with the command line's options, returning 2 before registering them if
 * an argument is not recognised.
 */
#include <benchmark/benchmark.h>

#include "ViewBenchReporter.h"
#include "ViewBenchmarks.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    tv::ViewBenchmarks::Register();
    tv::ViewBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
