#pragma once

#include <array>
#include <string>

namespace tv {

// The view's repaint: the composition of a stroke segment's dirty rectangle, its zoomed copy to
// the window (each against pixman doing the same), the whole segment repaint, and full redraws
// of pages of different sizes in the same window.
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
};

}  // namespace tv
