/*
 * Builds a page of filled layers and paints it once, so later repaints start from a view already
 * shown. Each repaint goes through one stub host, which supplies no bitmaps and ignores scroll
 * ranges.
 */
#include "LayerScene.h"

#include "ViewScene.h"
#include "raster/Surface.h"
#include "view/RenderHost.h"

namespace tv {

namespace {

class LayerRenderHost : public RenderHost {
public:
    explicit LayerRenderHost(Canvas& canvas) : m_canvas(canvas) {}
    void SetScrollRange(WindowSize) override {}
    std::unique_ptr<Surface> LoadBitmap(int) override { return nullptr; }
    // Only clears the stale flag, since there is no layer window here to rebuild.
    void RebuildLayerWindow() override { m_canvas.SetLayerWindowStale(false); }

private:
    Canvas& m_canvas;
};

}  // namespace

LayerScene::LayerScene(int pageSize, int layerCount, WindowSize window)
    : m_canvas(m_prompter),
      m_renderer(m_canvas, m_geometry),
      m_host(std::make_unique<LayerRenderHost>(m_canvas)),
      m_window(window) {
    m_canvas.Init(static_cast<unsigned>(pageSize), static_cast<unsigned>(pageSize),
                  static_cast<unsigned>(kLayerCapacity), static_cast<unsigned>(kUndoDepth));
    for (int i = 0; i < layerCount; ++i) {
        // Leaving early keeps m_valid false, so callers must check IsValid() before timing.
        if (!m_canvas.AddLayer()) {
            return;
        }
        FillSemiTransparent(*m_canvas.GetLayer(i)->GetPicture(), 301u + static_cast<unsigned>(i));
    }
    m_canvas.SetActiveLayerIndex(layerCount / 2);
    m_geometry.ResetView(pageSize, pageSize);
    m_canvas.SetLayerWindowStale(false);
    // The first paint doubles as the validity test: a non-null failure leaves the scene invalid.
    m_valid = Repaint().failure == nullptr;
}

LayerScene::~LayerScene() = default;

PaintResult LayerScene::Repaint() {
    return m_renderer.Paint(*m_host, m_window, WindowPoint{}, Rect{});
}

}  // namespace tv
