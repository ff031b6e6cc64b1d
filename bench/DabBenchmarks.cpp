/*
 * Times single dabs and a whole stroke for the engine and its peers. Register names each case and
 * binds it to RunDabs, RunEngineStroke or RunPeerStroke, which the benchmark library calls later,
 * when the cases are run. Each runner makes its own picture, repeats the drawing in the timed loop
 * and reports the time per dab through CountDabs. The peer strokes replay the dab list of the same
 * StrokeFixture that the engine's stroke is painted with.
 */
#include "DabBenchmarks.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <type_traits>

#include "CairoTarget.h"
#include "EngineTarget.h"
#include "MyPaintTarget.h"
#include "PixmanFloor.h"
#include "QPainterTarget.h"
#include "RandomDabs.h"
#include "SilentPrompter.h"
#include "StrokeFixture.h"
#include "canvas/Canvas.h"

namespace tv {

namespace {

// Enough centres that the page is covered evenly; a power of two so the walk wraps cheaply.
constexpr std::size_t kCentreCount = 4096;
// Half opaque, so every library really blends.
constexpr Color kDabColor = MakeColor(128, 40, 90, 200);

// Depends on the diameter alone, so every library gets the same dabs at a given size; 25 gives
// seed 1250.
std::uint32_t SeedFor(float diameter) { return 1000u + static_cast<std::uint32_t>(diameter * 10); }

void CountDabs(benchmark::State& state, std::int64_t dabs) {
    state.SetItemsProcessed(dabs);
    // kIsRate divides the dabs by the elapsed seconds and kInvert turns that into seconds per dab:
    // 1600 dabs in 0.8 s give 0.0005.
    state.counters["time_per_dab"] = benchmark::Counter(
        static_cast<double>(dabs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Target>
void RunDabs(benchmark::State& state, float diameter) {
    Target target(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize);
    if (!target.IsValid()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    const std::vector<DabSpec> dabs = RandomDabs::Make(
        diameter, kCentreCount, DabBenchmarks::kPageSize, kDabColor, SeedFor(diameter));
    std::size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < DabBenchmarks::kBatch; ++k) {
            target.Fill(dabs[next]);
            // The mask wraps 4095 + 1 back to 0, which works only while kCentreCount is a power of
            // two.
            next = (next + 1) & (kCentreCount - 1);
        }
        // Belongs to the timed batch, since a target may put off its drawing until Update.
        target.Update();
        // Makes the compiler treat the pixels as used, so that it cannot drop the writes to them.
        benchmark::ClobberMemory();
    }
    CountDabs(state, state.iterations() * DabBenchmarks::kBatch);
    if constexpr (std::is_same_v<Target, PixmanFloor>) {
        state.counters["pixels"] = PixmanFloor::PixelCount(diameter);
    }
}

void RunEngineStroke(benchmark::State& state, const StrokeFixture& fixture) {
    SilentPrompter prompter;
    Canvas canvas(prompter);
    canvas.Init(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize, 1, 0);
    if (!canvas.AddLayer()) {
        state.SkipWithError("the layer could not be made");
        return;
    }
    fixture.Prepare(canvas);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.Paint(canvas));
        benchmark::ClobberMemory();
    }
    CountDabs(state, state.iterations() * static_cast<std::int64_t>(fixture.Dabs().size()));
}

template <typename Target>
void RunPeerStroke(benchmark::State& state, const std::vector<DabSpec>& dabs) {
    Target target(DabBenchmarks::kPageSize, DabBenchmarks::kPageSize);
    if (!target.IsValid()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    for (auto _ : state) {
        // Update runs after each full batch and once more after the loop for the remainder: 40
        // dabs are handed over after 16, 32 and 40.
        int pending = 0;
        for (const DabSpec& dab : dabs) {
            target.Fill(dab);
            if (++pending == DabBenchmarks::kBatch) {
                target.Update();
                pending = 0;
            }
        }
        target.Update();
        benchmark::ClobberMemory();
    }
    CountDabs(state, state.iterations() * static_cast<std::int64_t>(dabs.size()));
}

template <typename Target>
void RegisterDabs(float diameter) {
    // The diameter is captured by value, as the lambda runs after this function has returned.
    benchmark::RegisterBenchmark(
        DabBenchmarks::DabName(diameter, Target::kName).c_str(),
        [diameter](benchmark::State& state) { RunDabs<Target>(state, diameter); })
        ->UseRealTime();
}

// The case keeps only a reference to the dabs, so the vector must outlive the benchmark run;
// Register passes a static one.
template <typename Target>
void RegisterPeerStroke(const std::vector<DabSpec>& dabs) {
    benchmark::RegisterBenchmark(
        DabBenchmarks::StrokeName(Target::kName).c_str(),
        [&dabs](benchmark::State& state) { RunPeerStroke<Target>(state, dabs); })
        ->UseRealTime();
}

}  // namespace

const std::vector<float>& DabBenchmarks::Diameters() {
    static const std::vector<float> diameters{1, 3, 10, 25, 45, 80};
    return diameters;
}

std::string DabBenchmarks::DabName(float diameter, const char* library) {
    char name[64];
    // %g prints no trailing zeros, so 10 gives dab/10/engine. A name longer than 63 characters
    // would be cut.
    std::snprintf(name, sizeof name, "dab/%g/%s", static_cast<double>(diameter), library);
    return name;
}

std::string DabBenchmarks::FillName(float diameter, const char* library) {
    char name[64];
    std::snprintf(name, sizeof name, "fill/%g/%s", static_cast<double>(diameter), library);
    return name;
}

std::string DabBenchmarks::StrokeName(const char* library) {
    return std::string("stroke/") + library;
}

void DabBenchmarks::Register() {
    for (const float diameter : Diameters()) {
        RegisterDabs<EngineTarget>(diameter);
        RegisterDabs<CairoTarget>(diameter);
        RegisterDabs<QPainterTarget>(diameter);
        RegisterDabs<MyPaintTarget>(diameter);
        // Registered here rather than through RegisterDabs, because this case takes its name from
        // FillName.
        benchmark::RegisterBenchmark(
            FillName(diameter, PixmanFloor::kName).c_str(),
            [diameter](benchmark::State& state) { RunDabs<PixmanFloor>(state, diameter); })
            ->UseRealTime();
    }
    // Built once and kept for the whole run: the registered cases refer to them.
    static const StrokeFixture fixture(kPageSize);
    static const std::vector<DabSpec> strokeDabs = fixture.Dabs();
    benchmark::RegisterBenchmark(StrokeName(EngineTarget::kName).c_str(),
                                 [](benchmark::State& state) { RunEngineStroke(state, fixture); })
        ->UseRealTime();
    RegisterPeerStroke<CairoTarget>(strokeDabs);
    RegisterPeerStroke<QPainterTarget>(strokeDabs);
    RegisterPeerStroke<MyPaintTarget>(strokeDabs);
}

}  // namespace tv
