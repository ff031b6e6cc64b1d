/*
 * Times erasing done two ways, through DabPainter::EraseDab and through LockedEraser, with the
 * soft brush as a yardstick for single dabs. Register passes each way as a small lambda to
 * RegisterDabs or RegisterStroke, which wrap it in a case that the benchmark library runs later.
 * Single dabs go through a list of random centres on one painted page; strokes replay the dabs
 * from StrokeDabs and restore the page, off the clock, before each pass.
 */
#include "EraserBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "DabBenchmarks.h"
#include "EngineTarget.h"
#include "RandomDabs.h"
#include "canvas/BrushKind.h"
#include "canvas/DabPainter.h"
#include "canvas/PenState.h"
#include "canvas/SegmentWalk.h"
#include "canvas/TipState.h"
#include "raster/DrawAgent.h"
#include "raster/Surface.h"
#include "support/LockedEraser.h"

namespace tv {

namespace {

constexpr std::size_t kCentreCount = 4096;
constexpr Color kDabColor = MakeColor(128, 40, 90, 200);
constexpr const char* kBrush = "brush";
constexpr const char* kEraser = "eraser";
constexpr const char* kThroughLock = "through-lock";

// Single eraser dabs at alpha 0 change no valid pixel, so the page stays painted however long
// the case runs, and every pixel is worked out in full: the eraser's slowest case. The stroke
// erases for real and starts each time on a freshly painted page.
constexpr int kSingleDabAlpha = 0;
// "Medium Eraser"'s alpha, at an 80 px tip.
constexpr int kStrokeAlpha = 100;
constexpr unsigned kPressureScale = 1024;

// Depends on the diameter alone, so each way gets the same page and the same centres at a given
// size; 40 gives seed 2400.
std::uint32_t SeedFor(float diameter) { return 2000u + static_cast<std::uint32_t>(diameter * 10); }

// Random premultiplied pixels, a tenth of them transparent and a tenth opaque.
void Paint(Surface& picture, std::uint32_t seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < picture.Height(); ++y) {
        std::uint32_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            // One draw picks the kind and the next the colour: 0 stores a clear pixel, 1 forces
            // the alpha to 255, and 2 to 9 keep the random alpha.
            const std::uint32_t kind = random() % 10;
            const Color color = static_cast<Color>(random());
            row[x] = kind == 0 ? 0 : Premultiply(kind == 1 ? (color | 0xFF000000u) : color);
        }
    }
}

void CountItems(benchmark::State& state, std::int64_t items, const char* counter) {
    state.SetItemsProcessed(items);
    // Shown as seconds per item, the inverse of the rate; the counter's name tells whether an item
    // is a dab or a stroke sample.
    state.counters[counter] = benchmark::Counter(
        static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Erases with eraseDab(picture, dab) and brushes with the engine's soft brush dab.
template <typename Stamp>
void RunDabs(benchmark::State& state, float diameter, Stamp stamp) {
    EngineTarget target(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize);
    if (!target.IsValid()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    Paint(target.Picture(), SeedFor(diameter));
    const std::vector<DabSpec> dabs = RandomDabs::Make(
        diameter, kCentreCount, DabBenchmarks::kPageSize, kDabColor, SeedFor(diameter));
    std::size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < DabBenchmarks::kBatch; ++k) {
            stamp(target, dabs[next]);
            // The position carries over from batch to batch, so 256 batches of 16 use up the 4096
            // centres before one repeats.
            next = (next + 1) & (kCentreCount - 1);
        }
        benchmark::ClobberMemory();
    }
    CountItems(state, state.iterations() * DabBenchmarks::kBatch, "time_per_dab");
}

// An 80 px eraser at full pressure across the page and back, 30 px between samples, and the
// dabs the stroke painter stamps for each sample, grouped by sample.
std::vector<std::vector<Dab>> StrokeDabs() {
    PenState pen;
    pen.SetKind(Eraser);
    const int params[kBrushParamCount] = {80, 80, 100, 100, kStrokeAlpha, kStrokeAlpha};
    for (int index = 0; index < kBrushParamCount; ++index) {
        pen.SetParam(index, params[index]);
    }
    const TipState tip = TipState::FromBrush(pen, kPressureScale);
    // The same value goes into every sample, so the pressure does not vary along the stroke.
    const int full = tip.PressurePercent(static_cast<int>(kPressureScale));
    std::vector<WalkEnd> samples;
    const int margin = 60;
    // With a step of 30, x runs from 60 to 960 and gives 31 samples. y is 300 where x / 30 is
    // even, as at 60, and 306 where it is odd, as at 90, so the line zigzags slightly.
    for (int x = margin; x <= DabBenchmarks::kPageSize - margin;
         x += EraserBenchmarks::kStrokeStep) {
        samples.push_back(WalkEnd{x, 300 + (x / EraserBenchmarks::kStrokeStep % 2) * 6, full});
    }
    std::vector<std::vector<Dab>> perSample;
    // The first sample has no segment leading to it, so it is a single dab at the tip's minimum
    // size.
    perSample.push_back(
        {Dab{static_cast<float>(samples.front().x), static_cast<float>(samples.front().y),
             static_cast<float>(tip.tipMinWidth), static_cast<float>(tip.tipMinHeight)}});
    // Each later sample gets the dabs of the segment that ends at it, which keeps one entry in
    // perSample for each sample. The reference to the new entry holds only until perSample grows
    // again on the next pass.
    for (std::size_t k = 1; k < samples.size(); ++k) {
        std::vector<Dab>& dabs = perSample.emplace_back();
        SegmentWalk(samples[k - 1], samples[k]).ForEachDab(tip, [&dabs](const Dab& dab) {
            dabs.push_back(dab);
        });
    }
    return perSample;
}

template <typename Erase>
void RunStroke(benchmark::State& state, Erase erase) {
    auto picture =
        Surface::CreateCompatible(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize, nullptr);
    auto fresh =
        Surface::CreateCompatible(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize, nullptr);
    std::unique_ptr<DrawAgent> agent = DrawAgent::Create(picture.get());
    if (!picture || !fresh || !agent) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    Paint(*fresh, SeedFor(EraserBenchmarks::kStrokeDiameter));
    const std::vector<std::vector<Dab>> samples = StrokeDabs();
    const std::size_t rowBytes = sizeof(std::uint32_t) * static_cast<std::size_t>(fresh->Width());
    for (auto _ : state) {
        // Restoring the page is kept out of the measured time, but it has to happen: without it
        // the second pass would erase pixels the first had already thinned.
        state.PauseTiming();
        // Copied row by row through ScanLine, so nothing depends on the rows lying next to each
        // other in memory.
        for (int y = 0; y < fresh->Height(); ++y) {
            std::memcpy(picture->ScanLine(y), fresh->ScanLine(y), rowBytes);
        }
        state.ResumeTiming();
        for (const std::vector<Dab>& dabs : samples) {
            for (const Dab& dab : dabs) {
                erase(*agent, *picture, dab);
            }
        }
        benchmark::ClobberMemory();
    }
    // Counted by sample and not by dab, so the figure covers everything stamped for one step of
    // the pen.
    CountItems(state, state.iterations() * static_cast<std::int64_t>(samples.size()),
               "time_per_sample");
}

template <typename Stamp>
void RegisterDabs(float diameter, const char* way, Stamp stamp) {
    // The diameter and the stamp are captured by value, because the case runs after this function
    // has returned.
    benchmark::RegisterBenchmark(
        EraserBenchmarks::DabName(diameter, way).c_str(),
        [diameter, stamp](benchmark::State& state) { RunDabs(state, diameter, stamp); })
        ->UseRealTime();
}

template <typename Erase>
void RegisterStroke(const char* way, Erase erase) {
    benchmark::RegisterBenchmark(EraserBenchmarks::StrokeName(way).c_str(),
                                 [erase](benchmark::State& state) { RunStroke(state, erase); })
        ->UseRealTime();
}

}  // namespace

const std::vector<float>& EraserBenchmarks::Diameters() {
    static const std::vector<float> diameters{10, 40, 80};
    return diameters;
}

std::string EraserBenchmarks::DabName(float diameter, const char* way) {
    char name[64];
    std::snprintf(name, sizeof name, "eraser/%g/%s", static_cast<double>(diameter), way);
    return name;
}

std::string EraserBenchmarks::StrokeName(const char* way) {
    char name[64];
    std::snprintf(name, sizeof name, "eraser-stroke/%g/%s", static_cast<double>(kStrokeDiameter),
                  way);
    return name;
}

void EraserBenchmarks::Register() {
    for (const float diameter : Diameters()) {
        // The brush paints the same list of dabs in kDabColor; the two erasers below use only
        // their positions and sizes.
        RegisterDabs(diameter, kBrush,
                     [](EngineTarget& target, const DabSpec& dab) { target.Fill(dab); });
        RegisterDabs(diameter, kEraser, [](EngineTarget& target, const DabSpec& dab) {
            target.Erase(dab, kSingleDabAlpha);
        });
        RegisterDabs(diameter, kThroughLock, [](EngineTarget& target, const DabSpec& dab) {
            LockedEraser::EraseDab(target.Picture(), kSingleDabAlpha, dab.x, dab.y, dab.width,
                                   dab.height);
        });
    }
    RegisterStroke(kEraser, [](DrawAgent& agent, Surface& picture, const Dab& dab) {
        const DabPainter painter;
        painter.EraseDab(agent, picture, kStrokeAlpha, dab.x, dab.y, dab.width, dab.height);
    });
    // The agent has no name because this way works on the picture alone, but it must be there to
    // fit the call in RunStroke.
    RegisterStroke(kThroughLock, [](DrawAgent&, Surface& picture, const Dab& dab) {
        LockedEraser::EraseDab(picture, kStrokeAlpha, dab.x, dab.y, dab.width, dab.height);
    });
}

}  // namespace tv
