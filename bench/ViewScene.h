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
    // One event of a drag in move or zoom mode with the pointer at the window point: the
    // geometry's step, then the repaint of the whole view. Recomposing marks the composites
    // stale first, as every such event once did.
    PaintResult MoveEvent(WindowPoint pointer, bool recompose = false);
    PaintResult ZoomEvent(WindowPoint pointer, bool recompose = false);
    // Back to the zoom the scene was made with, no offset, the drag's anchor at the origin and
    // the page composed afresh; false when the paint failed.
    bool Restart();

    Canvas& GetCanvas() { return m_canvas; }
    const ViewGeometry& GetGeometry() const { return m_geometry; }

    static constexpr int kBrushDiameter = 45;

private:
    SilentPrompter m_prompter;
    Canvas m_canvas;
    ViewGeometry m_geometry;
    ViewRenderer m_renderer;
    std::unique_ptr<RenderHost> m_host;
    PaintResult RepaintAfterStep(bool recompose);

    WindowSize m_window;
    int m_zoom;
    bool m_valid = false;
    bool m_atSegmentEnd = false;
};

// Fills a premultiplied picture with seeded pixels of every alpha.
void FillSemiTransparent(Surface& picture, unsigned seed);

}  // namespace tv
