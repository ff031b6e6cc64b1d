#include "LayerBenchmarks.h"

#include <benchmark/benchmark.h>

#include <string>

#include "LayerScene.h"
#include "canvas/UndoApplier.h"

namespace tv {

namespace {

// Made once: filling fifty 4096 x 4096 pictures takes longer than all the timings together.
LayerScene& Scene() {
    static LayerScene scene(
        LayerBenchmarks::kPageSize, LayerBenchmarks::kLayerCount,
        WindowSize{LayerBenchmarks::kWindowWidth, LayerBenchmarks::kWindowHeight});
    return scene;
}

bool Ready(benchmark::State& state, LayerScene& scene) {
    if (!scene.IsValid() ||
        scene.GetCanvas().GetLayerCount() != static_cast<unsigned>(LayerBenchmarks::kLayerCount)) {
        state.SkipWithError("the page could not be made or was left changed");
        return false;
    }
    return true;
}

void Repaint(LayerScene& scene, bool repaint) {
    if (repaint) {
        benchmark::DoNotOptimize(scene.Repaint());
        benchmark::ClobberMemory();
    }
}

// The page as every timing starts from: the middle layer active, every layer shown, and on the
// screen as it is, since the view keeps what it showed and does only the work a change needs.
void Settle(benchmark::State& state, LayerScene& scene, bool repaint,
            int active = LayerBenchmarks::kActiveLayer) {
    state.PauseTiming();
    scene.GetCanvas().SetActiveLayerIndex(active);
    for (unsigned i = 0; i < scene.GetCanvas().GetLayerCount(); ++i) {
        scene.GetCanvas().GetLayer(static_cast<int>(i))->SetVisible(true);
    }
    Repaint(scene, repaint);
    state.ResumeTiming();
}

// Putting the page back, and showing it, is not timed.
void UndoUntimed(benchmark::State& state, LayerScene& scene, bool repaint) {
    state.PauseTiming();
    UndoApplier(scene.GetCanvas()).ApplyUndo();
    Repaint(scene, repaint);
    state.ResumeTiming();
}

void Insert(benchmark::State& state, bool repaint) {
    LayerScene& scene = Scene();
    if (!Ready(state, scene)) {
        return;
    }
    for (auto _ : state) {
        Settle(state, scene, repaint);
        scene.GetCommands().InsertLayer();
        Repaint(scene, repaint);
        UndoUntimed(state, scene, repaint);
    }
}

void Move(benchmark::State& state, bool down, bool repaint) {
    LayerScene& scene = Scene();
    if (!Ready(state, scene)) {
        return;
    }
    LayerCommands& commands = scene.GetCommands();
    for (auto _ : state) {
        Settle(state, scene, repaint);
        const int active = LayerBenchmarks::kActiveLayer;
        if (!(down ? commands.MoveLayerDown(active) : commands.MoveLayerUp(active))) {
            state.SkipWithError("the move was refused");
            return;
        }
        Repaint(scene, repaint);
        UndoUntimed(state, scene, repaint);
    }
}

// The eye of one layer, with the active layer given: the cache on the eye's side is composed
// again, so the cost follows the number of layers on that side.
void ToggleEye(benchmark::State& state, bool hide, bool repaint, int active, int index) {
    LayerScene& scene = Scene();
    if (!Ready(state, scene)) {
        return;
    }
    for (auto _ : state) {
        Settle(state, scene, repaint, active);
        if (!hide) {
            state.PauseTiming();
            scene.GetCanvas().GetLayer(index)->SetVisible(false);
            Repaint(scene, repaint);
            state.ResumeTiming();
        }
        scene.GetCommands().ToggleLayerVisible(index);
        Repaint(scene, repaint);
    }
}

void Delete(benchmark::State& state, bool repaint) {
    LayerScene& scene = Scene();
    if (!Ready(state, scene)) {
        return;
    }
    for (auto _ : state) {
        Settle(state, scene, repaint);
        if (!scene.GetCommands().DeleteActiveLayer()) {
            state.SkipWithError("the delete was refused");
            return;
        }
        Repaint(scene, repaint);
        UndoUntimed(state, scene, repaint);
    }
}

// The repaint alone, the floor under every operation above.
void RepaintOnly(benchmark::State& state) {
    LayerScene& scene = Scene();
    if (!Ready(state, scene)) {
        return;
    }
    for (auto _ : state) {
        scene.GetCanvas().SetCompositeStale(true);
        Repaint(scene, true);
    }
}

void RegisterTwice(const char* name, void (*run)(benchmark::State&, bool)) {
    benchmark::RegisterBenchmark((std::string("layer/") + name).c_str(), run, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("layer/") + name + "/no-repaint").c_str(), run, false)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void LayerBenchmarks::Register() {
    RegisterTwice("insert", Insert);
    RegisterTwice("move-down",
                  [](benchmark::State& state, bool repaint) { Move(state, true, repaint); });
    RegisterTwice("move-up",
                  [](benchmark::State& state, bool repaint) { Move(state, false, repaint); });
    constexpr int kActive = LayerBenchmarks::kActiveLayer;
    constexpr int kShown = LayerBenchmarks::kShownLayer;
    RegisterTwice("hide", [](benchmark::State& state, bool repaint) {
        ToggleEye(state, true, repaint, kActive, kShown);
    });
    RegisterTwice("show", [](benchmark::State& state, bool repaint) {
        ToggleEye(state, false, repaint, kActive, kShown);
    });
    // The worst case: the front-most layer active, a layer behind it hidden, with all the other
    // layers behind.
    RegisterTwice("hide/front-active", [](benchmark::State& state, bool repaint) {
        ToggleEye(state, true, repaint, 0, LayerBenchmarks::kLayerCount / 2);
    });
    RegisterTwice("delete", Delete);
    benchmark::RegisterBenchmark("layer/repaint", RepaintOnly)->Unit(benchmark::kMillisecond);
}

}  // namespace tv
