#pragma once

#include <array>
#include <string>

namespace tv {

// The view's repaint: the composition of a stroke segment's dirty rectangle, its zoomed copy to
// the window (each against pixman doing the same), the whole segment repaint, full redraws of
// pages of different sizes in the same window, and the events of move and zoom drags.
class ViewBenchmarks {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kLayerCount = 10;
    static constexpr int kWindowWidth = 1920;
    static constexpr int kWindowHeight = 1080;
    static constexpr int kLargePage = 4096;

    static constexpr std::array<int, 3> kZooms = {100, 250, 37};

    static void Register();

    static std::string ComposeName(const char* way) { return std::string("view/compose/") + way; }
    static std::string CopyName(const char* library, int zoom) {
        return std::string("view/copy/") + library + "/" + std::to_string(zoom);
    }
    static std::string SegmentName(const char* scene) {
        return std::string("view/segment/") + scene;
    }
    static std::string FullRedrawName(const char* page) {
        return std::string("view/full-redraw/") + page;
    }
    // A drag event in move or zoom mode on the large page; "recomposing" marks the composites
    // stale at every event, as the view once did.
    static std::string DragName(const char* mode, int zoom, bool recompose) {
        return std::string("view/") + mode + (recompose ? "-recomposing" : "") + "/" +
               std::to_string(zoom);
    }
    // The most a move or zoom event may take at the zoom, in milliseconds.
    static double DragTargetMs(int zoom) { return zoom < 100 ? 16.0 : 8.0; }
};

}  // namespace tv
