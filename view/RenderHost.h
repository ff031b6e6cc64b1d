#pragma once

#include <memory>

#include "view/core/ViewGeometry.h"

namespace tv {

class Surface;

// What the renderer needs from the window it draws for.
class RenderHost {
public:
    virtual ~RenderHost() = default;
    virtual void SetScrollRange(WindowSize range) = 0;
    // A compiled-in picture by its number; nullptr when it cannot be had.
    virtual std::unique_ptr<Surface> LoadBitmap(int id) = 0;
    virtual void RebuildLayerWindow() = 0;
};

}  // namespace tv
