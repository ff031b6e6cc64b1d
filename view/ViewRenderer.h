#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/DrawAgent.h"
#include "raster/Rect.h"
#include "raster/Surface.h"
#include "view/ZoomedCopy.h"
#include "view/core/BuiltArea.h"
#include "view/core/CacheRecipe.h"
#include "view/core/LayerCache.h"
#include "view/core/ViewGeometry.h"

namespace tv {

class Canvas;
class RenderHost;

struct PaintResult {
    // A message when a rendering object could not be made; the view then shows no page.
    const char* failure = nullptr;
    // The window pixels that changed.
    Rect windowArea;
};

// Draws the page into the window picture. It keeps the composed page, a composite of the
// visible layers behind the active one and one of those in front of it, so that a stroke
// segment costs one fused composition of its dirty rectangle and one scaled copy of it to the
// window, whatever the page size and the number of layers.
//
// The three pictures are kept for as long as the layers they show stay as they are: a move, a
// zoom or a scroll only composes the strips it uncovers and copies the window's area. Each
// paint reads the layers each cache should show and the cache follows them (see LayerCache): the
// same layers, or clear ones added, cost nothing; a layer arriving or leaving beside the active
// one costs one layer; any other change composes that cache alone again, from its last
// checkpoint before the change, where the view shows the page, in bands of rows side by side.
// The canvas's stale mark (pixels of a layer other than the active one changed: undo, a merge, a
// loaded page) makes all three again.
class ViewRenderer {
public:
    ViewRenderer(Canvas& canvas, const ViewGeometry& geometry);
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // The first paint makes the window picture; a size change makes it anew, cleared to the
    // background, and the canvas takes it as its reference.
    bool HasWindow() const { return windowAgent != nullptr; }
    const char* ResizeWindow(WindowSize client);

    // Makes the page-size pictures anew at the geometry's page size, once the window exists.
    const char* CreateOffscreen();
    // After a failure: gives the page-size pictures back and leaves the window grey.
    void ShowNoPage();

    // One paint: the first-paint set-up, the first layer of an empty page, then the composition
    // of the page area a stroke changed and its copy to the window, or with an empty area a full
    // redraw of the visible page, its margins and its border.
    PaintResult Paint(RenderHost& host, WindowSize client, WindowPoint scroll,
                      const Rect& pageArea);
    // Composes the composed page over the dirty rectangle, whose active layer pixels changed.
    void ComposeDirtyRect();

    const Surface* GetWindowSurface() const { return m_window.get(); }
    const Surface* GetComposedPage() const { return composedPage.get(); }

private:
    const char* CreateWindowPicture(WindowSize client);
    const char* AddFirstLayer(RenderHost& host);
    Rect PaintPage(WindowSize client, WindowPoint scroll, const Rect& pageArea);
    void PaintMarginsAndBorder(WindowSize client);
    Rect OnPage(const Rect& area) const;
    // Composes the parts of the area the composed page does not hold yet.
    void ComposeMissing(const Rect& area);
    void ComposeArea(const Rect& area);
    // Brings the pictures up to the layers as they are now: the stale mark of the canvas makes
    // them again from nothing; otherwise a cache whose layers changed is updated where the view
    // wants the page, and the composed page forgets what it holds when anything it shows changed.
    void ForgetChangedContent(const Rect& wanted);
    // Whether the caches changed; brings the side that changed up to date.
    bool FollowStack(const Rect& wanted);
    void ForgetCaches();
    void BuildCaches(const Rect& area);
    // The caches' work over the area, in bands of rows side by side.
    void DrawInBands(const Rect& area, const LayerCache::Work& behind,
                     const LayerCache::Work& front);
    void ReleaseOffscreen();

    Canvas& m_canvas;
    const ViewGeometry& m_geometry;
    // The page area the paint composes and shows.
    Rect dirtyRect{-1, 0, 0, 0};
    std::unique_ptr<Surface> m_window;
    std::unique_ptr<DrawAgent> windowAgent;
    std::unique_ptr<Surface> composedPage;
    std::unique_ptr<DrawAgent> outputAgent;
    LayerCache m_behind{LayerCache::Side::Behind};
    LayerCache m_front{LayerCache::Side::InFront};
    ZoomedCopy m_zoomedCopy;
    // Where the caches hold the layers, and the composed page the page, as they are; outside
    // these areas neither is read.
    BuiltArea m_cacheArea;
    BuiltArea m_composedArea;
    // The layers each cache should show now, and the active picture the composed page shows.
    std::vector<CacheIngredient> m_behindNow;
    std::vector<CacheIngredient> m_frontNow;
    std::uint64_t m_composedActive = 0;
};

}  // namespace tv
