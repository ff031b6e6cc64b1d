#pragma once

namespace tv {

// The layer window's operations on a large page of many layers, each with the view's repaint
// that follows it: insert, move down and up, hide and show, and delete with the copy its undo
// step keeps.
class LayerBenchmarks {
public:
    static constexpr int kPageSize = 4096;
    static constexpr int kLayerCount = 50;
    static constexpr int kWindowWidth = 1920;
    static constexpr int kWindowHeight = 1080;
    static constexpr int kActiveLayer = kLayerCount / 2;
    // A layer in front of the active one, to hide and show.
    static constexpr int kShownLayer = 10;

    static void Register();
};

}  // namespace tv
