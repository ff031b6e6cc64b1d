#pragma once

#include <memory>

#include "SilentPrompter.h"
#include "canvas/Canvas.h"
#include "view/ViewRenderer.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class RenderHost;

// A page of many semi-transparent layers with undo on, shown at 100 % by the view's renderer in
// a window picture, for timing the layer window's operations with the repaint each one causes.
class LayerScene {
public:
    LayerScene(int pageSize, int layerCount, WindowSize window);
    ~LayerScene();
    LayerScene(const LayerScene&) = delete;
    LayerScene& operator=(const LayerScene&) = delete;

    bool IsValid() const { return m_valid; }
    Canvas& GetCanvas() { return m_canvas; }
    LayerCommands& GetCommands() { return m_canvas.GetLayerCommands(); }
    // What the view's paint does after the layer window has marked the composites stale.
    PaintResult Repaint();

    // The program's default layer limit and undo depth.
    static constexpr int kLayerCapacity = 100;
    static constexpr int kUndoDepth = 30;

private:
    SilentPrompter m_prompter;
    Canvas m_canvas;
    ViewGeometry m_geometry;
    ViewRenderer m_renderer;
    std::unique_ptr<RenderHost> m_host;
    WindowSize m_window;
    bool m_valid = false;
};

}  // namespace tv
