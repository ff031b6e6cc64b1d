/*
 * Runs the benchmark program: its own flag is taken out, the benchmark library parses the rest,
 * the checks run, and then three groups of cases are registered and timed. It exits with 2 for an
 * unrecognised argument, 1 when a check failed and 0 otherwise; a failed check does not stop the
 * timing.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

#include "DabBenchmarks.h"
#include "EraserBenchmarks.h"
#include "PreflightChecks.h"
#include "SegmentBenchmarks.h"
#include "SummaryReporter.h"

namespace {

constexpr const char* kSkipChecks = "--skip-checks";

// Takes this program's own flag out of the arguments before the benchmark library sees them.
bool TakeFlag(int& argc, char** argv, const char* flag) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], flag) == 0) {
            // Moves the later arguments down one place. Only the first occurrence is taken out; a
            // second one would stay in argv.
            for (int rest = k; rest + 1 < argc; ++rest) {
                argv[rest] = argv[rest + 1];
            }
            --argc;
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const bool skipChecks = TakeFlag(argc, argv, kSkipChecks);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    bool checksPassed = true;
    if (!skipChecks) {
        // The call stands before the && so that each check runs and prints even after an earlier
        // one has failed.
        checksPassed = tv::PreflightChecks::PrintExactness(std::cout) && checksPassed;
        checksPassed = tv::PreflightChecks::CheckStrokeDabs(std::cout) && checksPassed;
        checksPassed = tv::PreflightChecks::CheckAllocations(std::cout) && checksPassed;
    }
    tv::DabBenchmarks::Register();
    tv::EraserBenchmarks::Register();
    tv::SegmentBenchmarks::Register();
    tv::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return checksPassed ? 0 : 1;
}
