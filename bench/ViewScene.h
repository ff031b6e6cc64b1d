#pragma once

#include <memory>

#include "SilentPrompter.h"
#include "canvas/Canvas.h"
#include "view/ViewRenderer.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class RenderHost;

// A page of visible layers shown by the view's renderer in a window picture, the way the view
// shows it: the active layer in the middle of the stack, every layer holding semi-transparent
// pixels (so no composition step can skip work), drawn with a 45 px soft brush.
class ViewScene {
public:
    ViewScene(int pageWidth, int pageHeight, int layerCount, WindowSize window, int zoom);
    ~ViewScene();
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;

    bool IsValid() const { return m_valid; }

    // What a paint after a stroke segment from a to b does: flush, compose, copy.
    PaintResult Segment(PagePoint a, PagePoint b);
    // What a paint of the whole view does once the composites are stale.
    PaintResult FullRedraw();

    Canvas& GetCanvas() { return m_canvas; }
    const ViewGeometry& GetGeometry() const { return m_geometry; }

    static constexpr int kBrushDiameter = 45;

private:
    SilentPrompter m_prompter;
    Canvas m_canvas;
    ViewGeometry m_geometry;
    ViewRenderer m_renderer;
    std::unique_ptr<RenderHost> m_host;
    WindowSize m_window;
    bool m_valid = false;
    bool m_atSegmentEnd = false;
};

// Fills a premultiplied picture with seeded pixels of every alpha.
void FillSemiTransparent(Surface& picture, unsigned seed);

}  // namespace tv
