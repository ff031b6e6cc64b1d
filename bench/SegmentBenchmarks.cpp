/*
 * Registers one timed case per entry of kCases. Each run of a case makes its own picture and draw
 * agent, then paints the same horizontal pencil segment over and over. The set-up stays outside
 * the timed loop, and a picture or agent that cannot be made ends the run with an error.
 */
#include "SegmentBenchmarks.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "DabBenchmarks.h"
#include "canvas/BrushKind.h"
#include "canvas/PenState.h"
#include "canvas/StrokePainter.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

namespace {

constexpr unsigned kPressureScale = 1024;
constexpr int kRow = DabBenchmarks::kPageSize / 2;

struct FarCase {
    const char* name;
    int from;
    int to;
};

// Both samples lie outside the page, so the segment crosses its full width. In the last case they
// are 4294967295 apart, more than a 32-bit int can hold.
constexpr FarCase kCases[] = {
    {"just-off-the-page", -20, DabBenchmarks::kPageSize + 20},
    {"1e4-off", -10000, DabBenchmarks::kPageSize + 10000},
    {"1e8-off", -100000000, DabBenchmarks::kPageSize + 100000000},
    {"int-limits", INT_MIN, INT_MAX},
};

void RunSegment(benchmark::State& state, const FarCase& c) {
    auto picture =
        Surface::CreateCompatible(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize, nullptr);
    std::unique_ptr<DrawAgent> agent = picture ? DrawAgent::Create(picture.get()) : nullptr;
    if (!agent) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    agent->SetSmoothingMode(SmoothingMode::AntiAlias);
    PenState pen;
    pen.SetKind(Pencil);
    const int params[kBrushParamCount] = {8, 2, 100, 100, 255, 60};
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, params[index]);
    }
    StrokePainter painter;
    painter.SetPressureScale(kPressureScale);
    painter.UpdateTipState(pen);
    for (auto _ : state) {
        // Both ends are set again in each pass, so a pass starts from the same segment whatever
        // the one before left in pen.
        pen.SetPrevPoint(c.from, kRow);
        pen.SetPrevPressure(static_cast<int>(kPressureScale));
        pen.SetPoint(c.to, kRow);
        pen.SetPressure(static_cast<int>(kPressureScale));
        benchmark::DoNotOptimize(painter.PaintSegment(false, pen, *agent, *picture));
        benchmark::ClobberMemory();
    }
}

}  // namespace

void SegmentBenchmarks::Register() {
    for (const FarCase& c : kCases) {
        // The lambda keeps a reference, which stays valid because kCases has static storage.
        benchmark::RegisterBenchmark((std::string("segment/") + c.name).c_str(),
                                     [&c](benchmark::State& state) { RunSegment(state, c); })
            ->UseRealTime();
    }
}

}  // namespace tv
