#pragma once

#include <memory>

#include "raster/DrawAgent.h"
#include "raster/Rect.h"
#include "raster/Surface.h"

namespace tv {

// The active layer's pixels as they were when the current stroke began, from which the
// stroke's undo record is cut at its end.
//
// A press may copy a large area at once (the view copies the page under the screen). Strokes can
// reach past it (a wide brush at the screen's edge, a stroke that enters the page from outside),
// so the covered area is kept as one rectangle and widened before anything outside it is
// painted: what is added is still untouched by the stroke. The covered area therefore always
// holds the stroke's rectangle with its old pixels.
class UndoSnapshot {
public:
    bool CreateImage(int width, int height, const DrawAgent* reference);
    // Source-copy, so that the snapshot takes the layer's pixels exactly.
    bool CreateAgent();
    void Release();

    // Starts a stroke's snapshot with the area copied from the picture.
    void Begin(const Surface& picture, const Rect& area);
    // Widens the covered area to hold the needed one, copying what was not covered yet.
    void Cover(const Surface& picture, const Rect& needed);
    void End();

    bool IsActive() const { return m_active; }
    Surface* GetImage() const { return undoSnapshot.get(); }

private:
    void Copy(const Surface& picture, const Rect& area);
    Rect Bounds() const;

    std::unique_ptr<Surface> undoSnapshot;
    std::unique_ptr<DrawAgent> undoAgent;
    Rect m_covered;
    bool m_active = false;
};

}  // namespace tv
