#pragma once

#include <memory>

#include "raster/Color.h"
#include "raster/DrawAgent.h"
#include "raster/Rect.h"
#include "raster/Surface.h"
#include "view/UndoSnapshot.h"
#include "view/ZoomedCopy.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class Canvas;
class RenderHost;
struct ViewState;

struct PaintResult {
    // A message when a rendering object could not be made; the view is then to go.
    const char* failure = nullptr;
    // The window pixels that changed.
    Rect windowArea;
};

// Draws the page into the window picture. It keeps the composed page, a composite of the
// visible layers behind the active one and one of those in front of it, so that a stroke
// segment costs one fused composition of its dirty rectangle and one scaled copy of it to the
// window, whatever the page size and the number of layers.
class ViewRenderer {
public:
    static constexpr Color kBackground = MakeColor(255, 192, 192, 192);
    static constexpr Color kPageColor = MakeColor(255, 255, 255, 255);
    static constexpr Color kBorderColor = MakeColor(255, 0, 0, 0);

    ViewRenderer(Canvas& canvas, const ViewGeometry& geometry, ViewState& state);
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // The first paint makes the window picture; a size change makes it anew, cleared to the
    // background, and the canvas takes it as its reference.
    bool HasWindow() const { return windowAgent != nullptr; }
    const char* ResizeWindow(WindowSize client);

    // Makes the page-size pictures anew at the geometry's page size, once the window exists.
    const char* CreateOffscreen();

    // One paint: the first-paint set-up, the first layer of an empty page, then the stroke or
    // full-redraw branch, composition and the copy to the window.
    PaintResult Paint(RenderHost& host, WindowSize client, WindowPoint scroll);
    // Composes the composed page over the dirty rectangle.
    void ComposeDirtyRect();

    const Surface* GetWindowSurface() const { return m_window.get(); }
    const Surface* GetComposedPage() const { return composedPage.get(); }
    UndoSnapshot& GetUndoSnapshot() { return m_snapshot; }

private:
    const char* CreateWindowPicture(WindowSize client);
    const char* AddFirstLayer(RenderHost& host);
    Rect PaintPage(RenderHost& host, WindowSize client, WindowPoint scroll);
    void PaintMarginsAndBorder(WindowSize client);
    void RebuildCaches(const Rect& area);
    void ReleaseOffscreen();

    Canvas& m_canvas;
    const ViewGeometry& m_geometry;
    ViewState& m_state;
    std::unique_ptr<Surface> m_window;
    std::unique_ptr<DrawAgent> windowAgent;
    std::unique_ptr<Surface> composedPage;
    std::unique_ptr<Surface> frontCache;
    std::unique_ptr<Surface> behindCache;
    std::unique_ptr<DrawAgent> outputAgent;
    std::unique_ptr<DrawAgent> m_frontAgent;
    std::unique_ptr<DrawAgent> m_behindAgent;
    UndoSnapshot m_snapshot;
    ZoomedCopy m_zoomedCopy;
    // Where the caches hold the layers as they are; outside it they are never read.
    Rect m_cacheArea;
};

}  // namespace tv
