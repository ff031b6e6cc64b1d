/*
 * Registers the layer timings at run time, then runs them; an unrecognized argument ends with exit
 * code 2 first.
 */
#include <benchmark/benchmark.h>

#include "LayerBenchmarks.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    tv::LayerBenchmarks::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
